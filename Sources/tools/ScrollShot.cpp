/*
 * Builds one tall picture of a screen region by scrolling it step by step. run() starts a Session
 * that captures a frame, turns the wheel, waits and captures again; offset() measures how far the
 * content moved, and only newly revealed rows are added as a strip. When the session ends, for
 * whatever reason, deliverStrips() stacks, marks and saves the strips on a worker and reports on
 * the main thread. The hooks must be set before start() can do anything.
 */
#include "tools/ScrollShot.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "core/PermissionKind.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/x11/SyntheticKeys.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QtConcurrent>

#include <cmath>

#include <cstdlib>
#include <limits>

namespace ScrollShot {

namespace {

// Matching works on copies squeezed to this many columns.
constexpr int kColumns = 64;
constexpr int kMinRows = 41;
// Above this mean difference per pixel the frames are taken not to match.
constexpr int kMaxMeanDifference = 12;

// Only the width is squeezed. The height stays, so a row found in the copy is a row of the frame.
QImage grey(const QImage& frame) {
    return frame.scaled(kColumns, frame.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

// Takes a band of rows one third down in next and looks for its best match in previous; the result
// is how many rows the content moved up, negative when it moved down. With 300 rows the band is 25
// high at row 100; found at row 250 it gives 150, and answers run from -100 to 175. 0 means no
// movement or no match.
int offset(const QImage& previous, const QImage& next) {
    const int h = std::min(previous.height(), next.height());
    if (h < kMinRows || previous.width() < 1 || next.width() < 1) return 0;
    const QImage a = grey(previous), b = grey(next);
    if (a.isNull() || b.isNull()) return 0;
    // The two cases meet at 96 rows, where h / 12 is 8 as well.
    const int band = h < 96 ? 8 : h / 12;
    const int anchor = h / 3;
    qint64 best = std::numeric_limits<qint64>::max();
    int bestRow = 0;
    for (int i = 0; i + band <= h; ++i) {
        qint64 sum = 0;
        // A candidate is dropped once its sum reaches the best so far, since it can no longer win.
        for (int j = 0; j < band && sum < best; ++j) {
            const uchar* ra = a.constScanLine(i + j);
            const uchar* rb = b.constScanLine(anchor + j);
            for (int x = 0; x < kColumns; ++x) sum += std::abs(int(ra[x]) - int(rb[x]));
        }
        // Equal sums keep the earlier row.
        if (sum < best) {
            best = sum;
            bestRow = i;
        }
    }
    // For a band of 25 rows the limit is 25 * 64 * 12 = 19200; a best match above it counts as
    // none.
    if (best > qint64(band) * kColumns * kMaxMeanDifference) return 0;
    return bestRow - anchor;
}

std::optional<QImage> stack(const QList<QImage>& strips) {
    if (strips.isEmpty()) return std::nullopt;
    // The first strip sets the width: wider ones are cut at the right, narrower ones leave
    // transparent pixels.
    const int width = strips.first().width();
    // Summed in 64 bits, so a total beyond int is caught by the check before the cast.
    qint64 height = 0;
    for (const QImage& s : strips) height += s.height();
    if (width < 1 || height < 1 || height > std::numeric_limits<int>::max()) return std::nullopt;
    QImage out(width, int(height), QImage::Format_ARGB32_Premultiplied);
    // A picture too large to allocate comes back null.
    if (out.isNull()) return std::nullopt;
    out.fill(Qt::transparent);
    QPainter p(&out);
    int y = 0;
    for (const QImage& s : strips) {
        p.drawImage(0, y, s);
        y += s.height();
    }
    p.end();
    return out;
}

// --- the tool ---

namespace {

// One set for the whole process, made on first use.
Hooks& hooks() {
    static Hooks h;
    return h;
}

QColor orange() { return NamedColors::color(NamedColor::Orange); }

// The region's pixels now, from the screen it lies on.
std::optional<QImage> grab(const QRect& area) {
    // The screen is picked by the region's centre; parts of the region on other screens are cut
    // off below.
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen) return std::nullopt;
    const QImage shot = screen->grabWindow(0).toImage();
    const QRect geometry = screen->geometry();
    if (shot.isNull() || geometry.width() < 1) return std::nullopt;
    // Screen pixels per logical pixel: a shot 2880 wide of a screen 1440 wide gives 2.
    const double ratio = double(shot.width()) / geometry.width();
    const QRect local = area.intersected(geometry).translated(-geometry.topLeft());
    // At a ratio of 1.25, x = 3 becomes 3.75 and rounds down to 3, while a width of 5 becomes 6.25
    // and rounds up to 7. The same region gives the same size each time, so frames can be
    // compared.
    const QRect px(int(std::floor(local.x() * ratio)), int(std::floor(local.y() * ratio)),
                   int(std::ceil(local.width() * ratio)), int(std::ceil(local.height() * ratio)));
    const QImage out = shot.copy(px);
    if (out.isNull()) return std::nullopt;
    return out;
}

void saveFailed() {
    NotchModel::shared().flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                                            QStringLiteral("Couldn't save the scrolling screenshot"), orange()),
                               4);
}

void deliverStrips(const QList<QImage>& strips) {
    NotchModel& island = NotchModel::shared();
    // The list is empty only when the session's very first capture failed; later failures still
    // leave strips to save.
    if (strips.isEmpty()) {
        HUD hud = HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                               QStringLiteral("Couldn't capture — allow Screen Recording"), orange());
        hud.action = [] { PermissionKinds::openSettings(PermissionKind::screenRecording); };
        island.flash(hud, 4);
        return;
    }
    const QString folder = Support::dir(QStringLiteral("Shelf"));
    const qint64 seconds = now().toSecsSinceEpoch();
    // The watermark's settings are read here, on the main thread; the worker only draws.
    std::function<std::optional<QImage>(const QImage&)> marker;
    if (Defaults::shared().boolValue("watermark.enabled") && hooks().watermark) marker = hooks().watermark();
    // An empty path stands for failure at any step of the worker and leads to saveFailed().
    struct Result {
        QString path;
        QImage image;
    };
    // Stacking and encoding a tall picture take a while: off the main thread.
    QtConcurrent::run([strips, folder, seconds, marker]() -> Result {
        const std::optional<QImage> tall = stack(strips);
        if (!tall) return {};
        QImage written = *tall;
        // A watermark that cannot be drawn leaves the picture without it.
        if (marker)
            if (const std::optional<QImage> marked = marker(*tall); marked && !marked->isNull()) written = *marked;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!written.save(&buffer, "PNG") || bytes.isEmpty()) return {};
        const QString path = resultPath(folder, seconds);
        // With an empty folder the path would lie directly under the root directory, so nothing is
        // written then.
        if (folder.isEmpty() || !SaveFile::writePrivate(path, bytes)) return {};
        // The message shows the picture without the watermark; the file holds the marked one.
        return {path, *tall};
    }).then(QCoreApplication::instance(), [](const Result& result) {
        if (result.path.isEmpty()) {
            saveFailed();
            return;
        }
        if (hooks().addToShelf) hooks().addToShelf(result.path);
        HUD hud =
            HUD::message(QStringLiteral("arrow.up.and.down.square"), QStringLiteral("Scrolling screenshot on Shelf"));
        hud.image = result.image;
        hud.action = [] { NotchModel::shared().open(Tab::Shelf, false); };
        NotchModel::shared().flash(hud, 4);
    });
}

} // namespace

