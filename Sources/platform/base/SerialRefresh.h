#pragma once

#include <QObject>
#include <QPointer>
#include <QtConcurrent>
#include <functional>
#include <memory>

// A look that reads something slow (a folder, the mount table) on the thread pool and hands the
// result to its context object's thread. One look runs at a time; asking while one runs asks for
// exactly one more after it, so the last answer is never older than the last request.
template <class T> class SerialRefresh {
public:
    SerialRefresh(QObject* context, std::function<T()> produce, std::function<void(const T&)> deliver)
        : m_state(std::make_shared<State>(State{context, std::move(produce), std::move(deliver)})) {}

    void request() { run(m_state); }

private:
    struct State {
        QPointer<QObject> context;
        std::function<T()> produce;
        std::function<void(const T&)> deliver;
        bool running = false;
        bool again = false;
    };
    static void run(const std::shared_ptr<State>& s) {
        if (s->running) {
            s->again = true;
            return;
        }
        if (!s->context) return;
        s->running = true;
        QtConcurrent::run(s->produce).then(s->context.data(), [s](const T& value) {
            s->running = false;
            s->deliver(value);
            if (std::exchange(s->again, false)) run(s);
        });
    }
    std::shared_ptr<State> m_state;
};
