#pragma once

#include "platform/x11/Screens.h"

#include <QList>
#include <QString>
#include <optional>

// What the "showOn" row offers and says for a stored choice and the connected displays: the menu
// items, the item shown as chosen and the subtitle. Pure, so any screen list can be tried.
namespace DisplayPicker {

struct Item {
    QString text;  // as the menu shows it
    QString value; // what choosing it stores
    bool operator==(const Item&) const = default;
};

// "Main", "All", "Built-in" and "External": shown, never written by the row.
bool isAlias(const QString& choice);
// A display name that is not connected now.
bool gone(const QString& choice, const QList<ScreenInfo>& screens);
// "Main Display (with the menu bar)", each connected display, then the stored choice marked
// " (not connected)" when it is gone.
QList<Item> items(const QString& choice, const QList<ScreenInfo>& screens);
// The value of the item shown as chosen.
QString selection(const QString& choice, const QList<ScreenInfo>& screens);
// Where the notch is now and what it sits around; the row's own subtitle without displays.
std::optional<QString> status(const QString& choice, const QList<ScreenInfo>& screens,
                              const std::optional<QString>& subtitle);

inline QString mainItemText() { return QStringLiteral("Main Display (with the menu bar)"); }
// Linux displays have no camera housing: the island always draws its own notch.
inline QString placeText() { return QStringLiteral("a virtual notch at the top centre"); }

} // namespace DisplayPicker
