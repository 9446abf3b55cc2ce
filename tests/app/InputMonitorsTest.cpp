#include "app/InputMonitors.h"
#include "clipboard/Clipboard.h"
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "island/NotchView.h"
#include "platform/files/Defaults.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class InputMonitorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::shared().registerDefaults({{"autoCollapse", true}, {"tab.home", true}, {"tab.clipboard", true}});
        monitors.pointer().pointerLocation = [this] { return pointer; };
        monitors.mouseMoved = [this](QPointF p) { moves.append(p); };
        NotchPlacement::place(&panel, model);
    }
    ScopedManualClock time;
    NotchModel model;
    NotchPanel panel{model};
    InputMonitors monitors{&panel, model};
    QPointF pointer{-5000, -5000};
    QList<QPointF> moves;
};

QMouseEvent moveTo(QPointF p) {
    return QMouseEvent(QEvent::MouseMove, p, p, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}

} // namespace

TEST_F(InputMonitorsTest, GlobalMonitorIsUnavailableWithoutX11AndSaysWhy) {
    QString why;
    EXPECT_FALSE(monitors.start(&why));
    EXPECT_TRUE(why.contains("offscreen")) << why.toStdString();
    EXPECT_FALSE(monitors.pointer().globalActive());
}

TEST_F(InputMonitorsTest, LocalMovesReachTheHoverHandlerOncePerTurnAtTheCurrentLocation) {
    monitors.start();
    QWidget other;
    other.setGeometry(100, 100, 200, 200);
    other.show();
    ASSERT_TRUE(other.windowHandle());
    for (int i = 0; i < 3; ++i) {
        QMouseEvent e = moveTo(QPointF(110 + i, 110));
        QCoreApplication::sendEvent(other.windowHandle(), &e);
    }
    EXPECT_TRUE(moves.isEmpty()); // not before the turn ends
    pointer = {960, 5};
    QCoreApplication::processEvents();
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.first(), QPointF(960, 5));

    // The same move reaching a widget after its window is not counted twice.
    QMouseEvent e = moveTo(QPointF(120, 120));
    QCoreApplication::sendEvent(&other, &e);
    QCoreApplication::processEvents();
    EXPECT_EQ(moves.size(), 1);
}

TEST_F(InputMonitorsTest, PressOutsideClosesOnlyTheOpenUnpinnedPanel) {
    const QPointF outside(-4000, -4000);
    model.open(Tab::Home);
    model.setPinned(true);
    monitors.mouseDown(outside);
    EXPECT_TRUE(model.isOpen());

    model.setPinned(false);
    monitors.mouseDown(outside);
    EXPECT_FALSE(model.isOpen());
    const QDateTime closedAt = model.lastClosed();

    time.clock.advance(5);
    monitors.mouseDown(outside); // closed: nothing to do
    EXPECT_EQ(model.lastClosed(), closedAt);
}

// A press in another window of ours is a press outside the island, as in another program's (the
// settings window over which the panel would stay open, covering it); only the panel's own passing
// windows (its menus and cards) count as the panel.
TEST_F(InputMonitorsTest, PressInAnotherWindowOfOursClosesThePanelItsOwnPopupsDoNot) {
    panel.show();
    ASSERT_TRUE(panel.windowHandle());
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        bool staysOpen;
    } cases[] = {
        {"the settings window", [] { return new QWidget; }, false},
        {"a tool window of its own", [] { return new QWidget(nullptr, Qt::Tool); }, false},
        {"a menu", [] { return new QWidget(nullptr, Qt::Popup); }, true},
        {"a tooltip", [] { return new QWidget(nullptr, Qt::ToolTip); }, true},
        {"a window the panel owns", [this] { return new QWidget(panel.view(), Qt::Tool); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window(c.make());
        window->setGeometry(40, 300, 300, 200);
        window->show();
        ASSERT_TRUE(window->windowHandle());
        model.setPinned(false);
        model.open(Tab::Home);
        monitors.mouseDown(QPointF(100, 350));
        EXPECT_EQ(model.isOpen(), c.staysOpen);
        // Pinned, nothing closes it.
        model.open(Tab::Home);
        model.setPinned(true);
        monitors.mouseDown(QPointF(100, 350));
        EXPECT_TRUE(model.isOpen());
        model.setPinned(false);
        model.close();
    }
}

TEST_F(InputMonitorsTest, KeysDeliveredToThePanelFollowTheIslandRules) {
    monitors.start();
    panel.show();
    model.open(Tab::Home);

    // Escape sent to another window is none of the island's business.
    QWidget other;
    other.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(other.windowHandle(), &esc);
    EXPECT_TRUE(model.isOpen());

    QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(panel.windowHandle(), &esc2)); // swallowed
    EXPECT_FALSE(model.isOpen());

    // A key the island does not use goes on to the panel's widgets.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_FALSE(monitors.panelEvent(&a));
}

TEST_F(InputMonitorsTest, DigitsPasteFromTheClipboardTabUnlessATextFieldHoldsText) {
    Defaults::shared().set("clipboard.pasteNumbers", true);
    QList<Clip> clips(3);
    for (int i = 0; i < 3; ++i) clips[i].text = QString::number(i);
    Clipboard::shared().setItems(clips);
    panel.show();
    model.open(Tab::Clipboard, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }, 1000));

    IslandKeys::State s = monitors.panelState();
    EXPECT_TRUE(s.isOpen);
    EXPECT_EQ(s.tab, Tab::Clipboard);
    EXPECT_TRUE(s.pasteNumbers);
    EXPECT_EQ(s.clips, 3);
    EXPECT_FALSE(s.textFocus);
    QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2");
    EXPECT_TRUE(monitors.panelEvent(&two));
    QKeyEvent four(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
    EXPECT_FALSE(monitors.panelEvent(&four));

    // The tab's search field takes the keyboard when the tab opens: while it is empty the digits
    // still paste, once it holds text they are typed into it.
    auto* field = new QLineEdit(panel.view());
    field->show();
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(monitors.panelState().textFocus);
    EXPECT_TRUE(monitors.panelEvent(&two));
    field->setText("ab");
    EXPECT_TRUE(monitors.panelState().textFocus);
    EXPECT_FALSE(monitors.panelEvent(&two));
}
