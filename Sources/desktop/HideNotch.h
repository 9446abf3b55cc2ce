#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class Defaults;

// Blacks out the top of a notched display's desktop picture so the notch disappears into it, and
// puts the picture back when "hideNotch" goes off. Linux displays have no notch (the island's notch
// is drawn by Lumbra), so on this system no display is touched.
namespace HideNotch {

struct Screen {
    QString name;        // the display's own name: the key of its saved picture
    double scale = 1;    // device pixels per point
    QSizeF frame;        // points
    double topInset = 0; // the notch's height; 0 without one
    double menuBarHeight = 0;
};

// What the wallpaper swap needs of the system; tests hand in their own.
struct Desktop {
    std::function<QList<Screen>()> screens;
    std::function<std::optional<QString>(const Screen&)> picture;
    std::function<bool(const Screen&, const QString& path)> setPicture;
    QString folder; // where the copies go: emptied before each new one
};
// The connected displays, none of them notched, and the desktop picture's stand-in.
Desktop system();

// "hideNotch.original." + the display's name: the picture in place before the copy.
QString key(const Screen& screen);

// The copy's pixel size, band and where the picture is drawn into it.
struct Geometry {
    QSize bitmap;
    int band = 0;     // black rows at the top
    double scale = 0; // of the picture, filling the bitmap
    QPointF origin;   // of the scaled picture, y downwards
};
Geometry geometry(const Screen& screen, const QSize& picture);
// The picture scaled to fill the bitmap (centred, the overflow cut equally) with the top band
// black; null when the bitmap cannot be made.
QImage render(const QImage& picture, const QSize& bitmap, int band);

// Applies or restores the copy on every notched display per "hideNotch".
void sync(Defaults& defaults, const Desktop& desktop);
void sync();

} // namespace HideNotch
