/*
 * Draws a logo or a line of text onto a copy of a picture, sized by the picture's shorter edge.
 * Settings::read turns the stored values into a plain value with fallbacks and limits, and apply
 * works from that value alone. It needs the layout twice: the text can be rendered only once its
 * height is known, and placed only once its width is. A logo choice goes through storeLogo into
 * the same keys, so it counts from the next read on.
 */
#include "desktop/Watermark.h"

#include "core/NamedColor.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "platform/session/UserAccount.h"
#include "ui/Look.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Watermark {

namespace {

std::function<std::optional<QString>()>& chooser() {
    static std::function<std::optional<QString>()> c;
    return c;
}

// A stored number, or none for a missing value or one that is no finite number.
std::optional<double> number(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    // Text such as "inf" or "nan" converts without an error, so success alone does not prove a
    // usable number.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

QString stored(const Defaults& d, const char* key) {
    const QVariant v = d.object(QString::fromLatin1(key));
    return v.isValid() ? v.toString() : QString();
}

QColor colorNamed(const QString& name) {
    if (name == QLatin1String("Black")) return Qt::black;
    if (name == QLatin1String("Gray")) return Look::named(NamedColor::Gray);
    if (name == QLatin1String("Accent")) return Look::accent();
    return Qt::white;
}

Position positionNamed(const QString& name) {
    if (name == QLatin1String("Bottom Left")) return Position::BottomLeft;
    if (name == QLatin1String("Top Right")) return Position::TopRight;
    if (name == QLatin1String("Top Left")) return Position::TopLeft;
    if (name == QLatin1String("Center")) return Position::Center;
    // An unknown or missing name ends here, as it ends at white for the colour.
    return Position::BottomRight;
}

} // namespace

Settings Settings::read(const Defaults& d) {
    Settings s;
    s.logo = stored(d, "watermark.type") == QLatin1String("Image");
    s.imagePath = stored(d, "watermark.image");
    s.text = stored(d, "watermark.text");
    if (s.text.isEmpty()) s.text = UserAccount::fullName();
    s.color = colorNamed(stored(d, "watermark.color"));
    s.position = positionNamed(stored(d, "watermark.position"));
    s.size = std::max(1.0, number(d.object(QStringLiteral("watermark.size"))).value_or(5));
    // Stored as percent, kept as a fraction: 50 becomes 0.5, and 130 is held at 1.
    s.opacity = std::clamp(number(d.object(QStringLiteral("watermark.opacity"))).value_or(50), 0.0, 100.0) / 100;
    // A rotation that is no finite number would leave nothing drawable: upright instead.
    s.rotation = number(d.object(QStringLiteral("watermark.rotation"))).value_or(0);
    return s;
}

Settings Settings::read() { return read(Defaults::shared()); }

Layout layout(const QSize& image, const QSize& mark, const Settings& s) {
    Layout out;
    const double w = image.width(), h = image.height();
    // For a 1920 by 1080 picture and size 5 the length is 54 and the margin 32.4. A 200 by 50 mark
    // is then 216 wide, and at the bottom right its centre is (1779.6, 1020.6).
    out.length = std::min(w, h) * std::max(1.0, s.size) / 100;
    out.textPixels = out.length * 0.8;
    // The lower bound of 1 keeps a mark without height from dividing by zero.
    out.width = out.length * (mark.width() / std::max(double(mark.height()), 1.0));
    out.margin = 0.6 * out.length;
    // Half the mark plus the margin leads from an edge to the centre. This is the place of the
    // upright mark; the rotation plays no part in it.
    const double m = out.width / 2, l = out.length / 2, p = out.margin;
    switch (s.position) {
    case Position::BottomLeft: out.centre = {p + m, h - (p + l)}; break;
    case Position::TopRight: out.centre = {w - p - m, p + l}; break;
    case Position::TopLeft: out.centre = {p + m, p + l}; break;
    case Position::Center: out.centre = {w / 2, h / 2}; break;
    case Position::BottomRight: out.centre = {w - p - m, h - (p + l)}; break;
    }
    return out;
}

QImage loadLogo(const QString& path) {
    if (path.isEmpty()) return {};
    // A FIFO, a device or a folder would block or mislead the reader; only plain files are read.
    QByteArray bytes = ReadFile::bytes(path, kMaxLogoBytes);
    if (bytes.isEmpty()) return {};
    // The buffer reads from the bytes without copying them, so they have to outlive the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    // The size is asked for before any pixels are decoded, so a small file that declares a huge
    // picture is turned down early: 8000 by 5000 passes, 8000 by 6000 does not. A format that
    // cannot tell its size is refused too. The 64-bit product cannot overflow.
    if (!declared.isValid() || qint64(declared.width()) * declared.height() > kMaxLogoPixels) return {};
    QImage logo;
    if (!reader.read(&logo)) return {};
    return logo;
}

QImage textMark(const QString& text, double pixels, const QColor& color) {
    // Written as a negation so that a size that is not a number fails as well.
    if (text.isEmpty() || !(pixels > 0) || !std::isfinite(pixels)) return {};
    QFont font = Look::font(std::max(1, int(std::lround(pixels))), QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QSizeF measured = metrics.size(Qt::TextSingleLine, text);
    const QSize size(int(std::ceil(measured.width())), int(std::ceil(measured.height())));
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxLogoPixels) return {};
    QImage mark(size, QImage::Format_ARGB32_Premultiplied);
    if (mark.isNull()) return {};
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(color);
    // The point given to drawText lies on the baseline; moving it down by the ascent puts the top
    // of the line at the top of the image.
    p.drawText(QPointF(0, metrics.ascent()), text);
    p.end();
    return mark;
}

std::optional<QImage> apply(const QImage& image, const Settings& s) {
    if (image.isNull()) return std::nullopt;
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return std::nullopt;
    out.fill(Qt::transparent);
    {
        // The block ends this painter before the next one opens on the same image, which can have
        // only one at a time. Source mode copies the pixels with their alpha instead of blending
        // them.
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image);
    }

