/*
 * Turns the pointer settings into running state and the pointer's events into drawing on the
 * overlays. sync compares the settings with what is running, then starts or drops the monitor,
 * overlays, key listener, halo and idle timer. The monitor's signals go through press, release and
 * move; here finds the overlay and local point for a global position, and the overlay does the
 * painting. m_last carries the latest position to effects that start without a new event.
 * m_overlays and m_overlayFrames share one index and must change together.
 */
#include "desktop/PointerFX.h"

#include "desktop/PointerOverlay.h"
#include "desktop/TextActions.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Compositing.h"
#include "platform/x11/CursorVisibility.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/KeyMonitor.h"
#include "platform/x11/PointerMonitor.h"
#include "platform/x11/PrimarySelection.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

#include <cmath>
#include <numbers>

namespace {
constexpr double kTrailGap = 0.012; // seconds between trail elements at most once
double monotonicSeconds() { return double(Clock::current().monotonicNsecs()) / 1e9; }
} // namespace

PointerFX& PointerFX::shared() {
    static PointerFX* instance = new PointerFX;
    return *instance;
}

PointerFX::PointerFX() {
    m_cursorControl = [](bool hidden) { hidden ? CursorVisibility::hide() : CursorVisibility::show(); };
    // Rest is polled twice a second, so a 3-second delay hides the pointer at the first tick at or
    // past 3 seconds.
    m_idleTimer.setInterval(500);
    connect(&m_idleTimer, &QTimer::timeout, this, &PointerFX::checkIdle);
    // A compositor that comes or goes decides whether overlays can exist at all.
    connect(&Compositing::shared(), &Compositing::activeChanged, this, [this] {
        if (!m_monitor) return;
        // sync builds overlays only when the list is empty, so the old ones must go first. m_spot
        // survives this, which lets buildOverlays dim the new ones again.
        dropOverlays();
        sync();
    });
    // The instance made by shared is not deleted, so its destructor cannot be relied on to bring a
    // hidden pointer back; the quit signal does that.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &PointerFX::showCursor);
}

PointerFX::~PointerFX() {
    showCursor();
    dropOverlays();
}

void PointerFX::install(Hooks hooks) { m_hooks = std::move(hooks); }

// --- rules ---

PointerFX::Wants PointerFX::read() {
    const Defaults& d = Defaults::shared();
    Wants w;
    w.enabled = d.boolValue("pointer.enabled");
    w.ripples = d.boolValue("pointer.ripples");
    w.halo = d.boolValue("pointer.halo");
    w.spotlight = d.boolValue("pointer.spotlight");
    w.textActions = TextActions::enabled();
    w.trail = trail(w.enabled, d.string("pointer.trail"));
    return w;
}

bool PointerFX::needsOverlays(const Wants& w) {
    // w.trail needs no test of w.enabled, since trail already yields "Off" while the effects are
    // off.
    return (w.enabled && (w.ripples || w.halo || w.spotlight)) || w.trail != "Off" || w.textActions;
}

QString PointerFX::trail(bool enabled, const std::optional<QString>& chosen) {
    if (!enabled || !chosen) return "Off";
    return *chosen;
}

QColor PointerFX::color(const std::optional<QString>& theme) {
    const QString t = theme.value_or(QString());
    if (t == "Snow") return Qt::white;
    if (t == "Amber") return Look::named(NamedColor::Orange);
    if (t == "Frost") return Look::named(NamedColor::Cyan);
    if (t == "Neon") return Look::named(NamedColor::Green);
    if (t == "Candy") return Look::named(NamedColor::Pink);
    if (t == "Aurora") return Look::named(NamedColor::Teal);
    if (t == "Sunset") return QColor::fromRgbF(1.0f, 0.45f, 0.35f);
    if (t == "Retro") return Look::named(NamedColor::Yellow);
    return Look::accent();
}

double PointerFX::idleDelay(const QString& hideIdle) {
    if (hideIdle == "3 Seconds") return 3;
    if (hideIdle == "5 Seconds") return 5;
    return 10;
}

