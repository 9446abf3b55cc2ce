/*
 * Opens a picture in an editor window and delivers the edited result to the clipboard or to disk.
 * open() sizes the window with placement() and hands the MarkupModel to the view. copy() and
 * save() both use finished(), which renders and adds the watermark, and encode(), which makes the
 * bytes. save() writes over or beside the source first, then to the chosen folder or the
 * clipboard. Helpers report failure as an empty value, which copy() and save() turn into one
 * message and a false result.
 */
#include "tools/Markup.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/apps/FileManager.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/x11/Pasteboard.h"
#include "tools/MarkupModel.h"
#include "tools/MarkupView.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace Markup {

namespace {

WatermarkFn& watermarkFn() {
    static WatermarkFn fn;
    return fn;
}

// The entries turn null when their window is deleted, so readers have to test them.
QList<QPointer<QWidget>>& openWindows() {
    static QList<QPointer<QWidget>> list;
    return list;
}

// The editor's window; its view owns the document.
class MarkupWindow : public QWidget {
public:
    explicit MarkupWindow(std::unique_ptr<MarkupModel> model) : QWidget(nullptr, Qt::Window) {
        // Closing deletes the window and, with the view inside it, the document.
        setAttribute(Qt::WA_DeleteOnClose);
        // The path is read here, before the model is moved into the view.
        setWindowTitle(title(model->path()));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The view's callback holds a guarded pointer, so it does nothing once the window is gone.
        QPointer<QWidget> self(this);
        layout->addWidget(new MarkupView(std::move(model), [self] {
            if (self) self->close();
        }));
    }
};

void fail(const QString& text) {
    NotchModel::shared().flash(
        HUD::message(QStringLiteral("exclamationmark.triangle.fill"), text, NamedColors::color(NamedColor::Orange)), 4);
}

// The rendered picture with the watermark when it is wanted; none when either step fails.
std::optional<QImage> finished(const MarkupModel& model) {
    std::optional<QImage> image = model.render();
    if (!image || image->isNull()) return std::nullopt;
    if (!Defaults::shared().boolValue("watermark.enabled")) return image;
    // A watermark that is wanted but can't be drawn fails the whole delivery; the picture doesn't
    // go out unmarked.
    if (!watermarkFn()) return std::nullopt;
    std::optional<QImage> marked = watermarkFn()(*image);
    if (!marked || marked->isNull()) return std::nullopt;
    return marked;
}

// Gives no bytes when the writer fails, for instance on a format it can't write, so callers test
// for empty.
QByteArray encode(const QImage& image, const QByteArray& format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg" || format == "jpg") writer.setQuality(95);
    // JPEG has no alpha: what shows through is white, as the picture's own background.
    QImage source = image;
    if (format == "jpeg" || format == "jpg") {
        source = QImage(image.size(), QImage::Format_RGB32);
        source.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so painting is over before the
        // writer reads the image. Black at half opacity comes out as mid grey.
        QPainter(&source).drawImage(0, 0, image);
    }
    if (!writer.write(source)) return {};
    return bytes;
}

// "<name>" in the folder, or "<stem> 2.<suffix>" and on when that name is taken by another file.
QString freePath(const QString& folder, const QString& name, const QString& except) {
    // For "shot.v1.png" the stem is "shot.v1" and the suffix "png", so the second try is "shot.v1
    // 2.png".
    const QFileInfo info(name);
    const QString stem = info.completeBaseName(), suffix = info.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = QDir(folder).filePath(
            n == 1 ? name : stem + " " + QString::number(n) + (suffix.isEmpty() ? QString() : "." + suffix));
        // A name held by the excepted file itself counts as free, so a caller can get that very
        // file back and has to compare before writing.
        if (!QFileInfo::exists(candidate) || QFileInfo(candidate) == QFileInfo(except)) return candidate;
    }
    // Reached when 9999 names are taken; save() treats the empty path as a failure.
    return {};
}

void copyPng(const QByteArray& png) {
    Pasteboard::clear();
    Pasteboard::putPng(png);
}

} // namespace

void setWatermark(WatermarkFn watermark) { watermarkFn() = std::move(watermark); }

// Shrinks a picture to fit but doesn't enlarge it. At 1920×1080 on an area of the same size the
// scale is the least of 804/1080, 1536/1920 and 1, about 0.744, and the window about 1453×888. A
// 200×100 picture keeps scale 1 and gets the least width: 560×184.
Placement placement(QSizeF image, QSizeF visible) {
    Placement out;
    if (image.width() > 0 && image.height() > 0)
        out.scale =
            std::min({(visible.height() * 0.8 - 60) / image.height(), visible.width() * 0.8 / image.width(), 1.0});
    // On an area 75 high or less the height term is zero or negative; this floor keeps the scale
    // positive.
    out.scale = std::max(out.scale, 0.01);
    out.window = QSizeF(std::max(image.width() * out.scale + 24, 560.0), image.height() * out.scale + 84);
    return out;
}

QString title(const QString& path) { return QStringLiteral("Mark Up — ") + QFileInfo(path).completeBaseName(); }

