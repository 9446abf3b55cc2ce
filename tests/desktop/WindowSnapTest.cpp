// Window tiling: the snap band and its zones, zone and shortcut frames, visible frames from dock
// struts, the drag steps, and the zone strip.
#include "desktop/WindowSnap.h"
#include "desktop/SnapZonesView.h"
#include "desktop/WindowDragSnap.h"
#include "platform/x11/WindowControl.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The island's screen: 1920 wide at the origin, centre x 960.
const QRectF kScreen(0, 0, 1920, 1080);

WindowControl::Strut topBar(int height, int width) {
    WindowControl::Strut s;
    s.top = height;
    s.topEnd = width - 1;
    return s;
}

WindowControl::Strut leftDock(int width, int height) {
    WindowControl::Strut s;
    s.left = width;
    s.leftEnd = height - 1;
    return s;
}

} // namespace

TEST(SnapZones, NamesSymbolsAndOrder) {
    const QList<SnapZone> all = SnapZones::all();
    ASSERT_EQ(all.size(), 5);
    const QStringList texts{"Left", "Top Left", "Full", "Top Right", "Right"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SnapZones::text(all[i]), texts[i]);
        EXPECT_EQ(SnapZones::fromText(texts[i]), all[i]);
    }
    EXPECT_EQ(SnapZones::fromText("left"), std::nullopt);
    EXPECT_EQ(SnapZones::fromText(""), std::nullopt);
    EXPECT_EQ(SnapZones::symbol(SnapZone::TopLeft), "rectangle.inset.topleft.filled");
}

TEST(SnapZones, BandAndHoveredZone) {
    struct Case {
        QPointF p;
        bool band;
        std::optional<SnapZone> zone;
    };
    const QList<Case> cases{
        {{960, 10}, true, SnapZone::Full},
        {{960 - 339.9, 10}, true, std::nullopt}, // the band's outer 40 points hover none
        {{960 - 340, 10}, false, std::nullopt},  // exactly 340 from the centre: outside
        {{960 + 340, 10}, false, std::nullopt},
        {{960, 89.9}, true, SnapZone::Full},
        {{960, 90}, false, SnapZone::Full}, // exactly 90 below the top: outside
        {{960 - 300, 5}, true, SnapZone::Left},
        {{960 - 300.1, 5}, true, std::nullopt},
        {{960 - 180.1, 5}, true, SnapZone::Left},
        {{960 - 180, 5}, true, SnapZone::TopLeft},
        {{960 + 60, 5}, true, SnapZone::TopRight},
        {{960 + 299.9, 5}, true, SnapZone::Right},
        {{960 + 300, 5}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapZones::inBand(c.p, kScreen), c.band) << c.p.x() << "," << c.p.y();
        if (c.band) EXPECT_EQ(SnapZones::hovered(c.p, kScreen), c.zone) << c.p.x() << "," << c.p.y();
    }
    // A second island screen to the right, lower: the band follows it.
    const QRectF second(1920, 200, 1280, 800);
    EXPECT_TRUE(SnapZones::inBand({2560, 250}, second));
    EXPECT_FALSE(SnapZones::inBand({2560, 290}, second));
    EXPECT_FALSE(SnapZones::inBand({960, 10}, second));
}

TEST(SnapZones, FramesBelowAMenuBarOnEitherScreen) {
    // A 25-point bar across the primary screen; a second screen to its right has none.
    const QSize root(1920 + 1280, 1080);
    const QList<WindowControl::Strut> struts{topBar(25, 1920)};
    const QRect primary = WindowControl::visibleFrame(QRect(0, 0, 1920, 1080), struts, root);
    EXPECT_EQ(primary, QRect(0, 25, 1920, 1055));
    for (SnapZone z : SnapZones::all())
        EXPECT_EQ(SnapZones::frame(z, primary).y(), 25) << SnapZones::text(z).toStdString();
    EXPECT_EQ(SnapZones::frame(SnapZone::Left, primary), QRect(0, 25, 960, 1055));
    EXPECT_EQ(SnapZones::frame(SnapZone::TopLeft, primary), QRect(0, 25, 960, 527));
    EXPECT_EQ(SnapZones::frame(SnapZone::Full, primary), primary);
    EXPECT_EQ(SnapZones::frame(SnapZone::TopRight, primary), QRect(960, 25, 960, 527));
    EXPECT_EQ(SnapZones::frame(SnapZone::Right, primary), QRect(960, 25, 960, 1055));

    const QRect second = WindowControl::visibleFrame(QRect(1920, 0, 1280, 1024), struts, QSize(3200, 1080));
    EXPECT_EQ(second, QRect(1920, 0, 1280, 1024)) << "the bar does not span the second screen";
    EXPECT_EQ(SnapZones::frame(SnapZone::Left, second).topLeft(), QPoint(1920, 0));
    EXPECT_EQ(SnapZones::frame(SnapZone::Right, second), QRect(2560, 0, 640, 1024));
}

