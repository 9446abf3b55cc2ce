#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointF>

#include <cstdint>
#include <functional>

// Counts the presses of a double or triple click: a press soon after the last one and near it adds
// one, anything else starts again at one.
class ClickCounter {
public:
    ClickCounter(int intervalMs, double distance) : m_intervalMs(intervalMs), m_distance(distance) {}
    // A press at `ms` (any monotonic milliseconds) and `at`; its click count.
    int press(qint64 ms, QPointF at);
    int count() const { return m_count; }

private:
    int m_intervalMs;
    double m_distance;
    int m_count = 0;
    qint64 m_lastMs = 0;
    QPointF m_lastAt;
};

// Pointer movement wherever it happens. The local half sees the moves delivered to this program's
// windows (any platform); the global half reads XInput2 raw motion and button events on the root
// window, so it also sees what goes to other programs (X11 only). Both only observe: every event
// goes on to where it was going.
class PointerMonitor : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit PointerMonitor(QObject* parent = nullptr);
    ~PointerMonitor() override;

    // Starts both halves. False with the reason when the global half is unavailable; the local half
    // runs regardless.
    bool start(QString* why = nullptr);
    bool globalActive() const { return m_global; }
    QString globalUnavailableReason() const { return m_why; }

    // Where the pointer is now; replaceable so tests need no real pointer.
    std::function<QPointF()> pointerLocation;

    // The button an X server's button number is: 1 to 3 left, middle and right, 8 and up the extra
    // buttons (back, forward, ...); none for the wheel's steps (4 to 7) and numbers Qt has no name for.
    static Qt::MouseButton buttonOf(uint32_t xButton);

signals:
    // Once per event-loop turn that saw pointer moves or drags, local or global: the location then.
    void moved(QPointF location);
    // A press of any button anywhere, this program's windows included (global half only); wheel
    // steps and the presses a touch screen or a smooth wheel imitates are none.
    void pressed(Qt::MouseButton button, QPointF location);
    // Moves while the left button is held, and its release, anywhere (global half only).
    void leftDragged(QPointF location);
    void leftReleased(QPointF location);
    // The same release with the click count of its press (2 for the second press of a double click).
    void leftUp(QPointF location, int clicks);
    // The release of a press anywhere (global half only), after `leftUp` for the left.
    void released(Qt::MouseButton button, QPointF location);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    bool startGlobal();
    void schedule();
    void flush();

    bool m_started = false;
    bool m_global = false;
    bool m_scheduled = false;
    bool m_leftDown = false;
    int m_xiOpcode = -1;
    ClickCounter m_clicks;
    QString m_why;
};