void setHooks(Hooks h) { hooks() = std::move(h); }

void deliver(const QList<QImage>& strips) { deliverStrips(strips); }

void run(const QRect& area) {
    NotchModel::shared().flash(
        HUD::message(QStringLiteral("arrow.up.and.down.square"), QStringLiteral("Scrolling… hands off the mouse")), 30);
    // Wheel clicks go to the window under the pointer, so it has to rest inside the region.
    QCursor::setPos(area.center());
    auto* session = new Session([area] { return grab(area); }, [](int clicks) { SyntheticKeys::scroll(clicks); },
                                QCoreApplication::instance());
    // Connected before start(), which emits finished at once when the first capture fails.
    QObject::connect(session, &Session::finished, session, [session](const QList<QImage>& strips) {
        // Not deleted directly, because the signal comes from the session's own method, which is
        // still running.
        session->deleteLater();
        deliverStrips(strips);
    });
    session->start();
}

bool built() { return bool(hooks().pick); }

void start() {
    // The application hands the capture hooks over at launch; before that nothing can be captured.
    if (!built()) {
        qWarning("scrolling screenshot: no capture hooks installed");
        return;
    }
    NotchModel::shared().close();
    hooks().pick([](std::optional<QRect> area) {
        if (area) run(*area);
    });
}

