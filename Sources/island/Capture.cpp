/*
 * Takes screenshots and starts screen recordings on an area chosen in a CaptureOverlay. For a
 * screenshot the chosen image goes to a worker thread that writes and perhaps watermarks the PNG,
 * then back to the main thread, where delivered passes it to markup, the shelf and the message.
 * For a recording the shared ScreenRecorder is started on the area and a small stop button
 * appears. The button doesn't close itself: the recorder's signals, wired once, do that when the
 * recording fails or finishes.
 */
#include "island/Capture.h"

#include "clipboard/Shelf.h"
#include "core/NotchModel.h"
#include "desktop/Watermark.h"
#include "island/CaptureOverlay.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/process/ScreenRecorder.h"
#include "platform/x11/TranslucentWindow.h"
#include "platform/x11/X11.h"
#include "tools/Markup.h"
#include "ui/IslandButton.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent>

namespace Capture {

namespace {

QColor orange() { return NamedColors::color(NamedColor::Orange); }

void refuse(const QString& text) { NotchModel::shared().flash(HUD::message("record.circle", text, orange()), 4); }

// Encodes in memory first, so a failed encoding is known before a file is touched. An empty array
// means failure, and the callers test for it.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

// The small stop control of a running recording, kept out of the recorded area where it can be.
class RecordingControl : public QWidget {
public:
    explicit RecordingControl(const QRect& area)
        : QWidget(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
        // Closing deletes the control, which also turns the pointer in control() null, so a later
        // signal finds nothing to close.
        setAttribute(Qt::WA_DeleteOnClose);
        // The keyboard focus stays with the window being recorded.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Without a compositor only the button's capsule shows.
        new TranslucentWindow(this, [this]() -> std::optional<QRegion> {
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
            return TranslucentWindow::regionOf(capsule);
        });
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* stop = new IslandButton("Stop Recording", NamedColors::color(NamedColor::Red), this);
        stop->setSymbol("stop.fill");
        layout->addWidget(stop);
        connect(stop, &QAbstractButton::clicked, this, [] { ScreenRecorder::shared().stop(); });
        adjustSize();
        QScreen* screen = QGuiApplication::screenAt(area.center());
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        // Tries the top right corner, then the bottom right, then the bottom left, moving on while
        // the button would cover the recorded area. An area over the right half of the screen ends
        // at the bottom left. The last place is kept without a further test, so with a full-screen
        // area the button lies inside the recording.
        QRect place(avail.right() - width() - 16, avail.top() + 16, width(), height());
        if (place.intersects(area)) place.moveBottom(avail.bottom() - 16);
        if (place.intersects(area)) place.moveLeft(avail.left() + 16);
        setGeometry(place);
    }
};

QPointer<RecordingControl>& control() {
    static QPointer<RecordingControl> c;
    return c;
}

void wireRecorder() {
    // A static initialiser runs once, so calling this for each recording doesn't connect the
    // handlers twice, which would show the refusal twice.
    static const bool wired = [] {
        ScreenRecorder& r = ScreenRecorder::shared();
        QObject::connect(&r, &ScreenRecorder::failed, [](const QString&) {
            if (control()) control()->close();
            refuse(QStringLiteral("Screen recording couldn't start"));
        });
        QObject::connect(&r, &ScreenRecorder::finished, [](const QString&, bool) {
            if (control()) control()->close();
        });
        return true;
    }();
    Q_UNUSED(wired);
}

// Logical global coordinates to the X display's pixels (one scale for the whole desktop).
QRect toDevice(const QRect& area) {
    // The scale is that of the screen under the area's centre, or 1 if the centre is on none.
    // Fractions are cut off: at 1.5, an area at 100, 50 of 300 by 201 becomes 150, 75 of 450 by
    // 301.
    QScreen* s = QGuiApplication::screenAt(area.center());
    const double r = s ? s->devicePixelRatio() : 1;
    return QRect(int(area.x() * r), int(area.y() * r), int(area.width() * r), int(area.height() * r));
}

// "<stem>.<suffix>" for n = 1, "<stem> <n>.<suffix>" after that.
QString numbered(const QString& folder, const QString& stem, const QString& suffix, int n) {
    return folder + "/" + stem + (n > 1 ? " " + QString::number(n) : QString()) + "." + suffix;
}

// "~/..." for a folder inside the home folder, as a person would write it.
QString homeRelative(const QString& folder) {
    const QString home = QDir::homePath();
    if (folder == home) return QStringLiteral("~");
    // The slash keeps a sibling folder from matching: with the home /home/me, /home/me/Desktop
    // becomes ~/Desktop but /home/me2 stays as it is.
    if (folder.startsWith(home + "/")) return "~" + folder.mid(home.size());
    return folder;
}

} // namespace

// Looks for a name but creates no file. The first try is the plain stem; the number appears from 2
// on.
QString freeName(const QString& folder, const QString& stem, const QString& suffix) {
    for (int n = 1;; ++n) {
        const QString path = numbered(folder, stem, suffix, n);
        if (!QFileInfo::exists(path)) return path;
    }
}

QString writeNew(const QImage& image, const QString& folder, const QString& stem) {
    // Encoded once, before the loop, as each try differs only in the name.
    const QByteArray bytes = png(image);
    if (bytes.isEmpty()) return {};
    for (int n = 1; n < 10000; ++n) {
        const QString path = numbered(folder, stem, "png", n);
        // The name is claimed only by the finished file: a capture of the same second never
        // overwrites this one, and a full disk leaves no broken picture.
        bool taken = false;
        // Only a taken name leads to the next number. Another failure, such as a full disk, would
        // meet the next name too, so it ends the search.
        if (SaveFile::writeNew(path, bytes, nullptr, &taken)) return path;
        if (!taken) return {};
    }
    return {};
}

bool applyWatermark(const QString& path, const WatermarkFn& watermark) {
    // Works from the file as written and touches it only in the last line, once the marked picture
    // is fully encoded.
    const QImage original(path);
    if (original.isNull() || !watermark) return false;
    const std::optional<QImage> marked = watermark(original);
    if (!marked || marked->isNull()) return false;
    const QByteArray bytes = png(*marked);
    if (bytes.isEmpty()) return false;
    return SaveFile::write(path, bytes);
}

QString recordingFolder() {
    // An unset or different value means the Desktop. mkpath also succeeds when the folder is
    // already there.
    const bool downloads = Defaults::shared().stringOr("screenshots.saveTo", {}) == QLatin1String("Downloads");
    const QString folder = QStandardPaths::writableLocation(downloads ? QStandardPaths::DownloadLocation
                                                                      : QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    return folder;
}

void delivered(const QString& path, const QImage& image, bool annotate) {
    if (annotate) Markup::open(path);
    Shelf& shelf = Shelf::shared();
    if (shelf.available()) shelf.add({QUrl::fromLocalFile(path)});
    HUD hud = HUD::message("camera.viewfinder", shelf.available()
                                                    ? QStringLiteral("Screenshot on Shelf")
                                                    : "Screenshot saved in " + homeRelative(QFileInfo(path).path()));
    hud.image = image;
    // The message can be clicked through to the shelf only when the file was added to it.
    if (shelf.available()) hud.action = [] { NotchModel::shared().open(Tab::Shelf, false); };
    NotchModel::shared().flash(hud);
}

void screenshot() {
    NotchModel::shared().close();
    // The seconds are taken when the command is given, not when the area is chosen; the handler
    // gets a copy of the stem.
    const QString stem = "Screenshot " + QString::number(now().toSecsSinceEpoch());
    // The overlay deletes itself after it has answered. Its cancelled signal isn't connected here,
    // so Escape ends the screenshot without a message.
    auto* overlay = new CaptureOverlay(CaptureOverlay::Mode::Area, QCoreApplication::instance());
    QObject::connect(overlay, &CaptureOverlay::chosen, QCoreApplication::instance(),
                     [stem](const QRect&, const QImage& image) {
                         const Defaults& d = Defaults::shared();
                         const bool annotate = d.boolValue("screenshots.annotate");
                         // The watermark's settings are read here; the worker only draws. With
                         // markup the editor's copy and save carry it instead.
                         WatermarkFn watermark;
                         if (!annotate && d.boolValue("watermark.enabled")) watermark = Watermark::marker();
                         const QString folder = Support::dir("Shelf");
                         // Encoding and writing run on a pool thread to keep the interface
                         // responsive, with copies of what they need. An empty path in the result
                         // stands for a failed write. The application object as context brings the
                         // continuation back to the main thread, where the shelf and the message
                         // belong.
                         QtConcurrent::run([image, folder, stem, watermark] {
                             const QString path = writeNew(image, folder, stem);
                             if (path.isEmpty()) return std::pair<QString, QImage>();
                             // The marked picture is read back so the message shows what the file
                             // holds. If the watermark fails, the unmarked screenshot is still
                             // delivered.
                             if (watermark && applyWatermark(path, watermark)) return std::pair(path, QImage(path));
                             return std::pair(path, image);
                         }).then(QCoreApplication::instance(), [annotate](const std::pair<QString, QImage>& result) {
                             if (!result.first.isEmpty()) delivered(result.first, result.second, annotate);
                         });
                     });
    overlay->begin();
}

void record() {
    NotchModel::shared().close();
    ScreenRecorder& recorder = ScreenRecorder::shared();
    // The checks come before the overlay, so the user isn't asked to choose an area for a
    // recording that can't start.
    if (recorder.running()) {
        refuse(QStringLiteral("A screen recording is already running"));
        return;
    }
    if (!X11::available()) {
        refuse(QStringLiteral("Screen recording needs an X11 session"));
        return;
    }
    const QString folder = recordingFolder();
    if (folder.isEmpty()) {
        refuse(QStringLiteral("No folder to save the recording in"));
        return;
    }
    // Connected before the start, so that a failure right at the beginning is reported too.
    wireRecorder();
    const QString stem = "Screen Recording " + QString::number(now().toSecsSinceEpoch());
    auto* overlay = new CaptureOverlay(CaptureOverlay::Mode::Area, QCoreApplication::instance());
    QObject::connect(overlay, &CaptureOverlay::chosen, QCoreApplication::instance(),
                     [folder, stem](const QRect& area, const QImage&) {
                         ScreenRecorder& r = ScreenRecorder::shared();
                         // A second recording may have started while this one was being chosen.
                         if (r.running()) {
                             refuse(QStringLiteral("A screen recording is already running"));
                             return;
                         }
                         // The recorder works in X pixels, while the control below is placed in
                         // logical coordinates and so gets the area unconverted. If the start is
                         // refused, no stop button appears.
                         if (!r.start(toDevice(area), freeName(folder, stem, "mov"))) return;
                         control() = new RecordingControl(area);
                         control()->show();
                     });
    overlay->begin();
}

} // namespace Capture
