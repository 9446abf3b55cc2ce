/*
 * Clears the stored settings after a confirmation, and builds a plain-text report of the island's
 * geometry, the lock-screen settings and the displays. The reset hands the shared Defaults store
 * the list of keys to keep, then has the hot keys registered anew; the report only reads.
 */
#include "app/Dialogs.h"

#include "app/HotKeys.h"
#include "core/Alerts.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
// A 1920 by 1080 screen at the origin reads {{0, 0}, {1920, 1080}}.
QString rectText(const QRectF& r) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
QString sizeText(const QSizeF& s) { return QStringLiteral("{%1, %2}").arg(s.width()).arg(s.height()); }
QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

// A new key that holds user data has to be added here, or resetAll does not ask for it to be kept.
const QStringList& Dialogs::survivingKeys() {
    // The user's own data outlives a reset: the stored lists of to-dos, search engines, the stock
    // watch list and its alerts are data, not preferences.
    static const QStringList keys{"clipboard.ignored", "shelf.items",  "battery.history", "net.days",
                                  "pomodoro.log",      "calc.history", "todo.items",      "search.engines",
                                  "stocks.symbols",    "stocks.alerts"};
    return keys;
}

void Dialogs::resetAll() {
    const int answer = Alerts::info(
        "Reset all settings?",
        "Every Lumbra preference goes back to its default. Clipboard history and the Shelf stay.", {"Reset", "Cancel"});
    if (answer != 1000) return;
    if (QCoreApplication::applicationName().isEmpty()) return;
    Defaults::shared().clearAllBut(survivingKeys());
    // Must follow the clearing: reload reads the shortcuts from Defaults, and without it the old
    // combinations would stay grabbed.
    HotKeys::reload();
}

QString Dialogs::lockScreenReport() {
    auto& d = Defaults::shared();
    auto& m = NotchModel::shared();
    QStringList lines;
    lines << "Lumbra lock-screen report";
    lines << "Screen: " + rectText(m.screen());
    lines << "Notch: " + sizeText(m.notch());
    lines << "Show on Lock Screen: " + boolText(d.boolValue("lockScreen.showPill"));
    lines << "Widgets: " + boolText(d.boolValue("lockScreen.widgets")) + ", layout " +
                 d.stringOr("lockScreen.layout", "Cards");
    // The three-argument arg() fills all places in one pass, so a display name containing "%2"
    // stays as it is.
    for (QScreen* s : QGuiApplication::screens()) {
        // Linux displays have no camera housing, so there is no safe-area inset.
        lines << QStringLiteral("Display %1: %2, safe top %3").arg(s->name(), rectText(s->geometry()), "0.0");
    }
    return lines.join('\n');
}
