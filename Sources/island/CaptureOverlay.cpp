/*
 * Freezes the screens into images and lets the user pick an area, a window or a colour on them.
 * begin hides the program's own windows, waits for them to vanish, grabs the screens, brings the
 * windows back and puts one SelectionWindow on each screen. These turn mouse and key events into
 * choose, pick or cancel. m_done lets just the first answer through, which closes the windows,
 * emits one signal and schedules the overlay's deletion. Results are cut from the frozen images,
 * so what changes on the live screen meanwhile doesn't matter.
 */
#include "island/CaptureOverlay.h"

#include "platform/base/Clock.h"
#include "platform/x11/ClientWindows.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Device pixels of a screen's grab for a logical rectangle on it.
QRect toImage(const QRect& logical, const QRect& screen, double ratio) {
    // The grab starts at the screen's own corner, so the global position is made local first. The
    // origin is rounded down and the size up: at 1.5, on a screen starting at x 1920, an area at x
    // 1921 of width 3 gives x 1 and width 5.
    const QRect local = logical.translated(-screen.topLeft());
    return QRect(int(std::floor(local.x() * ratio)), int(std::floor(local.y() * ratio)),
                 int(std::ceil(local.width() * ratio)), int(std::ceil(local.height() * ratio)));
}

// Shows one screen's frozen image and follows the pointer on it. Positions are kept in this
// window's coordinates and mapped to global ones for the overlay, which knows all screens.
class SelectionWindow : public QWidget {
public:
    // Bypassing the window manager lets the window cover panels, but it also means the manager
    // won't give it the keyboard, which is why show() grabs it.
    SelectionWindow(CaptureOverlay& overlay, const CaptureOverlay::Frozen& frozen, CaptureOverlay::Mode mode)
        : QWidget(nullptr,
                  Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
          m_overlay(overlay), m_frozen(frozen), m_mode(mode) {
        setAttribute(Qt::WA_DeleteOnClose);
        // Without tracking, moves would arrive only while a button is held, and the highlight and
        // the colour swatch would not follow the pointer.
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::StrongFocus);
        if (frozen.screen) setScreen(frozen.screen);
        setGeometry(frozen.geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF all(rect());
        // The image has device pixels, so it's scaled into the window's logical rectangle.
        p.drawImage(all, m_frozen.image);
        const QRect sel = selection();
        if (m_mode == CaptureOverlay::Mode::Color) {
            const QColor c = m_overlay.colorAt(mapToGlobal(m_pointer));
            const QRectF swatch(m_pointer + QPointF(14, 14), QSizeF(28, 28));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(c);
            p.drawRoundedRect(swatch, 6, 6);
            return;
        }
        // Dim everything but what would be taken.
        QRegion dim(rect());
        if (!sel.isEmpty()) dim -= QRegion(sel);
        p.setClipRegion(dim);
        p.fillRect(all, Look::black(m_mode == CaptureOverlay::Mode::Region ? 0.3 : 0.35));
        p.setClipping(false);
        if (!sel.isEmpty()) {
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::NoBrush);
            // Moved in by half the pen's width, so the outline stays inside the chosen area.
            p.drawRect(QRectF(sel).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        m_press = e->position().toPoint();
        m_dragging = true;
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_pointer = e->position().toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release counts only if its press was seen by this window.
        if (e->button() != Qt::LeftButton || !m_dragging) return;
        m_dragging = false;
        const QPoint end = e->position().toPoint();
        if (m_mode == CaptureOverlay::Mode::Color) {
            m_overlay.pick(mapToGlobal(end));
            return;
        }
        if (m_mode == CaptureOverlay::Mode::Region) {
            const std::optional<QRect> r = CaptureOverlay::region(mapToGlobal(m_press), mapToGlobal(end));
            if (r)
                m_overlay.choose(*r);
            else
                m_overlay.cancel();
            return;
        }
        // A press and release closer together than the threshold count as a click and take the
        // window under the pointer, or the whole screen if there is none.
        if ((end - m_press).manhattanLength() < CaptureOverlay::kDragThreshold)
            m_overlay.choose(m_overlay.windowAt(mapToGlobal(end)));
        else
            m_overlay.choose(QRect(mapToGlobal(m_press), mapToGlobal(end)).normalized());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) m_overlay.cancel();
    }

private:
    // What a release now would take, in this window's coordinates.
    QRect selection() const {
        // The same threshold as on release, so a drag that is still too short goes on lighting the
        // window a click would take.
        if (m_dragging && (m_pointer - m_press).manhattanLength() >= CaptureOverlay::kDragThreshold)
            return QRect(m_press, m_pointer).normalized();
        // Only a drag chooses a region: nothing is lit while the pointer just moves.
        if (m_mode == CaptureOverlay::Mode::Region) return {};
        const QRect w = m_overlay.windowAt(mapToGlobal(m_pointer));
        return QRect(mapFromGlobal(w.topLeft()), w.size());
    }

    CaptureOverlay& m_overlay;
    CaptureOverlay::Frozen m_frozen;
    CaptureOverlay::Mode m_mode;
    QPoint m_press;
    // Starts outside the window, which keeps the colour swatch out of sight until the pointer
    // first moves.
    QPoint m_pointer{-100, -100};
    bool m_dragging = false;
};

} // namespace

