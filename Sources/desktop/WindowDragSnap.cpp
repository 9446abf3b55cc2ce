/*
 * Snaps a window to a half, a quarter or the whole of a screen when it is dragged to the top
 * middle of the island's screen. The press picks the window and notes its corner, the drag shows
 * the zones once that corner has moved, and the release places the window in the hovered zone. The
 * functions in SnapZones are plain geometry without state; the active flag and the hovered zone
 * announce their changes by signals, and the overlay follows the active one.
 */
#include "desktop/WindowDragSnap.h"

#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "core/NotchModel.h"
#include "platform/base/PermissionProbe.h"
#include "platform/files/Defaults.h"
#include "platform/x11/PointerMonitor.h"
#include "platform/x11/WindowControl.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace SnapZones {

namespace {
struct Entry {
    SnapZone zone;
    const char* text;
    const char* symbol;
};
// The order matters twice: entry() uses the enum's value as an index, and hovered() uses the strip
// number from left to right. A zone out of place would get another's text or target.
constexpr Entry kZones[] = {
    {SnapZone::Left, "Left", "rectangle.lefthalf.filled"},
    {SnapZone::TopLeft, "Top Left", "rectangle.inset.topleft.filled"},
    {SnapZone::Full, "Full", "rectangle.fill"},
    {SnapZone::TopRight, "Top Right", "rectangle.inset.topright.filled"},
    {SnapZone::Right, "Right", "rectangle.righthalf.filled"},
};
const Entry& entry(SnapZone zone) { return kZones[int(zone)]; }
} // namespace

QList<SnapZone> all() {
    QList<SnapZone> out;
    for (const Entry& e : kZones) out << e.zone;
    return out;
}

QString text(SnapZone zone) { return QString::fromLatin1(entry(zone).text); }
QString symbol(SnapZone zone) { return QString::fromLatin1(entry(zone).symbol); }

std::optional<SnapZone> fromText(const QString& text) {
    for (const Entry& e : kZones)
        if (text == QLatin1String(e.text)) return e.zone;
    return std::nullopt;
}

bool inBand(QPointF p, const QRectF& screen) {
    const double centre = screen.center().x();
    // On a screen 1920 wide starting at 0 this is x between 620 and 1300 and y below 90. A point
    // above the screen's top edge counts as inside.
    return std::abs(p.x() - centre) < 340 && p.y() < screen.top() + 90;
}

std::optional<SnapZone> hovered(QPointF p, const QRectF& screen) {
    // Five strips of 120 across the middle 600. With the centre at 960, x = 700 gives 0.33 and so
    // Left, and x = 960 gives 2.5 and so Full. Rounding down matters left of the strips: 650 gives
    // -1 and no zone, where a plain cast would give 0. The band is 40 wider on each side, so it
    // has room without a zone.
    const double i = std::floor((p.x() - (screen.center().x() - 300)) / 600 * 5);
    if (i < 0 || i > 4) return std::nullopt;
    return kZones[int(i)].zone;
}

QRect frame(SnapZone zone, const QRect& v) {
    const int x0 = v.x(), y0 = v.y(), w = v.width(), h = v.height();
    switch (zone) {
    case SnapZone::Left: return QRect(x0, y0, w / 2, h);
    case SnapZone::TopLeft: return QRect(x0, y0, w / 2, h / 2);
    case SnapZone::Full: return QRect(x0, y0, w, h);
    // The right side takes what the left leaves, so an odd width has no gap: 1001 splits into 500
    // and 501.
    case SnapZone::TopRight: return QRect(x0 + w / 2, y0, w - w / 2, h / 2);
    case SnapZone::Right: return QRect(x0 + w / 2, y0, w - w / 2, h);
    }
    return v;
}

} // namespace SnapZones

WindowDragSnap& WindowDragSnap::shared() {
    static WindowDragSnap* instance = new WindowDragSnap;
    return *instance;
}