void open(const QString& path) {
    std::unique_ptr<MarkupModel> model = MarkupModel::open(path);
    if (!model) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect visible = screen->availableGeometry();
    // The size is read while the model is still held here; the next line moves it into the window.
    const Placement place = placement(model->size(), visible.size());
    auto* window = new MarkupWindow(std::move(model));
    window->resize(place.window.toSize());
    // The available area keeps its own offset, so the window is centred in the space the panels
    // leave free.
    window->move(visible.center() - QPoint(window->width() / 2, window->height() / 2));
    openWindows() << window;
    // Without this, null entries of closed windows would pile up in the list.
    QObject::connect(window, &QObject::destroyed,
                     [] { openWindows().removeIf([](const QPointer<QWidget>& w) { return w.isNull(); }); });
    window->show();
    window->raise();
    window->activateWindow();
}

QList<QWidget*> windows() {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : openWindows())
        if (w) out << w;
    return out;
}

std::optional<QString> newestImage(const QString& folder) {
    static const QStringList kinds{"png", "jpg", "jpeg", "heic"};
    // Sorting by name settles which file wins a tie below. A folder that doesn't exist gives an
    // empty list and so no result.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    std::optional<QFileInfo> best;
    for (const QFileInfo& e : entries) {
        // Suffixes are compared in lower case, so "SHOT.PNG" counts.
        if (!kinds.contains(e.suffix().toLower())) continue;
        // Of two with the same time, the first listed stays.
        if (!best || e.lastModified() > best->lastModified()) best = e;
    }
    if (!best) return std::nullopt;
    return best->absoluteFilePath();
}

std::optional<QString> lastScreenshot() { return newestImage(Support::dir("Shelf")); }

// None means either the clipboard choice or a location the system can't name; save() answers both
// by copying. A choice not listed here, or none set, means the desktop.
std::optional<QString> saveFolder(const QString& choice) {
    if (choice == QLatin1String("Clipboard Only")) return std::nullopt;
    QStandardPaths::StandardLocation where = QStandardPaths::DesktopLocation;
    if (choice == QLatin1String("Downloads")) where = QStandardPaths::DownloadLocation;
    if (choice == QLatin1String("Pictures")) where = QStandardPaths::PicturesLocation;
    const QString folder = QStandardPaths::writableLocation(where);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

bool copy(const MarkupModel& model) {
    const std::optional<QImage> image = finished(model);
    // A failed render becomes empty bytes, so the one test below covers both steps.
    const QByteArray png = image ? encode(*image, "png") : QByteArray();
    if (png.isEmpty()) {
        fail(QStringLiteral("Couldn't copy the marked-up screenshot"));
        return false;
    }
    copyPng(png);
    NotchModel::shared().flash(
        HUD::message(QStringLiteral("doc.on.clipboard"), QStringLiteral("Marked-up screenshot copied")), 1.5);
    return true;
}

bool save(const MarkupModel& model) {
    const QString failed = QStringLiteral("Couldn't save the marked-up screenshot");
    const std::optional<QImage> image = finished(model);
    if (!image) {
        fail(failed);
        return false;
    }
    // The source keeps its own format where Qt can write it; otherwise a PNG goes beside it.
    const QFileInfo source(model.path());
    QByteArray format = model.format();
    QString target = source.absoluteFilePath();
    // Where Qt has no HEIC writer, "shot.heic" is left as it is and the result goes to "shot.png",
    // or to "shot 2.png" if that name is taken.
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        format = "png";
        target = freePath(source.absolutePath(), source.completeBaseName() + ".png", {});
    }
    const QByteArray bytes = encode(*image, format);
    // Tested from left to right, so nothing is written without bytes or without a target.
    if (bytes.isEmpty() || target.isEmpty() || !SaveFile::write(target, bytes)) {
        fail(failed);
        return false;
    }

    const std::optional<QString> folder = saveFolder(Defaults::shared().stringOr("screenshots.saveTo", {}));
    if (!folder) {
        // The clipboard gets PNG whatever the file's format: for a JPEG source the rendered
        // picture is encoded again, not its compressed bytes.
        const QByteArray png = format == "png" ? bytes : encode(*image, "png");
        if (png.isEmpty()) {
            fail(failed);
            return false;
        }
        copyPng(png);
        NotchModel::shared().flash(
            HUD::message(QStringLiteral("doc.on.clipboard"), QStringLiteral("Copied to the clipboard")), 2);
        return true;
    }
    // Never over an unrelated file of the same name; the source itself is already written.
    const QString copyPath =
        QDir().mkpath(*folder) ? freePath(*folder, QFileInfo(target).fileName(), target) : QString();
    // When the target already lies in the chosen folder, freePath() gives it back and the second
    // write is skipped. Otherwise a "shot.png" already there makes this one "shot 2.png"; a copy
    // from an earlier save counts as taken too, so saving again adds another file.
    if (copyPath.isEmpty() || (QFileInfo(copyPath) != QFileInfo(target) && !SaveFile::write(copyPath, bytes))) {
        fail(failed);
        return false;
    }
    HUD hud = HUD::message(QStringLiteral("checkmark.circle.fill"), "Saved to " + QFileInfo(*folder).fileName(),
                           NamedColors::color(NamedColor::Green));
    // Holds its own copy of the path, since the click comes after save() has returned.
    hud.action = [copyPath] { FileManager::reveal(copyPath); };
    NotchModel::shared().flash(hud, 3);
    return true;
}

} // namespace Markup
