#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

struct xcb_connection_t;

// Text typed as key presses through XTest, on a connection of its own to the X display, for a
// screen locker that holds the keyboard. Each key is named by its keysym: one the layout has is
// pressed on its own keycode (with Shift where the layout puts it there); one it lacks is put on a
// spare keycode for the typing and taken off again by restore(). Without X11 or XTest nothing is
// sent.
class KeyTyper {
public:
    // The display named (empty: $DISPLAY).
    explicit KeyTyper(const QByteArray& display = {});
    ~KeyTyper();
    KeyTyper(const KeyTyper&) = delete;
    KeyTyper& operator=(const KeyTyper&) = delete;

    // Connected, and the server has XTest.
    bool canPost() const { return m_xtest; }
    // Another client holds the keyboard grab (a screen locker does): a grab of our own is refused
    // as already taken. A grab that succeeds is let go at once and counts as no.
    bool keyboardHeldElsewhere();

    // Caps Lock off and the first layout group for the typing; restore() puts both back.
    void neutralise();
    // Makes sure the keysym has a key, putting it on a spare keycode when the layout lacks it; false
    // when no keycode could take it (no spare left, or the server keeps its keymap).
    bool place(quint32 keysym);
    // Presses and releases the key of the keysym; false, having sent nothing, when no keycode has
    // it and no spare one is left.
    bool tap(quint32 keysym);
    // Waits until the server has handled everything sent so far.
    void sync();
    // Caps Lock, the group and every spare keycode back as they were.
    void restore();

    // The keysym of a Unicode code point: itself for Latin-1, 0x1000000 + it beyond.
    static quint32 keysymFor(char32_t codePoint);

    // Process-wide: the password is being typed now. The key watcher shows, counts and plays none
    // of these keys.
    static bool typing();
    static void setTyping(bool on);

    static constexpr quint32 Left = 0xff51;
    static constexpr quint32 Return = 0xff0d;

private:
    struct Place {
        quint8 keycode = 0;
        bool shift = false;
    };
    void loadMapping();
    std::optional<Place> find(quint32 keysym) const;
    std::optional<quint8> spare(quint32 keysym);
    void press(quint8 keycode, bool down);

    xcb_connection_t* m_c = nullptr;
    quint32 m_root = 0;
    bool m_xtest = false;
    bool m_xkb = false;
    quint8 m_minKeycode = 0;
    int m_perKeycode = 0;
    QList<quint32> m_map; // keysyms by (keycode - min) * per + column
    quint8 m_shift = 0;
    QList<quint8> m_spares;                   // keycodes with no keysym at all, unused yet
    QList<QPair<quint8, quint32>> m_remapped; // spare keycodes put to use, with their keysym
    bool m_neutral = false;
    quint8 m_savedLocks = 0;
    quint8 m_savedGroup = 0;
};
