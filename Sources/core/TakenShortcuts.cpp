/*
 * Keeps the set of taken shortcut settings in one shared object and words the message shown for
 * them.
 */
#include "core/TakenShortcuts.h"

#include "core/Shortcut.h"

TakenShortcuts& TakenShortcuts::shared() {
    static TakenShortcuts* instance = new TakenShortcuts;
    return *instance;
}

void TakenShortcuts::set(const QSet<QString>& keys) {
    // An equal set emits nothing, so listeners are not refreshed for nothing.
    if (keys == m_keys) return;
    m_keys = keys;
    emit changed();
}

QString TakenShortcuts::message(const QString& display) {
    const std::optional<Shortcut> s = Shortcut::parse(display);
    return (s ? s->desktopText() : display) + QStringLiteral(" is used by another program");
}