CaptureOverlay::CaptureOverlay(Mode mode, QObject* parent) : QObject(parent), m_mode(mode) {}

CaptureOverlay::~CaptureOverlay() {
    // Answered before the grab: our windows come back all the same.
    restoreOwn();
    close();
}

QList<QWidget*> CaptureOverlay::windows() const {
    QList<QWidget*> out;
    for (const auto& w : m_windows)
        if (w) out << w;
    return out;
}

std::optional<QRect> CaptureOverlay::region(const QPoint& press, const QPoint& release) {
    // The size is the distance between the points, not the count of pixels from one to the other:
    // x 10 to x 19 is 9 wide, where QRect(press, release) would give 10.
    const QRect r(QPoint(std::min(press.x(), release.x()), std::min(press.y(), release.y())),
                  QSize(std::abs(press.x() - release.x()), std::abs(press.y() - release.y())));
    // Both sides must be larger than kMinRegion; a side of exactly that size is refused.
    if (r.width() <= kMinRegion || r.height() <= kMinRegion) return std::nullopt;
    return r;
}

void CaptureOverlay::pickRegion(std::function<void(std::optional<QRect>)> finish) {
    static QPointer<CaptureOverlay> current;
    // One region pick runs at a time. The earlier caller gets nullopt before the new overlay is
    // made; if the earlier one has already answered, cancel does nothing.
    if (current) current->cancel();
    auto* overlay = new CaptureOverlay(Mode::Region, QCoreApplication::instance());
    current = overlay;
    connect(overlay, &CaptureOverlay::chosen, overlay, [finish](const QRect& area, const QImage&) { finish(area); });
    connect(overlay, &CaptureOverlay::cancelled, overlay, [finish] { finish(std::nullopt); });
    overlay->begin();
}

void CaptureOverlay::begin() {
    m_hidden = ClientWindows::hideOwn();
    // Hidden windows take a moment to leave the screen, and a grab made at once could still
    // contain them.
    Clock::current().after(kSettleSeconds, this, [this] {
        // The overlay may have been cancelled during the wait; its windows must not appear then.
        if (m_done) return;
        // The order matters: restoring before the grab would put our windows into the picture, and
        // showing last puts the selection windows above the restored ones.
        freeze();
        restoreOwn();
        show();
    });
}

void CaptureOverlay::restoreOwn() {
    if (m_hidden) ClientWindows::restore(*m_hidden);
    // The reset makes a second call do nothing, so begin, cancel and the destructor can each call
    // this.
    m_hidden.reset();
}

