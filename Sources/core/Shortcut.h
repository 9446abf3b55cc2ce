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
    // As this desktop writes shortcuts: "Ctrl+Alt+Shift+Super+Left" (⌘ is the Super key of global
    // shortcuts).
    QString desktopText() const;
    // The stored form shown the desktop's way; a text that is no shortcut comes back as it is.
    static QString desktopText(const QString& stored);
    // The modifiers as the classic (Carbon) hot-key mask: Command 0x100, Shift 0x200, Option 0x800,
    // Control 0x1000.
    quint32 carbonModifiers() const;

    // The 67 keys a shortcut can use, by key code.
    static const QHash<quint16, QString>& names();

    bool operator==(const Shortcut& o) const {
        return keyCode == o.keyCode && (flags & KeyCodes::ModifierMask) == (o.flags & KeyCodes::ModifierMask);
    }
};
