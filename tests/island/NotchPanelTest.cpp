#include "island/NotchPanel.h"
#include "core/NotchModel.h"
#include "island/NotchPlacement.h"
#include "island/NotchView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

TEST(NotchPanel, InputRegionFollowsTheIsland) {
    NotchModel model;
    NotchPanel panel(model);
    NotchPlacement::place(&panel, model);
    const QRect frame = panel.geometry();
    QRectF island(QRectF(frame).center().x() - 100, frame.top() - 1, 200, 39);
    panel.setIslandShape([&] { return island; });
    QCoreApplication::processEvents();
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
