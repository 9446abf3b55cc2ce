// A window with clear areas on a real X server, without a compositing manager and while one comes
// and goes: its visual, its shape and what the screen shows around it.
#include "platform/x11/TranslucentWindow.h"

#include "platform/x11/Compositing.h"
#include "platform/x11/X11.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

TEST(PeerTranslucentWindowX11, FollowsTheCompositor) {
    LUMBRA_RUN_IN_X11_CHILD("PeerTranslucentWindowX11.DISABLED_FollowsTheCompositorInsideX");
}

namespace {

constexpr QRgb kDesktop = qRgb(40, 120, 200);
constexpr double kRadius = 30;

// A red rounded card on clear pixels.
class Card : public QWidget {
public:
    Card() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        helper = new TranslucentWindow(
            this, [this]() -> std::optional<QRegion> { return TranslucentWindow::regionOf(path()); });
        QObject::connect(helper, &TranslucentWindow::recreated, this, [this] { ++recreated; });
    }
    QPainterPath path() const {
        QPainterPath p;
        p.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        return p;
    }
    TranslucentWindow* helper;
    int recreated = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path(), Qt::red);
    }
};

QRegion shapeOf(WId window) {
    QRegion r;
    for (const QRect& rect : X11::boundingShape(window)) r += rect;
    return r;
}

bool same(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The region a window asks a compositor to blur behind; none without the property.
std::optional<QRegion> blurOf(X11Probe& probe, WId window) {
    const QList<uint32_t> v =
        probe.cardinals(xcb_window_t(window), "_KDE_NET_WM_BLUR_BEHIND_REGION", XCB_ATOM_CARDINAL);
    if (v.isEmpty()) return std::nullopt;
    QRegion r;
    for (qsizetype i = 0; i + 3 < v.size(); i += 4) r += QRect(int(v[i]), int(v[i + 1]), int(v[i + 2]), int(v[i + 3]));
    return r;
}

} // namespace

TEST(PeerTranslucentWindowX11, DISABLED_FollowsTheCompositorInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    ASSERT_TRUE(probe.coverDesktop(kDesktop));

    const QRect place(300, 300, 240, 160);
    Card card;
    card.setGeometry(place);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const QRegion rounded = TranslucentWindow::regionOf(card.path());

    // No compositor: the default visual and colormap, cut to the card; beside its rounded corner,
    // inside its frame, the desktop shows.
    ASSERT_FALSE(Compositing::shared().active());
    EXPECT_FALSE(card.helper->alpha());
    const WId first = card.winId();
    EXPECT_EQ(probe.depth(xcb_window_t(first)), 24);
    EXPECT_TRUE(probe.defaultColormap(xcb_window_t(first)));
    EXPECT_EQ(shapeOf(first), rounded);
    const QPoint corner = place.topLeft() + QPoint(2, 2), inside = place.center();
    EXPECT_TRUE(QTest::qWaitFor([&] { return same(probe.pixel(inside), qRgb(255, 0, 0)); }, 3000));
    EXPECT_TRUE(same(probe.pixel(corner), kDesktop)) << std::hex << probe.pixel(corner);

    // No compositor's shadow either: one would trace the whole frame. Nothing to blur behind.
    EXPECT_EQ(probe.cardinals(xcb_window_t(first), "_COMPTON_SHADOW", XCB_ATOM_CARDINAL), QList<uint32_t>{0});
    EXPECT_EQ(blurOf(probe, first), std::nullopt);

    // A compositor arrives: a new native window with an alpha channel, where the card was, shown,
    // still cut to the card (a pixel wider for its soft edge) and asking for no shadow.
    probe.becomeCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.helper->alpha(); }, 5000));
    EXPECT_EQ(card.recreated, 1);
    const WId second = card.winId();
    EXPECT_NE(second, first);
    EXPECT_EQ(probe.depth(xcb_window_t(second)), 32);
    EXPECT_TRUE(card.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(xcb_window_t(second)) == place; }, 3000));
    EXPECT_EQ(shapeOf(second), TranslucentWindow::bounding(rounded, true) & QRegion(QRect(QPoint(), place.size())));
    EXPECT_FALSE(shapeOf(second).contains(QPoint(1, 1)));
    EXPECT_EQ(probe.cardinals(xcb_window_t(second), "_COMPTON_SHADOW", XCB_ATOM_CARDINAL), QList<uint32_t>{0});
    // The glass asks for the blur of what lies behind the card, not its clear corners.
    EXPECT_EQ(blurOf(probe, second), rounded);

    // The card's shape changes (it grows): the blur follows. Each size is left once the window
    // manager has dealt with it, so no late answer of its moves the card again.
    const auto resized = [&](const QRect& to) {
        card.setGeometry(to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(xcb_window_t(second)) == to; }, 3000));
        WindowManagerEcho echo(probe.c);
        EXPECT_TRUE(QTest::qWaitFor([&] { return echo.answered(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return card.geometry() == to; }, 3000));
    };
    const QRect larger(place.topLeft(), place.size() + QSize(60, 20));
    resized(larger);
    const QRegion grown = TranslucentWindow::regionOf(card.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return blurOf(probe, second) == grown; }, 3000));
    resized(place);
    EXPECT_TRUE(QTest::qWaitFor([&] { return blurOf(probe, second) == rounded; }, 3000));

    // It goes while the card is hidden: the new window stays hidden, and shows cut to the card.
    card.hide();
    probe.stopCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.helper->alpha(); }, 5000));
    EXPECT_EQ(card.recreated, 2);
    EXPECT_FALSE(card.isVisible());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const WId third = card.winId();
    EXPECT_EQ(probe.depth(xcb_window_t(third)), 24);
    EXPECT_EQ(shapeOf(third), rounded);
    EXPECT_EQ(blurOf(probe, third), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return same(probe.pixel(inside), qRgb(255, 0, 0)); }, 3000));
    EXPECT_TRUE(same(probe.pixel(corner), kDesktop)) << std::hex << probe.pixel(corner);
}
