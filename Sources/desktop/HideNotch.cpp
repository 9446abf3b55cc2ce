/*
 * Replaces a display's wallpaper with a copy whose top band is black, and puts the original back
 * once the setting is off. The original's path, stored under key(), also marks the display as
 * changed, so repeated sync() calls do nothing more. apply() makes the copy: geometry() gives the
 * pixel sizes, render() draws, and the file is written before the path is stored and the picture
 * set. The desktop is reached only through the functions in Desktop.
 */
#include "desktop/HideNotch.h"

#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/x11/DesktopPicture.h"
#include "platform/x11/Screens.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace HideNotch {

namespace {

// Writes and sets the copy for one display, recording the picture it replaces; stops quietly
// at any step that fails, leaving the display as it was.
void apply(Defaults& d, const Desktop& desktop, const Screen& screen, const QString& savedKey) {
    // Without a known current picture there would be nothing to put back later, so the display is
    // left alone.
    const std::optional<QString> previous = desktop.picture ? desktop.picture(screen) : std::nullopt;
    if (!previous || previous->isEmpty()) return;
    const QImage picture(*previous);
    if (picture.isNull()) return;
    const Geometry g = geometry(screen, picture.size());
    const QImage copy = render(picture, g.bitmap, g.band);
    if (copy.isNull()) return;
    QDir folder(desktop.folder);
    if (desktop.folder.isEmpty() || !folder.mkpath(QStringLiteral("."))) return;
    // Deletes everything in the folder, hidden entries included, so it must hold nothing but these
    // copies. This comes after rendering, so an unreadable picture does not cost the existing
    // files.
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo item(folder.filePath(name));
        // A link to a folder is removed as a link; its target is not emptied.
        if (item.isDir() && !item.isSymLink())
            QDir(item.filePath()).removeRecursively();
        else
            folder.remove(name);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!copy.save(&buffer, "PNG") || png.isEmpty()) return;
    // Part of a fresh id gives each copy a new path, so the picture setting really changes when a
    // copy is made again.
    const QString path =
        folder.filePath(QStringLiteral("notchless-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
                        QStringLiteral(".png"));
    if (!SaveFile::write(path, png)) return;
    // Stored only once the file exists: after a failed write the key stays absent, and the next
    // sync() tries again.
    d.set(savedKey, *previous);
    if (desktop.setPicture) desktop.setPicture(screen, path);
}

} // namespace

Desktop system() {
    Desktop desktop;
    desktop.screens = [] {
        QList<Screen> out;
        for (const ScreenInfo& s : Screens::current()) {
            // No camera housing on these displays: the top inset is always 0.
            const double menuBar = std::max(0.0, s.available.top() - s.geometry.top());
            // The menu bar's height is the strip at the top that windows may not use, and never
            // negative.
            out.append({s.displayName, 1, s.geometry.size(), 0, menuBar});
        }
        return out;
    };
    desktop.picture = [](const Screen& s) { return DesktopPicture::current(s.name); };
    desktop.setPicture = [](const Screen& s, const QString& path) { return DesktopPicture::set(s.name, path); };
    // The subfolder is made only when a copy is written.
    desktop.folder = QDir(Support::dir(QString())).filePath(QStringLiteral("Wallpaper"));
    return desktop;
}

QString key(const Screen& screen) { return QStringLiteral("hideNotch.original.") + screen.name; }

// Scales the picture to fill the display and centres it. A 1500×1000 frame at scale 2 gives a
// 3000×2000 bitmap; a 4000×2000 picture then gets the factor max(0.75, 1) = 1 and the origin
// (-500, 0). Top inset 32 and menu bar 24 make a band of 64 pixels. An empty picture leaves scale
// and origin at their defaults.
Geometry geometry(const Screen& screen, const QSize& picture) {
    Geometry g;
    g.bitmap = QSize(int(std::lround(screen.scale * screen.frame.width())),
                     int(std::lround(screen.scale * screen.frame.height())));
    g.band = int(std::lround(screen.scale * std::max(screen.topInset, screen.menuBarHeight)));
    if (picture.width() > 0 && picture.height() > 0) {
        g.scale = std::max(double(g.bitmap.width()) / picture.width(), double(g.bitmap.height()) / picture.height());
        g.origin = QPointF((g.bitmap.width() - picture.width() * g.scale) / 2,
                           (g.bitmap.height() - picture.height() * g.scale) / 2);
    }
    return g;
}

// Returns a null image for a null picture, an empty size or a bitmap that cannot be allocated;
// apply() stops on it.
QImage render(const QImage& picture, const QSize& bitmap, int band) {
    if (picture.isNull() || bitmap.isEmpty()) return {};
    QImage out(bitmap, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    out.fill(Qt::transparent);
    // The larger ratio fills both directions; what sticks out is cut off equally on opposite
    // sides.
    const double k = std::max(double(bitmap.width()) / picture.width(), double(bitmap.height()) / picture.height());
    const QSizeF drawn(picture.width() * k, picture.height() * k);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF((bitmap.width() - drawn.width()) / 2, (bitmap.height() - drawn.height()) / 2), drawn),
                picture);
    // Drawn last, so it covers the picture. A negative band paints nothing, one taller than the
    // bitmap blackens all of it.
    p.fillRect(QRect(0, 0, bitmap.width(), std::clamp(band, 0, bitmap.height())), Qt::black);
    // The painter has to let go of the image before it is returned.
    p.end();
    return out;
}

// Acts only where setting and stored path disagree: on without a path makes the copy, off with a
// path restores the original. The other two combinations are already settled.
void sync(Defaults& d, const Desktop& desktop) {
    if (!desktop.screens) return;
    const bool on = d.boolValue(QStringLiteral("hideNotch"));
    for (const Screen& screen : desktop.screens()) {
        // Displays without a top inset are passed over before their key is read, so they are
        // neither changed nor restored.
        if (!(screen.topInset > 0)) continue;
        const QString savedKey = key(screen);
        const std::optional<QString> saved = d.string(savedKey);
        if (on && !saved) {
            apply(d, desktop, screen, savedKey);
        } else if (!on && saved) {
            if (desktop.setPicture) desktop.setPicture(screen, *saved);
            // With the key gone, switching the setting on again records whatever picture is
            // current then.
            d.remove(savedKey);
        }
    }
}

void sync() {
    // Built once: the settings hub calls this after every change of the settings.
    static const Desktop desktop = system();
    sync(Defaults::shared(), desktop);
}

} // namespace HideNotch
