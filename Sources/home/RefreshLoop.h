#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>

// A card's listing while it is on screen: the first at once on start, each next one an interval
// after the previous result arrived, the list function on a worker, its result handed to the
// main thread. stop() drops a listing still under way; nothing runs while stopped.
template <typename T> class RefreshLoop : public QObject {
public:
    RefreshLoop(int intervalMs, std::function<T()> list, std::function<void(const T&)> apply, QObject* parent)
        : QObject(parent), m_list(std::move(list)), m_apply(std::move(apply)) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(intervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { listNow(); });
    }

    void start() {
        if (m_running) return;
        m_running = true;
        listNow();
    }
    void stop() {
        m_running = false;
        ++m_generation;
        m_timer.stop();
    }
    bool running() const { return m_running; }
    int intervalMs() const { return m_timer.interval(); }
    void setIntervalMs(int ms) { m_timer.setInterval(ms); }

private:
    void listNow() {
        if (!m_running) return;
        const quint64 generation = m_generation;
        QPointer<RefreshLoop> self(this);
        QThreadPool::globalInstance()->start([self, generation, list = m_list] {
            auto result = std::make_shared<T>(list());
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, result] {
                if (!self || !self->m_running || self->m_generation != generation) return;
                self->m_apply(*result);
                self->m_timer.start();
            });
        });
    }

    std::function<T()> m_list;
    std::function<void(const T&)> m_apply;
    QTimer m_timer;
    bool m_running = false;
    quint64 m_generation = 0;
};
