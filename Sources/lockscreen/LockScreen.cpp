#include "lockscreen/LockScreen.h"

#include "core/NotchModel.h"
#include "core/ShowOn.h"
#include "lockscreen/FaceUnlock.h"
#include "lockscreen/LockCards.h"
#include "lockscreen/LockFeed.h"
#include "lockscreen/LockPill.h"
#include "lockscreen/LockPreview.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/ScreenLock.h"
#include "platform/x11/OverlayWindow.h"
#include "platform/x11/Screens.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace LockScreen {

namespace {

constexpr double kBandHeight = 150;
constexpr double kDefaultVPos = 35;

QList<QPointer<QWidget>>& shown() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

QPointer<QWidget>& previewSlot() {
    static QPointer<QWidget> p;
    return p;
}

// Set from a build of the overlay to the next unlock, whether or not it made windows.
bool& overlaid() {
    static bool on = false;
    return on;
}

void present(QWidget* w, const QRect& frame) {
    w->setGeometry(frame);
    w->show();
    w->raise();
    shown() << QPointer<QWidget>(w);
}

} // namespace

void start() {
    follow(ScreenLock::shared(), [] { return FaceUnlock::screenLocked(); });
}

void follow(ScreenLock& lock, std::function<bool()> lockedNow) {
    QObject::connect(&lock, &ScreenLock::locked, &lock, [] { locked(); });
    QObject::connect(&lock, &ScreenLock::unlocked, &lock, [] { unlocked(); });
    // The first reading may come after launch, and a state found at start is not announced.
    QObject::connect(&lock, &ScreenLock::ready, &lock, [lockedNow] {
        if (!overlaid() && lockedNow()) locked();
    });
    if (lockedNow()) locked();
}

void unlocked() {
    overlaid() = false;
    const QList<QPointer<QWidget>> windows = std::exchange(shown(), {});
    for (const QPointer<QWidget>& w : windows) {
        if (!w) continue;
        w->hide();
        w->deleteLater();
    }
}

void locked() {
    unlocked();
    QScreen* screen = Screens::notchScreen(ShowOn::chosen());
    if (!screen) return;
    overlaid() = true;
    const Placement place = placement(screen->geometry(), NotchModel::shared().notch());
    const LockFeed& feed = LockFeed::installed();
    if (place.pill) {
        auto* lockPill = new LockPill(feed);
        lockPill->setObjectName(QStringLiteral("LockPillWindow"));
        lockPill->setWindowTitle(QStringLiteral("Lumbra Lock Pill"));
        OverlayWindow::prepare(lockPill, [lockPill]() -> std::optional<QRegion> {
            return TranslucentWindow::regionOf(lockPill->outline());
        });
        lockPill->setScreen(screen);
        present(lockPill, *place.pill);
    }
    if (place.band) {
        auto* cards = new LockCards(feed);
        cards->setObjectName(QStringLiteral("LockBandWindow"));
        cards->setWindowTitle(QStringLiteral("Lumbra Lock Cards"));
        OverlayWindow::prepare(cards, [cards]() -> std::optional<QRegion> { return cards->drawnRegion(); });
        // A new arrangement of cards is a new outline to cut the window to; only the cards take
        // clicks, the rest of the band lets them through.
        const auto outline = [cards] {
            if (auto* t = TranslucentWindow::of(cards)) t->updateShape();
            OverlayWindow::setInputRegion(cards, cards->drawnRegion());
        };
        QObject::connect(cards, &LockCards::rendered, cards, outline);
        if (auto* t = TranslucentWindow::of(cards)) QObject::connect(t, &TranslucentWindow::recreated, cards, outline);
        cards->setScreen(screen);
        present(cards, *place.band);
        outline();
    }
    // Without window-server spaces (LockSpace::space() is 0) the windows stay where they are.
    if (feed.reloadAgenda) feed.reloadAgenda();
}

QList<QWidget*> windows() {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : shown())
        if (w) out << w.data();
    return out;
}

Placement placement(const QRectF& screen, const QSizeF& notch) {
    const Defaults& d = Defaults::shared();
    Placement out;
    if (d.boolValue(QStringLiteral("lockScreen.showPill")) && d.boolValue(QStringLiteral("lockScreen.island")))
        out.pill = pill(screen, notch).toAlignedRect();
    if (d.boolValue(QStringLiteral("lockScreen.widgets"))) out.band = bandPixels(screen, vPos());
    return out;
}

QRectF band(const QRectF& screen, double v) {
    const double h = screen.height();
    const double below = h * 0.42 + (v / 100) * (h * 0.3 - kBandHeight);
    return {screen.left(), screen.top() + below, screen.width(), kBandHeight};
}

QRect bandPixels(const QRectF& screen, double v) {
    const QRectF exact = band(screen, v);
    // A fractional top would make the aligned rectangle one row taller than the band.
    return {int(std::lround(exact.left())), int(std::lround(exact.top())), int(std::lround(exact.width())),
            int(kBandHeight)};
}

QRectF pill(const QRectF& screen, const QSizeF& notch) {
    const double width = notch.width() + 96;
    return {screen.center().x() - width / 2, screen.top(), width, notch.height()};
}

double vPos(const QVariant& stored) {
    bool ok = false;
    const double v = stored.toDouble(&ok);
    if (!stored.isValid() || !ok || !std::isfinite(v)) return kDefaultVPos;
    return std::clamp(v, 0.0, 100.0);
}

double vPos() { return vPos(Defaults::shared().object(QStringLiteral("lockScreen.vPos"))); }

void showPreview() {
    if (QWidget* old = previewSlot()) {
        old->hide();
        old->deleteLater();
        previewSlot() = nullptr;
    }
    QScreen* main = QGuiApplication::primaryScreen();
    if (!main) return;
    const QRect screen = main->geometry();
    auto* p = new LockPreview(screen, band(QRectF(screen), vPos()), Clock::current().now(), LockFeed::installed());
    p->setScreen(main);
    p->show();
    p->bringForward();
    previewSlot() = p;
}

QWidget* preview() {
    QWidget* p = previewSlot();
    return p && p->isVisible() ? p : nullptr;
}

} // namespace LockScreen

namespace LockSpace {

int32_t cid() { return 0; }

uint64_t space() { return 0; }

} // namespace LockSpace
