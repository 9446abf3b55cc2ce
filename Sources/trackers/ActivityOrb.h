#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

// The floating activity-rings orb, shown while "activity.enabled" and "activity.orb" are on: an
// 84 px round panel above other windows on every desktop, out of the taskbar and pager, dragged
// anywhere by its background; its menu's "Hide Orb" turns "activity.orb" off. Where it was dragged
// is kept under "ZorbelActivityOrb" and used again while that spot is on a screen.
namespace ActivityOrb {

inline const QString kFrameKey = QStringLiteral("ZorbelActivityOrb");
constexpr int kSide = 84;
constexpr int kRings = 62;

void sync();
// The orb while it shows.
QWidget* window();

// Bottom right of the area free of panels: 110 px in from its right edge (26 beside the orb) and
// 30 px up from its bottom.
QRect defaultFrame(const QRect& available);
// The saved frame when it parses and its centre lies on one of the screens.
std::optional<QRect> savedFrame(const QString& text, const QList<QRect>& screens);

} // namespace ActivityOrb
