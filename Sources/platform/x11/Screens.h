#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QScreen;

// What the island needs to know of one display, in Qt's logical global coordinates (y downwards).
struct ScreenInfo {
    QString name;        // connector ("eDP-1", "HDMI-1")
    QString displayName; // the name a display is chosen by
    bool builtIn = false;
    QRectF geometry;
    QRectF available; // geometry without the desktop's panels
};

// The displays, the one that carries the island and its notch. Linux displays have no camera
// housing, so every display gets the virtual notch.
namespace Screens {

inline constexpr double kNotchWidth = 190;
inline constexpr double kMinNotchHeight = 24;

// Built-in panels are on eDP, LVDS or DSI connectors.
bool isBuiltInConnector(const QString& connector);
// Stable and unique while the display stays connected: the connector, with the model beside it.
QString displayName(const QScreen* screen);
ScreenInfo describe(const QScreen* screen);
// In the system's order: the primary display (the one with the top bar) first.
QList<ScreenInfo> current();

// The display a chosen name picks: "Built-in", "External", otherwise a display's name; the first
// display when nothing matches; none for an empty list.
std::optional<qsizetype> notchScreen(const QString& name, const QList<ScreenInfo>& screens);
// The same choice among the connected displays; nullptr without screens.
QScreen* notchScreen(const QString& name);

// The virtual notch: 190 wide, as tall as the top bar, at least 24.
QSizeF notchSize(const QRectF& geometry, const QRectF& available);
inline QSizeF notchSize(const ScreenInfo& s) { return notchSize(s.geometry, s.available); }

} // namespace Screens
