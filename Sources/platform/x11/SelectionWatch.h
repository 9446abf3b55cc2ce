#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>

#include <cstdint>

// Owner changes of one X selection (CLIPBOARD, PRIMARY), as the server's XFixes notices tell them,
// each with the server's time: changes that come faster than anyone could poll stay apart. The
// notices come to an unmapped window of the watch's own. Without X11 or XFixes it never starts.
class SelectionWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit SelectionWatch(QByteArray selection, QObject* parent = nullptr);
    ~SelectionWatch() override;

    // Starts watching; false when the server cannot tell owner changes.
    bool start();
    bool active() const { return m_active; }

signals:
    // In the event-loop turn after the notice, like the pointer monitor's presses, so a press seen
    // before it is handled first. `serverMs` is the server's clock, which wraps after 49 days;
    // `ours` says a window of this program took the selection.
    void ownerChanged(quint32 serverMs, bool ours);

protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QByteArray m_name;
    bool m_started = false;
    bool m_active = false;
    uint32_t m_window = 0;
    uint32_t m_selection = 0;
    uint8_t m_xfixesEvent = 0;
};
