/*
 * Turns Qt's screens into plain ScreenInfo values and picks from them the display for the notch.
 * describe() copies one screen, current() does so for the whole list, and the choice by name runs
 * on those copies, so it works on a list made by hand as well. Its result is an index, which the
 * QScreen overload maps back to Qt's own list. Nothing is cached here, so each call sees the
 * displays of that moment.
 */
#include "platform/x11/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace Screens {

bool isBuiltInConnector(const QString& connector) {
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (connector.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

QString displayName(const QScreen* screen) {
    if (!screen) return {};
    QString name = screen->name().trimmed();
    if (name.isEmpty()) {
        // Connector names are unique; without one, the position in the list keeps names apart.
        const qsizetype at = QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen));
        name = QString("Display %1").arg(at + 1);
    }
    const QString model = screen->model().trimmed();
    return model.isEmpty() || model == name ? name : QString("%1 (%2)").arg(name, model);
}

ScreenInfo describe(const QScreen* screen) {
    ScreenInfo info;
    if (!screen) return info;
    info.name = screen->name();
    info.displayName = displayName(screen);
    info.builtIn = isBuiltInConnector(screen->name());
    info.geometry = screen->geometry();
    info.available = screen->availableGeometry();
    return info;
}

QList<ScreenInfo> current() {
    QList<ScreenInfo> list;
    for (const QScreen* s : QGuiApplication::screens()) list.append(describe(s));
    return list;
}

std::optional<qsizetype> notchScreen(const QString& name, const QList<ScreenInfo>& screens) {
    if (screens.isEmpty()) return std::nullopt;
    const auto first = [&](auto pred) -> std::optional<qsizetype> {
        const auto it = std::find_if(screens.begin(), screens.end(), pred);
        if (it == screens.end()) return std::nullopt;
        return it - screens.begin();
    };
    std::optional<qsizetype> found;
    if (name == "Built-in")
        found = first([](const ScreenInfo& s) { return s.builtIn; });
    else if (name == "External")
        found = first([](const ScreenInfo& s) { return !s.builtIn; });
    else
        found = first([&](const ScreenInfo& s) { return s.displayName == name; });
    // A chosen display that is no longer connected falls back to index 0, which exists because an
    // empty list has already returned.
    return found.value_or(0);
}

QScreen* notchScreen(const QString& name) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto at = notchScreen(name, current());
    // The index fits this list because current() walks the same QGuiApplication::screens() in the
    // same order.
    return at ? screens[*at] : nullptr;
}

QSizeF notchSize(const QRectF& geometry, const QRectF& available) {
    // With geometry.top() 1080 and available.top() 1112 the height is 32; without a top panel the
    // difference is 0 and the minimum of 24 applies.
    const double menuBar = available.top() - geometry.top();
    return {kNotchWidth, std::max(menuBar, kMinNotchHeight)};
}

} // namespace Screens