TEST(WindowSnap, ShortcutFramesWithBarAndDock) {
    // A 25-point bar and a 70-point dock on the left of the primary screen.
    const QSize root(1920, 1080 + 1200);
    const QList<WindowControl::Strut> struts{topBar(25, 1920), leftDock(70, 1080)};
    const QRect v = WindowControl::visibleFrame(QRect(0, 0, 1920, 1080), struts, root);
    EXPECT_EQ(WindowSnap::frame(WindowSnap::Zone::Left, v), QRect(70, 25, (1920 - 70) / 2, 1055));
    EXPECT_EQ(WindowSnap::frame(WindowSnap::Zone::Full, v), QRect(70, 25, 1850, 1055));
    EXPECT_EQ(WindowSnap::frame(WindowSnap::Zone::Right, v), QRect(70 + 925, 25, 925, 1055));

    // A screen below the primary one: neither strut reaches it, so the tile lands on it.
    const QRect below = WindowControl::visibleFrame(QRect(0, 1080, 1600, 1200), struts, root);
    EXPECT_EQ(WindowSnap::frame(WindowSnap::Zone::Left, below), QRect(0, 1080, 800, 1200));

    // Right and bottom struts are measured from the root's far edges.
    WindowControl::Strut right;
    right.right = 1280 + 40;
    right.rightEnd = 1079;
    WindowControl::Strut bottom;
    bottom.bottom = 50;
    bottom.bottomStart = 1920;
    bottom.bottomEnd = 3199;
    const QRect a = WindowControl::visibleFrame(QRect(0, 0, 1920, 1080), {right, bottom}, QSize(3200, 1080));
    EXPECT_EQ(a, QRect(0, 0, 1880, 1080)) << "a bottom strut on the other screen leaves this one";
    const QRect b = WindowControl::visibleFrame(QRect(1920, 0, 1280, 1080), {bottom}, QSize(3200, 1080));
    EXPECT_EQ(b, QRect(1920, 0, 1280, 1030));
}

TEST(WindowDragSnap, NoWindowNeverArms) {
    // Without a window remembered at the press (snapping off, no X11), drags show nothing.
    WindowDragSnap& snap = WindowDragSnap::shared();
    snap.islandScreen = [] { return kScreen; };
    snap.mouseDown({960, 10});
    snap.dragged({960, 10});
    EXPECT_FALSE(snap.active());
    EXPECT_EQ(snap.hovered(), std::nullopt);
    snap.setActive(true);
    snap.setHovered(SnapZone::Left);
    snap.mouseUp({960, 10});
    EXPECT_FALSE(snap.active()) << "every release hides the zones";
    EXPECT_EQ(snap.hovered(), std::nullopt);
}

TEST(SnapZonesView, FiveTilesUnderTheNotchWithTheHoveredLit) {
    WindowDragSnap& snap = WindowDragSnap::shared();
    SnapZonesView view(snap, 32);
    view.resize(652, 32 + 92);
    EXPECT_EQ(view.tileRect(0).topLeft(), QPointF(16, 38));
    EXPECT_DOUBLE_EQ(view.tileRect(0).height(), 124 - 38 - 12);
    EXPECT_DOUBLE_EQ(view.tileRect(4).right(), 652 - 16);
    EXPECT_DOUBLE_EQ(view.tileRect(1).left() - view.tileRect(0).right(), 8);
    EXPECT_DOUBLE_EQ(view.tileRect(0).width(), view.tileRect(3).width());

    const auto fillAt = [&view](int tile) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        view.render(&image);
        const QRectF r = view.tileRect(tile);
        return image.pixelColor(QPoint(int(r.left()) + 6, int(r.bottom()) - 3));
    };
    snap.setHovered(SnapZone::TopLeft);
    const QColor lit = fillAt(1), plain = fillAt(0);
    EXPECT_NE(lit, plain);
    EXPECT_GT(lit.blue() + lit.green(), plain.blue() + plain.green()) << "the accent tile stands out";
    snap.setHovered(std::nullopt);
    EXPECT_EQ(fillAt(1), plain);
}
