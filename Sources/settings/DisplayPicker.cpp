/*
 * Works out the display menu from the stored choice and the connected screens. The choice is an
 * alias, the main display's value or a display name; gone() tells a missing display from the other
 * two, and the items and the subtitle both rely on it.
 */
#include "settings/DisplayPicker.h"

#include "core/ShowOn.h"

#include <QStringList>

namespace DisplayPicker {

namespace {
bool connected(const QString& name, const QList<ScreenInfo>& screens) {
    return std::any_of(screens.begin(), screens.end(), [&](const ScreenInfo& s) { return s.displayName == name; });
}
} // namespace

bool isAlias(const QString& choice) {
    static const QStringList aliases{"Main", "All", "Built-in", "External"};
    return aliases.contains(choice);
}

bool gone(const QString& choice, const QList<ScreenInfo>& screens) {
    return !isAlias(choice) && choice != ShowOn::mainDisplay() && !connected(choice, screens);
}

QList<Item> items(const QString& choice, const QList<ScreenInfo>& screens) {
    QList<Item> list{{mainItemText(), ShowOn::mainDisplay()}};
    for (const ScreenInfo& s : screens) list.append({s.displayName, s.displayName});
    // Only the text carries the mark; the value stays the plain name, so choosing "X (not
    // connected)" stores "X" again.
    if (gone(choice, screens)) list.append({choice + QStringLiteral(" (not connected)"), choice});
    return list;
}

// An alias has no item of its own, so it is mapped to one: "Main" and "All" to the main display,
// the others to the display the notch is on.
QString selection(const QString& choice, const QList<ScreenInfo>& screens) {
    if (!isAlias(choice)) return choice;
    if (choice.startsWith(QLatin1String("Main")) || choice == QLatin1String("All")) return ShowOn::mainDisplay();
    const std::optional<qsizetype> at = Screens::notchScreen(choice, screens);
    return at ? screens[*at].displayName : ShowOn::mainDisplay();
}

std::optional<QString> status(const QString& choice, const QList<ScreenInfo>& screens,
                              const std::optional<QString>& subtitle) {
    const std::optional<qsizetype> at = Screens::notchScreen(choice, screens);
    if (!at) return subtitle;
    const QString name = screens[*at].displayName;
    if (gone(choice, screens))
        return choice + QStringLiteral(" isn't connected, so the notch is on ") + name + QStringLiteral(" (") +
               placeText() + QStringLiteral(") until it's back.");
    return QStringLiteral("Now on ") + name + QStringLiteral(": ") + placeText() + QStringLiteral(".");
}

} // namespace DisplayPicker
