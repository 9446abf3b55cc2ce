#pragma once

#include "platform/x11/KeyCodes.h"

#include <QHash>
#include <QString>
#include <optional>

// A key combination as shortcut settings store it: modifier symbols in the order ⌃⌥⇧⌘, then the
// key's name ("⌃⌥N", "⌥Space"), no separators.
struct Shortcut {
    quint16 keyCode = 0;
    quint32 flags = 0; // KeyCodes::Control, Option, Shift, Command; other bits are ignored

    // Leading modifier symbols in any order and number, then exactly one key name of `names`
    // (case-sensitive). None otherwise, also when no key name is left.
    static std::optional<Shortcut> parse(const QString& display);
    // The modifiers in display order, then the key's name or "?" for a key without one.
    QString display() const;
    // As the Linux desktop writes it for the user to read: "Ctrl+Alt+N", "Alt+Space".
    QString text() const;
    // The modifiers as the classic (Carbon) hot-key mask: Command 0x100, Shift 0x200, Option 0x800,
    // Control 0x1000.
    quint32 carbonModifiers() const;

    // The 67 keys a shortcut can use, by key code.
    static const QHash<quint16, QString>& names();

    bool operator==(const Shortcut& o) const {
        return keyCode == o.keyCode && (flags & KeyCodes::ModifierMask) == (o.flags & KeyCodes::ModifierMask);
    }
};
