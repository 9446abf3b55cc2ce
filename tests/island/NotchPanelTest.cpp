#include "island/NotchPanel.h"
#include "core/NotchModel.h"
#include "island/NotchPlacement.h"
#include "island/NotchView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>

TEST(NotchPanel, InputRegionFollowsTheIsland) {
    NotchModel model;
    NotchPanel panel(model);
    NotchPlacement::place(&panel, model);
    const QRect frame = panel.frame();
    QRectF island(QRectF(frame).center().x() - 100, frame.top() - 1, 200, 39);
    panel.setIslandShape([&] { return island; });
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.geometry(), frame) << "a given shape leaves the window the whole frame";
    // Panel coordinates, rounded outwards, cut at the panel's top edge.
    EXPECT_EQ(panel.inputRegion(), QRect(frame.width() / 2 - 100, 0, 200, 38));
    EXPECT_TRUE(panel.compositing()); // offscreen always composes
    // Cut to the island while composed too, a pixel wider for its soft edge.
    ASSERT_TRUE(panel.visibleRegion());
    EXPECT_EQ(*panel.visibleRegion(),
              QRegion(panel.inputRegion().adjusted(-1, 0, 1, 1)) -
                  QRegion(panel.inputRegion().left() - 1, panel.inputRegion().bottom() + 1, 1, 1) -
                  QRegion(panel.inputRegion().right() + 1, panel.inputRegion().bottom() + 1, 1, 1));

    // The island grows: any published change of the model brings the region in line.
    island = QRectF(QRectF(frame).center().x() - 342.5, frame.top(), 685, 402.25);
    model.open(Tab::Home);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.inputRegion(), QRect(frame.width() / 2 - 343, 0, 686, 403));

    // Hidden island (no rectangle): no input anywhere.
    island = QRectF();
    model.toggleHidden();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.inputRegion().isEmpty());
}

TEST(NotchPanel, DefaultShapeIsTheModelsHitRectangleAndNothingWhileHidden) {
    NotchModel model;
    NotchPanel panel(model);
    NotchPlacement::place(&panel, model);
    const QRect frame = panel.geometry();
    model.setPinned(true);
    QCoreApplication::processEvents();
    const QRectF hit = model.hitRect();
    ASSERT_FALSE(hit.isEmpty());
    EXPECT_EQ(panel.inputRegion(), hit.translated(-frame.topLeft()).toAlignedRect());
    // The closed pill is centred on the screen and hangs from its top.
    EXPECT_NEAR(hit.center().x(), model.screen().center().x(), 0.5);
    EXPECT_EQ(hit.top(), model.screen().top());
    model.setHidden(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.inputRegion().isEmpty());
}

TEST(NotchPanel, TakesTheKeyboardOnlyWhenTheModelAsks) {
    NotchModel model;
    NotchPanel panel(model);
    EXPECT_EQ(PanelFocus::current(), &panel);
    auto* field = new QLineEdit(panel.view());
    NotchPlacement::place(&panel, model);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // (The offscreen platform activates every window it shows; the X11 peer test checks that the
    // panel stays inactive.)
    EXPECT_TRUE(panel.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);

    model.open(Tab::Notes, false);
    EXPECT_TRUE(panel.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    model.open(Tab::Notes, true);
    EXPECT_FALSE(panel.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }, 1000));
    field->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), field);

    model.close();
    EXPECT_TRUE(panel.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
}

TEST(NotchPanel, LeavesTheFocusHandleWhenDestroyed) {
    {
        NotchPanel panel;
        EXPECT_EQ(PanelFocus::current(), &panel);
        EXPECT_TRUE(qobject_cast<NotchView*>(panel.view()));
    }
    EXPECT_EQ(PanelFocus::current(), nullptr);
}

namespace {
QRectF onScreen(const NotchPanel& panel, const QRectF& local) {
    return local.translated(QPointF(panel.geometry().topLeft()));
}
} // namespace

TEST(NotchPanel, TheWindowHoldsTheIslandAndNoMore) {
    NotchModel model;
    NotchPanel panel(model);
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    NotchView& view = *panel.view();
    const QRect frame = panel.frame();
    EXPECT_EQ(frame, NotchPlacement::panelFrame(model.screen()));
    const auto centred = [&](const QRectF& r) { return std::abs(r.center().x() - QRectF(frame).center().x()) <= 0.5; };

    // Closed: the pill and its hit band below, the window centred in the frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.resting(); }, 3000));
    QCoreApplication::processEvents();
    const QRect closed = panel.geometry();
    const QRectF pill = onScreen(panel, view.islandRect());
    const QRectF hit = model.hitRect();
    EXPECT_TRUE(centred(closed)) << closed.x() << " " << closed.width();
    EXPECT_TRUE(centred(pill));
    EXPECT_EQ(closed.top(), frame.top());
    EXPECT_TRUE(QRectF(closed).contains(pill.united(hit)));
    EXPECT_LE(closed.width(), std::ceil(std::max(pill.width(), hit.width())) + 1);
    EXPECT_LE(closed.height(), std::ceil(hit.height()));

    // Opening: at once as large as the open island and its shadow, while the island, still small,
    // stays where it was on the screen.
    model.open(Tab::Home);
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.resting());
    const QRectF target = onScreen(panel, view.paintedArea());
    EXPECT_TRUE(QRectF(panel.geometry()).contains(target));
    EXPECT_GT(target.width(), 600);
    EXPECT_TRUE(centred(onScreen(panel, view.islandRect())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.resting(); }, 5000));
    QCoreApplication::processEvents();
    const QRect open = panel.geometry();
    const QRectF openIsland = onScreen(panel, view.islandRect());
    EXPECT_TRUE(QRectF(open).contains(onScreen(panel, view.paintedArea())));
    EXPECT_TRUE(QRectF(open).contains(model.hitRect()));
    EXPECT_LT(open.width(), frame.width());
    EXPECT_LT(open.height(), frame.height());
    EXPECT_TRUE(centred(openIsland));
    EXPECT_EQ(panel.inputRegion(), model.hitRect().translated(-QPointF(open.topLeft())).toAlignedRect());

    // Closing: the window keeps its size while the island shrinks, then holds the pill again.
    model.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.geometry().contains(open));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.resting(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.geometry(), closed);
    EXPECT_EQ(onScreen(panel, view.islandRect()), pill);

    // Hidden, the window stays, taking nothing.
    model.setHidden(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.geometry(), closed);
    EXPECT_TRUE(panel.inputRegion().isEmpty());
}