bool PointerFX::spotKeys(quint32 flags) {
    const quint32 held = flags & (KeyCodes::Shift | KeyCodes::Control | KeyCodes::Option | KeyCodes::Command);
    return held == (KeyCodes::Control | KeyCodes::Option);
}

QPolygonF PointerFX::star(double r) {
    QPolygonF p;
    for (int i = 0; i < 8; ++i) {
        const double radius = i % 2 == 0 ? 2 * r : 0.6 * r;
        const double a = i * std::numbers::pi / 4;
        p << QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    p << p.first();
    return p;
}

// --- life ---

QList<QWindow*> PointerFX::overlays() const {
    QList<QWindow*> out;
    for (PointerOverlay* o : m_overlays) out << o;
    return out;
}

QList<PointerOverlay*> PointerFX::overlayItems() const { return m_overlays; }

void PointerFX::sync() {
    const Wants w = read();
    const Defaults& d = Defaults::shared();
    const QString hideIdle = d.stringOr("pointer.hideIdle", "Off");
    const bool idle = w.enabled && !hideIdle.isEmpty() && hideIdle != "Off";

    const bool needed = needsOverlays(w);
    // Resting is measured by the pointer's raw motion, so the monitor also runs for idle hiding.
    const bool listen = needed || idle;
    // The monitor comes first because startMonitor sets m_last, and the halo and spotlight are
    // placed there before any motion arrives.
    if (listen && !m_monitor) startMonitor();
    if (needed && m_overlays.isEmpty()) buildOverlays();
    if (!needed && !m_overlays.isEmpty()) {
        dropOverlays();
        m_spot = false;
    }
    if (!listen && m_monitor) tearDown();
    // The spotlight follows the modifier keys through the session's one key listener.
    listenToKeys(needed && w.enabled && w.spotlight);

    // The halo keeps the colour it was made with until it is made again.
    if (w.enabled && w.halo) {
        // An empty m_haloOn can also mean that the overlays were rebuilt, as dropOverlays clears
        // it. The halo starts on the first overlay, perhaps outside its bounds, and moved hands it
        // on. With screens starting at x 0 and 1920 and the pointer at 2500, it is set at 2500 on
        // the first, then at 580 on the second.
        if (!m_haloOn && !m_overlays.isEmpty()) {
            m_overlays.first()->setHalo(m_last - m_overlayFrames.first().topLeft(), color(d.string("pointer.theme")));
            m_haloOn = m_overlays.first();
            moved(m_last);
        }
    } else if (m_haloOn) {
        m_haloOn->removeHalo();
        m_haloOn = nullptr;
    }

    if (idle) {
        // The rest clock restarts only together with the timer. Without that, an old
        // m_lastMotionNs would count as a long rest and hide the pointer at the first tick; a
        // reset on each sync would keep postponing the hiding.
        if (!m_idleTimer.isActive()) {
            m_lastMotionNs = Clock::current().monotonicNsecs();
            m_idleTimer.start();
        }
    } else {
        m_idleTimer.stop();
        showCursor();
    }
}

void PointerFX::startMonitor() {
    PrimarySelection::shared().start();
    m_monitor = std::make_unique<PointerMonitor>();
    PointerMonitor* m = m_monitor.get();
    // Ripples and the halo's squeeze follow the left and right buttons only.
    const auto leftOrRight = [](Qt::MouseButton b) { return b == Qt::LeftButton || b == Qt::RightButton; };
    connect(m, &PointerMonitor::pressed, this, [this, leftOrRight](Qt::MouseButton b, QPointF at) {
        if (leftOrRight(b)) press(b, at);
    });
    connect(m, &PointerMonitor::released, this, [this, leftOrRight](Qt::MouseButton b, QPointF at) {
        if (leftOrRight(b)) release(b, at);
    });
    connect(m, &PointerMonitor::moved, this, [this](QPointF at) { move(at); });
    connect(m, &PointerMonitor::leftDragged, this, [](QPointF) { TextActions::setDragging(); });
    connect(m, &PointerMonitor::leftUp, this, [](QPointF at, int clicks) { TextActions::mouseUp(clicks, at); });
    // The signals are connected before the start so that early events are not missed. The location
    // read afterwards serves until the first motion.
    m->start();
    m_last = m->pointerLocation();
}

void PointerFX::listenToKeys(bool on) {
    if (on == bool(m_keys)) return;
    if (!on) {
        // The key monitor is shared and may outlive this use, so releasing m_keys alone need not
        // end the connection; deleting its context object does. No key release can arrive after
        // that, so the spotlight is switched off here.
        delete m_keyContext;
        m_keyContext = nullptr;
        m_keys.reset();
        spot(false);
        return;
    }
    m_keys = KeyMonitor::shared();
    if (!m_keys) return;
    m_keyContext = new QObject(this);
    connect(m_keys.get(), &KeyMonitor::modifiersChanged, m_keyContext,
            [this](quint32 f, quint32) { modifiersChanged(f); });
}

void PointerFX::buildOverlays() {
    QList<QRect> frames;
    if (m_frames) {
        frames = *m_frames;
    } else {
        // Without a compositor a translucent window paints its screen black: no overlay then.
        if (!Compositing::shared().active()) return;
        for (QScreen* s : QGuiApplication::screens()) frames << s->geometry();
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < frames.size(); ++i) {
        PointerOverlay* o =
            m_frames || i >= screens.size() ? new PointerOverlay(frames[i].size()) : new PointerOverlay(screens[i]);
        if (!m_frames) o->show();
        m_overlays << o;
        m_overlayFrames << frames[i];
    }
    if (m_spot) {
        // spot returns early while m_spot is true, so the flag is cleared first to get the new
        // overlays dimmed.
        m_spot = false;
        spot(true);
    }
}

void PointerFX::dropOverlays() {
    for (PointerOverlay* o : std::as_const(m_overlays)) {
        o->hide();
        // deleteLater keeps the window alive until control is back in the event loop, so a call
        // still running in it can finish.
        o->deleteLater();
    }
    m_overlays.clear();
    m_overlayFrames.clear();
    m_haloOn = nullptr;
}

void PointerFX::tearDown() {
    // Goes first so that its spot(false) still reaches the existing overlays.
    listenToKeys(false);
    m_monitor.reset();
    dropOverlays();
    m_spot = false;
    TextActions::dismiss();
}

// --- events ---

std::optional<std::pair<PointerOverlay*, QPointF>> PointerFX::here(QPointF at) const {
    if (m_overlays.isEmpty()) return std::nullopt;
    // Index 0 remains when no frame contains the point. QRectF counts its edges as inside, so
    // between frames 0 to 1920 and 1920 to 3840 a point at x 1920 goes to whichever comes first in
    // the list.
    int index = 0;
    for (int i = 0; i < m_overlayFrames.size(); ++i)
        if (QRectF(m_overlayFrames[i]).contains(at)) {
            index = i;
            break;
        }
    return std::make_pair(m_overlays[index], at - m_overlayFrames[index].topLeft());
}

void PointerFX::press(Qt::MouseButton button, QPointF at) {
    const Defaults& d = Defaults::shared();
    if (d.boolValue("pointer.enabled") && d.boolValue("pointer.ripples")) ripple(button == Qt::RightButton, at);
    if (m_haloOn) m_haloOn->squeezeHalo(0.75);
    TextActions::mouseDown(at);
    showCursor();
}

void PointerFX::release(Qt::MouseButton, QPointF) {
    if (m_haloOn) m_haloOn->squeezeHalo(1);
    showCursor();
}

void PointerFX::move(QPointF at, bool leftDrag) {
    m_lastMotionNs = Clock::current().monotonicNsecs();
    if (leftDrag) TextActions::setDragging();
    moved(at);
    if (trail(Defaults::shared().boolValue("pointer.enabled"), Defaults::shared().string("pointer.trail")) != "Off")
        dot(at);
    showCursor();
}

void PointerFX::modifiersChanged(quint32 flags) {
    const Defaults& d = Defaults::shared();
    spot(d.boolValue("pointer.enabled") && d.boolValue("pointer.spotlight") && spotKeys(flags));
    showCursor();
}

void PointerFX::moved(QPointF at) {
    // Stored before the overlay check, so the position stays current while there are no overlays
    // and new ones start in the right place.
    m_last = at;
    const auto h = here(at);
    if (!h) return;
    if (m_haloOn && m_haloOn != h->first) {
        // The halo follows the pointer onto the other screen's overlay, keeping its colour.
        PointerOverlay* old = m_haloOn;
        const QColor c = color(Defaults::shared().string("pointer.theme"));
        old->removeHalo();
        h->first->setHalo(h->second, c);
        m_haloOn = h->first;
    } else if (m_haloOn) {
        m_haloOn->moveHalo(h->second);
    }
    if (m_spot)
        for (PointerOverlay* o : std::as_const(m_overlays))
            o->setHole(o == h->first ? std::optional<QPointF>(h->second) : std::nullopt);
}

void PointerFX::spot(bool on) {
    if (!on) {
        for (PointerOverlay* o : std::as_const(m_overlays)) o->setDimmed(false);
        m_spot = false;
        return;
    }
    if (m_spot) return;
    // Set before the call to moved, which cuts the hole only while m_spot is true.
    m_spot = true;
    for (PointerOverlay* o : std::as_const(m_overlays)) o->setDimmed(true);
    moved(m_last);
}

void PointerFX::ripple(bool twice, QPointF at) {
    const auto h = here(at);
    if (!h) return;
    const QColor c = color(Defaults::shared().string("pointer.theme"));
    for (int i = 0; i < (twice ? 2 : 1); ++i) h->first->addRipple(h->second, c, i * 0.12);
}

void PointerFX::dot(QPointF at) {
    const double now = monotonicSeconds();
    // After an element at 5.000 seconds, a move at 5.010 is skipped and one at 5.013 is drawn.
    // m_lastDot changes only when an element is added, so skipped moves do not push the next one
    // back.
    if (!(now - m_lastDot > kTrailGap)) return;
    // X11 has no desktop-wide reduce-motion setting: only Low Power Mode pauses the trail.
    if (m_hooks.lowPower && m_hooks.lowPower()) return;
    const auto h = here(at);
    if (!h) return;
    m_lastDot = now;
    const Defaults& d = Defaults::shared();
    const QString kind = trail(d.boolValue("pointer.enabled"), d.string("pointer.trail"));
    // Steps of 0.01 take the hue round the colour circle in about a hundred elements.
    m_hue = std::fmod(m_hue + 0.01, 1.0);
    const QColor c = kind == "Rainbow" ? QColor::fromHsvF(float(m_hue), 0.8f, 1.0f) : color(d.string("pointer.theme"));
    QRandomGenerator* random = QRandomGenerator::global();
    if (kind == "Sparkles") {
        const double r = 2 + random->generateDouble() * 2;
        const QPointF jitter(random->generateDouble() * 20 - 10, random->generateDouble() * 20 - 10);
        h->first->addDot(h->second + jitter, c, PointerOverlay::Dot::Star, r, 0.6);
    } else {
        h->first->addDot(h->second, c, PointerOverlay::Dot::Disc, 5, 0.35);
    }
}

// --- the resting pointer ---

void PointerFX::checkIdle() {
    const double delay = idleDelay(Defaults::shared().stringOr("pointer.hideIdle", "Off"));
    const double idle = double(Clock::current().monotonicNsecs() - m_lastMotionNs) / 1e9;
    // Acts only on a change of state, so ticks during a long rest do nothing. The second branch
    // also covers a delay raised while hidden: after 4 seconds of rest, going from 3 to 5 shows
    // the pointer again.
    if (idle >= delay && !m_cursorHidden)
        setCursorHidden(true);
    else if (idle < delay && m_cursorHidden)
        setCursorHidden(false);
}

void PointerFX::showCursor() {
    // The check means a show is sent only after a hide, however many events call this.
    if (m_cursorHidden) setCursorHidden(false);
}

void PointerFX::setCursorHidden(bool hidden) {
    m_cursorHidden = hidden;
    if (m_cursorControl) m_cursorControl(hidden);
}
