#pragma once

#include <QList>
#include <QString>
#include <Qt>
#include <optional>

// The one table between the program's virtual key codes (N = 45, Escape = 53, Return = 36, ...), X11
// keysyms and Qt keys. Key codes and modifier flags stay as data everywhere else; only this table
// knows what they are on the X server or in a Qt key event.
namespace KeyCodes {

// Modifier flags of a key code, as stored with shortcuts and passed to synthetic key presses.
constexpr quint32 Control = 0x40000;
constexpr quint32 Option = 0x80000;
constexpr quint32 Shift = 0x20000;
constexpr quint32 Command = 0x100000;
constexpr quint32 ModifierMask = Control | Option | Shift | Command;

// A few codes other code names directly.
constexpr quint16 N = 45;
constexpr quint16 V = 9;
constexpr quint16 Return = 36;
constexpr quint16 Escape = 53;
constexpr quint16 KeypadEnter = 76;
constexpr quint16 LeftArrow = 123;
constexpr quint16 RightArrow = 124;

struct Key {
    quint16 code = 0;
    quint32 keysym = 0;  // the unshifted X11 keysym
    int qtKey = 0;       // Qt::Key
    bool keypad = false; // Qt reports it with Qt::KeypadModifier
    QString name;        // shortcut display name; empty for keys a shortcut cannot use
};

// Every key of the table, in key-code order.
const QList<Key>& all();

std::optional<Key> byCode(quint16 code);
std::optional<quint32> keysym(quint16 code);
// Upper-case letter keysyms count as their letter.
std::optional<quint16> fromKeysym(quint32 keysym);
std::optional<int> qtKey(quint16 code);
std::optional<quint16> fromQtKey(int key, bool keypad = false);

// Qt's modifiers as flags: Ctrl is Control, Alt is Option, Meta (Super) is Command.
quint32 fromQtModifiers(Qt::KeyboardModifiers modifiers);

// X11 core modifier masks.
constexpr quint16 XShift = 0x01;
constexpr quint16 XLock = 0x02;
constexpr quint16 XControl = 0x04;
constexpr quint16 XMod1 = 0x08; // Alt
constexpr quint16 XMod2 = 0x10; // usually Num Lock
constexpr quint16 XMod4 = 0x40; // Super

// The X modifiers of a global shortcut: Control, Alt, Shift and Super for Command.
quint16 grabModifiers(quint32 flags);
// The reverse, for a key event's state; lock modifiers are dropped.
quint32 flagsFromGrabModifiers(quint16 state);

} // namespace KeyCodes
