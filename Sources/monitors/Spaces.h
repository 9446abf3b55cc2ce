#pragma once

#include "platform/x11/Desktops.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// Which Space is current, what it is called ("Desktop 2") and the Spaces of the display under the
// pointer. The Spaces are the window manager's desktops, described per display as dictionaries
// ("Display Identifier", "Current Space", "Spaces"; a Space has "ManagedSpaceID" and "type", 4
// for a full-screen application), so the naming rules read them the same way whatever made them.
namespace Spaces {

constexpr int kFullScreenType = 4;

// The dictionaries of the desktops: one per display name, all alike, since the desktops are
// global. An active full-screen window is a full-screen Space right after its desktop.
QList<QVariantMap> displays(const std::optional<Desktops::State>& state, const QStringList& displayNames);
// The dictionary of the display `identifier` names; with none, the first without an identifier;
// failing that the first; none for an empty list.
std::optional<QVariantMap> display(const QList<QVariantMap>& displays, const std::optional<QString>& identifier);

QList<QVariantMap> spaces(const std::optional<QVariantMap>& display);
// "Desktop N" by the desktops' own numbering, "Desktop" for a full-screen Space, "Desktop 1"
// without data.
QString currentName(const std::optional<QVariantMap>& display);
bool currentIsFullScreen(const std::optional<QVariantMap>& display);

// The same, read from the window manager now, for the display under the pointer.
std::optional<QVariantMap> display();
QList<QVariantMap> spaces();
QString currentName();
bool currentIsFullScreen();

} // namespace Spaces
