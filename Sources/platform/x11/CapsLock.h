#pragma once

#include <QByteArray>
#include <QObject>
#include <optional>

struct xcb_connection_t;
class QSocketNotifier;

// The Caps Lock state from the X server's keyboard (XKB locked modifiers), kept current by XKB
// state events on a connection of our own, so a read is a plain field read. Without X11 the
// state is unknown and never changes.
class CapsLock : public QObject {
    Q_OBJECT
public:
    // On the xcb platform: the program's display. On any other platform: inert.
    static CapsLock& shared();
    // Connects to that X display (empty: inert). Connecting happens on a worker; until it is done,
    // and for good when it fails, the state is unknown.
    explicit CapsLock(const QByteArray& display, QObject* parent = nullptr);
    ~CapsLock() override;

    std::optional<bool> state() const { return m_state; }

signals:
    void stateChanged(bool on);

private:
    void attach(xcb_connection_t* connection, quint8 firstEvent, bool on);
    void drain();
    void setState(std::optional<bool> on);

    xcb_connection_t* m_connection = nullptr;
    quint8 m_firstEvent = 0;
    QSocketNotifier* m_notifier = nullptr;
    std::optional<bool> m_state;
};
