#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class Defaults;
class QWidget;

// The capture watermark: the configured name or logo burnt into a copy of a picture. The settings
// are read on the main thread and handed over as a value, so the drawing can run on any thread.
namespace Watermark {

enum class Position { BottomRight, BottomLeft, TopRight, TopLeft, Center };

struct Settings {
    bool logo = false; // "watermark.type" is "Image"
    QString imagePath; // "watermark.image"
    QString text;      // never empty unless the account has no name at all
    QColor color = Qt::white;
    Position position = Position::BottomRight;
    double size = 5;      // percent of the shorter edge, at least 1
    double opacity = 0.5; // 0 to 1
    double rotation = 0;  // degrees, counter-clockwise, always finite

    // The watermark keys as they stand, with their fallbacks; an empty text is the account's
    // full name. Main thread.
    static Settings read(const Defaults& defaults);
    static Settings read();
};

// Where a mark of a given pixel size goes in a picture (y downwards).
struct Layout {
    double length = 0; // the mark's height
    double width = 0;  // its width, keeping the mark's aspect ratio
    double margin = 0;
    double textPixels = 0; // the font size of a text mark
    QPointF centre;
};
Layout layout(const QSize& image, const QSize& mark, const Settings& settings);

// Logos larger than these are not read: a picture from outside must not exhaust the worker.
inline constexpr qint64 kMaxLogoBytes = qint64(32) << 20;
inline constexpr qint64 kMaxLogoPixels = qint64(40) << 20;
// The logo at that path; null for anything but a readable regular image file within the caps.
QImage loadLogo(const QString& path);
// The text as a mark: the semibold system font at that size in the colour, on clear pixels as
// large as the text measures; null when there is nothing to draw.
QImage textMark(const QString& text, double pixels, const QColor& color);

// A copy of the picture with the mark drawn in (ARGB32 premultiplied, same size); none when the
// picture cannot be drawn. The logo falls back to the text, a text that cannot be drawn leaves the
// copy without a mark. Touches nothing shared; any thread.
std::optional<QImage> apply(const QImage& image, const Settings& settings);
// The settings read now, for a worker to apply later.
std::function<std::optional<QImage>(const QImage&)> marker();

// The file chooser behind "Logo Image". Main thread, modal.
void chooseLogo(QWidget* parent = nullptr);
// What chooseLogo asks in place of the file dialog (tests); the dialog again when empty.
void setChooser(std::function<std::optional<QString>()> chooser);
// What a choice stores: a chosen path becomes the logo and the type "Image"; a cancel changes nothing.
void storeLogo(const std::optional<QString>& path, Defaults& defaults);

} // namespace Watermark