    const double length = layout(image.size(), QSize(1, 1), s).length;
    QImage mark = s.logo ? loadLogo(s.imagePath) : QImage();
    if (mark.isNull()) mark = textMark(s.text, length * 0.8, s.color);
    if (mark.isNull()) return out;

    const Layout at = layout(image.size(), mark.size(), s);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(s.opacity);
    // Moving the origin first and turning afterwards makes the mark spin about its own centre; the
    // other order would swing it around the picture's corner. The rectangle below is centred on
    // the origin for the same reason.
    p.translate(at.centre);
    // Counter-clockwise on screen: y grows downwards here.
    p.rotate(std::isfinite(s.rotation) ? -s.rotation : 0);
    p.drawImage(QRectF(-at.width / 2, -at.length / 2, at.width, at.length), mark);
    p.end();
    return out;
}

std::function<std::optional<QImage>(const QImage&)> marker() {
    // The settings are read when the marker is made, not when it runs, so later changes do not
    // reach a job already handed over.
    return [s = Settings::read()](const QImage& image) { return apply(image, s); };
}

void storeLogo(const std::optional<QString>& path, Defaults& d) {
    if (!path || path->isEmpty()) return;
    d.set(QStringLiteral("watermark.image"), *path);
    d.set(QStringLiteral("watermark.type"), QStringLiteral("Image"));
}

void setChooser(std::function<std::optional<QString>()> c) { chooser() = std::move(c); }

void chooseLogo(QWidget* parent) {
    if (chooser()) return storeLogo(chooser()(), Defaults::shared());
    QStringList patterns;
    // The filter follows the formats the installed image plugins can read, "png" giving "*.png".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    // The panel has no message line of its own: the title carries it.
    dialog.setWindowTitle(QStringLiteral("Pick a logo for the watermark (a PNG with transparency works best)"));
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    storeLogo(dialog.selectedFiles().first(), Defaults::shared());
}

} // namespace Watermark