void CaptureOverlay::freeze() {
    m_frozen.clear();
    for (QScreen* s : QGuiApplication::screens()) m_frozen << Frozen{s, s->geometry(), s->grabWindow(0).toImage()};
    // Window frames come in root pixels; with one scale for the desktop they divide down to logical.
    const double ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    m_others.clear();
    for (const QRect& r : ClientWindows::stacked())
        m_others << QRect(QPoint(int(r.x() / ratio), int(r.y() / ratio)),
                          QSize(int(r.width() / ratio), int(r.height() / ratio)));
}

void CaptureOverlay::show() {
    for (const Frozen& f : m_frozen) {
        auto* w = new SelectionWindow(*this, f, m_mode);
        m_windows << w;
        w->show();
        w->raise();
        w->activateWindow();
    }
    // Escape must reach us whatever window had the keyboard.
    if (!m_windows.isEmpty()) m_windows.first()->grabKeyboard();
}

const CaptureOverlay::Frozen* CaptureOverlay::frozenAt(const QPoint& global) const {
    for (const Frozen& f : m_frozen)
        if (f.geometry.contains(global)) return &f;
    return nullptr;
}

QRect CaptureOverlay::windowAt(const QPoint& global) const {
    const Frozen* f = frozenAt(global);
    if (!f) return {};
    // The first match wins, which relies on stacked() listing the topmost window first. A window
    // reaching past the screen is cut to the part on it.
    for (const QRect& r : m_others)
        if (r.contains(global)) return r.intersected(f->geometry);
    return f->geometry;
}

QImage CaptureOverlay::crop(const QRect& area) const {
    // The centre decides the screen, and the rest is cut off. With screens at x 0 and 1920, each
    // 1920 wide, an area from 1800 of width 400 has its centre at 1999, so 280 columns of the
    // second screen remain.
    const Frozen* f = frozenAt(area.center());
    if (!f || area.isEmpty()) return {};
    const QRect clipped = area.intersected(f->geometry);
    // The ratio is measured on the grab itself, so it fits whatever size the image came in.
    const double ratio = f->geometry.width() > 0 ? double(f->image.width()) / f->geometry.width() : 1;
    return f->image.copy(toImage(clipped, f->geometry, ratio));
}

QColor CaptureOverlay::colorAt(const QPoint& global) const {
    const Frozen* f = frozenAt(global);
    if (!f || f->image.isNull()) return {};
    const double ratio = f->geometry.width() > 0 ? double(f->image.width()) / f->geometry.width() : 1;
    const QPoint px = toImage(QRect(global, QSize(1, 1)), f->geometry, ratio).topLeft();
    // Clamped because rounding at the screen's edge could otherwise point past the last pixel.
    return f->image.pixelColor(std::clamp(px.x(), 0, f->image.width() - 1),
                               std::clamp(px.y(), 0, f->image.height() - 1));
}

void CaptureOverlay::choose(const QRect& area) {
    if (m_done) return;
    // Set before the signals, so a handler that calls cancel() in turn changes nothing.
    m_done = true;
    const QImage image = crop(area);
    close();
    // An empty area, or one whose centre is on no screen, has no image and counts as a cancel.
    if (image.isNull())
        emit cancelled();
    else
        emit chosen(area, image);
    // Deleted later because the selection window's mouse event that led here is still running.
    deleteLater();
}

void CaptureOverlay::pick(const QPoint& global) {
    if (m_done) return;
    m_done = true;
    const QColor c = colorAt(global);
    close();
    if (c.isValid())
        emit picked(c);
    else
        emit cancelled();
    deleteLater();
}

void CaptureOverlay::cancel() {
    if (m_done) return;
    m_done = true;
    // Needed when the cancel comes during the wait, while our own windows are still hidden.
    restoreOwn();
    close();
    emit cancelled();
    deleteLater();
}

void CaptureOverlay::close() {
    for (const auto& w : m_windows)
        if (w) {
            // The keyboard is given back before closing, so that other programs receive keys
            // again.
            w->releaseKeyboard();
            w->close();
        }
    // With the list empty, the destructor's later call finds nothing left to close.
    m_windows.clear();
}