WindowDragSnap::WindowDragSnap() {
    islandScreen = [] { return NotchModel::shared().screen(); };
}

WindowDragSnap::~WindowDragSnap() = default;

void WindowDragSnap::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged(active);
}

void WindowDragSnap::setHovered(std::optional<SnapZone> zone) {
    if (m_hovered == zone) return;
    m_hovered = zone;
    emit hoveredChanged();
}

void WindowDragSnap::start() {
    if (m_monitor) return;
    m_monitor = std::make_unique<PointerMonitor>();
    connect(m_monitor.get(), &PointerMonitor::pressed, this, [this](Qt::MouseButton b, QPointF p) {
        if (b == Qt::LeftButton) mouseDown(p);
    });
    connect(m_monitor.get(), &PointerMonitor::leftDragged, this, &WindowDragSnap::dragged);
    connect(m_monitor.get(), &PointerMonitor::leftReleased, this, &WindowDragSnap::mouseUp);
    m_monitor->start();
}

void WindowDragSnap::mouseDown(QPointF p) {
    // Cleared before the checks, so that after an early return the drag and the release find no
    // window from an earlier press.
    m_window.reset();
    m_startPosition.reset();
    if (!Defaults::shared().boolValue("windowSnap.enabled")) return;
    if (!PermissionProbe::inputControlAvailable()) return;
    // The window the press is on: the window manager focuses a clicked window only after the
    // press, so the active one may still be the one before.
    std::optional<uint32_t> window = WindowControl::at(p.toPoint());
    if (!window) window = WindowControl::active();
    if (!window) return;
    m_window = window;
    // Without a known frame the start stays empty, and the drags that follow are ignored.
    if (const std::optional<QRect> f = WindowControl::frame(*window)) m_startPosition = f->topLeft();
}

void WindowDragSnap::dragged(QPointF p) {
    if (!m_window || !m_startPosition) return;
    const QRectF screen = islandScreen();
    const bool band = SnapZones::inBand(p, screen);
    if (band && !m_active) {
        // A drag that has not moved the window (a text selection) never shows the zones.
        const std::optional<QRect> now = WindowControl::frame(*m_window);
        // Only the corner is compared, so a resize by the right or bottom edge does not show the
        // zones either.
        if (!now || now->topLeft() == *m_startPosition) return;
        Motion::animate([this] { setActive(true); });
    } else if (!band && m_active) {
        Motion::animate([this] {
            setActive(false);
            setHovered(std::nullopt);
        });
    }
    if (m_active) setHovered(SnapZones::hovered(p, screen));
}

void WindowDragSnap::mouseUp(QPointF p) {
    // A release in the band but beside the zones has no hovered zone and moves nothing.
    if (m_active && m_hovered && m_window) {
        // The target is the screen under the pointer, with the primary one for a point on no
        // screen.
        QScreen* screen = QGuiApplication::screenAt(p.toPoint());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect target = SnapZones::frame(*m_hovered, WindowControl::visibleFrame(screen->geometry()));
            // Copied for the timer, since the member is cleared before it fires.
            const uint32_t window = *m_window;
            QTimer::singleShot(moveDelayMs, this, [window, target] { WindowControl::moveResize(window, target); });
        }
    }
    // Runs after a plain click too; the setters emit nothing when the value stays the same.
    Motion::animate([this] {
        setActive(false);
        setHovered(std::nullopt);
    });
    m_window.reset();
}

IslandOverlay WindowDragSnap::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        // No size means no overlay while inactive. When active, a notch height of 32 gives 652 by
        // 124, which holds the 600 of the strips with 26 to spare on each side.
        if (!shared().active()) return std::nullopt;
        return QSizeF(652, notchHeight + 92);
    };
    overlay.largest = [](double notchHeight) { return QSizeF(652, notchHeight + 92); };
    overlay.watch = watchShared<WindowDragSnap>(&WindowDragSnap::activeChanged);
    return overlay;
}
