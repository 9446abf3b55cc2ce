/*
 * Translates a key combination between its stored text, its key code with modifier flags, and the
 * forms other parts need. parse() and display() share the modifier table kSymbols and the key
 * names of names(), so what display() writes for a named key reads back as the same combination.
 * The lookup tables are built on first use and not changed afterwards.
 */
#include "core/Shortcut.h"

#include "platform/x11/KeyCodes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
struct Modifier {
    QChar symbol;
    quint32 flag;
};
// Display order.
const std::array<Modifier, 4> kSymbols{{
    {QChar(0x2303), KeyCodes::Control}, // ⌃
    {QChar(0x2325), KeyCodes::Option},  // ⌥
    {QChar(0x21E7), KeyCodes::Shift},   // ⇧
    {QChar(0x2318), KeyCodes::Command}, // ⌘
}};
} // namespace

// Keys without a name are left out, which parse() relies on: an empty rest of the text can then
// match no key.
const QHash<quint16, QString>& Shortcut::names() {
    static const QHash<quint16, QString> table = [] {
        QHash<quint16, QString> t;
        for (const KeyCodes::Key& k : KeyCodes::all())
            if (!k.name.isEmpty()) t.insert(k.code, k.name);
        return t;
    }();
    return table;
}

// Collects flags until the first character that is no modifier symbol, then looks up the rest as
// one name. "⌥⌃N" gives Option and Control, stops at index 2 and finds "N"; display() would write
// it back as "⌃⌥N".
std::optional<Shortcut> Shortcut::parse(const QString& display) {
    static const QHash<QString, quint16> byName = [] {
        QHash<QString, quint16> t;
        for (auto it = names().cbegin(); it != names().cend(); ++it) t.insert(it.value(), it.key());
        return t;
    }();
    quint32 flags = 0;
    qsizetype i = 0;
    for (; i < display.size(); ++i) {
        const auto m = std::find_if(kSymbols.begin(), kSymbols.end(),
                                    [&](const Modifier& mod) { return mod.symbol == display.at(i); });
        if (m == kSymbols.end()) break;
        // Setting a bit twice changes nothing, so a repeated symbol does no harm.
        flags |= m->flag;
    }
    const auto key = byName.find(display.mid(i));
    if (key == byName.end()) return std::nullopt;
    return Shortcut{*key, flags};
}

QString Shortcut::display() const {
    QString text;
    for (const Modifier& m : kSymbols)
        if (flags & m.flag) text += m.symbol;
    return text + names().value(keyCode, QStringLiteral("?"));
}

// Same modifier order as display(), but in words joined by plus signs: "⌃⌥←" becomes
// "Ctrl+Alt+Left". A key missing from keyWords keeps its stored name.
QString Shortcut::desktopText() const {
    static const std::array<std::pair<quint32, const char*>, 4> words{{
        {KeyCodes::Control, "Ctrl"},
        {KeyCodes::Option, "Alt"},
        {KeyCodes::Shift, "Shift"},
        {KeyCodes::Command, "Super"},
    }};
    static const QHash<QString, QString> keyWords{
        {QStringLiteral("←"), QStringLiteral("Left")},
        {QStringLiteral("→"), QStringLiteral("Right")},
        {QStringLiteral("↑"), QStringLiteral("Up")},
        {QStringLiteral("↓"), QStringLiteral("Down")},
        // The key named Delete in the stored form is the one Linux keyboards call Backspace.
        {QStringLiteral("Delete"), QStringLiteral("Backspace")},
    };
    QStringList parts;
    for (const auto& [flag, word] : words)
        if (flags & flag) parts << QString::fromLatin1(word);
    const QString key = names().value(keyCode, QStringLiteral("?"));
    parts << keyWords.value(key, key);
    return parts.join(u'+');
}

// Text that does not parse is returned unchanged, so the user still sees what is stored.
QString Shortcut::desktopText(const QString& stored) {
    const auto s = parse(stored);
    return s ? s->desktopText() : stored;
}

// Each flag is translated by itself, so other bits in flags drop out. Control with Option gives
// 0x1000 | 0x800 = 0x1800.
quint32 Shortcut::carbonModifiers() const {
    quint32 mask = 0;
    if (flags & KeyCodes::Command) mask |= 0x100;
    if (flags & KeyCodes::Shift) mask |= 0x200;
    if (flags & KeyCodes::Option) mask |= 0x800;
    if (flags & KeyCodes::Control) mask |= 0x1000;
    return mask;
}