// The shift measured on the first step sets the clicks for the later ones. With a step of half a
// frame, 600 rows and a shift of 50 give 300 / 50 = 6 clicks; a shift of 400 gives 0.75, rounded
// down to 0 and raised to 1. The sign is dropped, as the direction is kept apart.
int clicksPerStep(int height, int shift) {
    if (shift == 0) return 1;
    // The matcher finds at most h - h/12 - h/3 rows (0.58 h) of forward shift: half a frame stays
    // inside that with room for a wheel that goes a little further than it did on the first click.
    return std::max(1, int(std::floor(kStepFraction * height / std::abs(shift))));
}

Session::Session(Capture capture, Scroll scroll, QObject* parent)
    : QObject(parent), m_capture(std::move(capture)), m_scroll(std::move(scroll)) {}

void Session::start() {
    m_running = true;
    const std::optional<QImage> first = m_capture();
    if (!first || first->isNull()) {
        finish();
        return;
    }
    // The first frame is kept whole; later strips hold only rows it did not show.
    m_strips = {*first};
    m_previous = *first;
    m_scroll(m_direction * m_clicks);
    Clock::current().after(kStepSeconds, this, [this] { step(); });
}

void Session::step() {
    const std::optional<QImage> next = m_capture();
    // A failed capture midway ends the session but still delivers what was gathered.
    if (!next || next->isNull()) {
        finish();
        return;
    }
    const int shift = offset(m_previous, *next);
    const bool first = m_steps == 0;
    // Only the first step may turn the direction; a negative shift later on ends the session.
    if (first && shift < 0) {
        // The wheel moved the content the other way: start again from here, scrolling back.
        m_strips = {*next};
        m_direction = -m_direction;
    } else if (shift < 1) {
        // A shift of 0 means the content stood still, as at the end of a page, or could not be
        // matched.
        finish();
        return;
    } else {
        // The new rows are the lowest ones: with 600 rows and a shift of 280, rows 320 to 599 are
        // copied.
        const QImage strip = next->copy(0, next->height() - shift, next->width(), shift);
        if (strip.isNull()) {
            finish();
            return;
        }
        m_strips << strip;
    }
    if (first) m_clicks = clicksPerStep(next->height(), shift);
    // Each frame is compared with the one just before it, so the shift stays within what offset()
    // can find.
    m_previous = *next;
    // Bounds the session on content that never ends; the step that turned the direction counts
    // too.
    if (++m_steps >= kMaxSteps) {
        finish();
        return;
    }
    m_scroll(m_direction * m_clicks);
    Clock::current().after(kStepSeconds, this, [this] { step(); });
}

void Session::finish() {
    // Cleared before the signal, so a receiver already finds the session stopped.
    m_running = false;
    emit finished(m_strips);
}

// Tries names until one is free: for second 100, "Scrolling Screenshot 100.png", then "Scrolling
// Screenshot 100 2.png", so a second picture in the same second gets its own name.
QString resultPath(const QString& folder, qint64 seconds) {
    const QString stem = QStringLiteral("Scrolling Screenshot ") + QString::number(seconds);
    for (int n = 1;; ++n) {
        const QString path = folder + "/" + stem + (n > 1 ? " " + QString::number(n) : QString()) + ".png";
        if (!QFileInfo::exists(path)) return path;
    }
}

} // namespace ScrollShot
