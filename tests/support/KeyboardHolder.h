#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

struct xcb_connection_t;

// A stand-in screen locker on an X display: a client of its own that holds the keyboard grab and
// records every key press it gets, read by the mapping the server has when it is read.
class KeyboardHolder {
public:
    struct Key {
        quint32 keysym = 0;
        bool capsLock = false; // the Lock modifier was on
        bool operator==(const Key&) const = default;
    };
    explicit KeyboardHolder(const QByteArray& display);
    ~KeyboardHolder();
    KeyboardHolder(const KeyboardHolder&) = delete;
    KeyboardHolder& operator=(const KeyboardHolder&) = delete;

    bool connected() const { return m_c != nullptr; }
    // Takes the keyboard (on the root window); false when the server refused.
    bool grab();
    void release();
    // Instead of a grab: a window of its own with the keyboard focus, as any application has.
    bool focusWindow();
    // Reads what has arrived.
    void drain();
    const QList<Key>& keys() const { return m_keys; }
    void clear() { m_keys.clear(); }
    // Caps Lock on or off on the server (XKB locked modifiers), and its state now.
    void setCapsLock(bool on);
    bool capsLock();

private:
    xcb_connection_t* m_c = nullptr;
    quint32 m_root = 0;
    quint32 m_window = 0;
    QList<Key> m_keys;
};
