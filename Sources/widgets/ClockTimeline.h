#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// The one-second beat every clock view follows: one timer for all of them, running only while a
// view listens.
class ClockTimeline : public QObject {
    Q_OBJECT
public:
    static ClockTimeline& shared();
    // Calls fn with the current instant at once and then every second until `context` goes.
    void follow(QObject* context, std::function<void(const QDateTime&)> fn);
    int listeners() const { return m_listeners; }
    bool running() const { return m_timer.isActive(); }
    // One beat now (tests).
    void beat();

signals:
    void ticked(const QDateTime& now);

private:
    ClockTimeline();
    QTimer m_timer;
    int m_listeners = 0;
};
