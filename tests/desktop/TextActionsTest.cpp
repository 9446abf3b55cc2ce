// The selected-text bar: when a release leads to it, what it shows and does, and on a real X server
// a double click on a word of a line edit (and not of a password field) bringing it up.
#include "desktop/TextActions.h"
#include "core/NotchModel.h"
#include "desktop/PointerFX.h"
#include "platform/files/Defaults.h"
#include "platform/x11/PointerMonitor.h"
#include "platform/x11/PrimarySelection.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"
#include "support/FakePasteboard.h"
#include "support/OpenedUrls.h"
#include "support/XvfbSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// Matches the whole button text and returns the first hit, or null when no button has that title.
// Callers that chain a call onto the result depend on the title being there.
QAbstractButton* button(QWidget* bar, const QString& title) {
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
        if (b->text() == title) return b;
    return nullptr;
}

} // namespace

// Two checks decide together. looks() judges the settings and the gesture, and offers() judges the
// selection, which is consulted only if the first check passed. A drag is enough with one click,
// as in "a drag across text", while without a drag it takes at least two clicks.
TEST(TextActionsGate, OnlyANewSelectionAfterADragOrMultiClickMakesABar) {
    const struct {
        const char* name;
        bool pointerOn, textActionsOn, dragging;
        int clicks;
        bool ownerChanged;
        std::optional<QString> text;
        bool bar;
    } cases[] = {
        {"a single click without a drag", true, true, false, 1, true, "word", false},
        {"a double click on a word", true, true, false, 2, true, "word", true},
        {"a triple click", true, true, false, 3, true, "a whole line", true},
        {"a drag across text", true, true, true, 1, true, "some text", true},
        {"pointer effects off", false, true, true, 2, true, "word", false},
        {"text actions off", true, false, true, 2, true, "word", false},
        {"a selection from before the press", true, true, true, 2, false, "old", false},
        {"a password field offers nothing", true, true, true, 1, true, std::nullopt, false},
        {"only spaces and line ends", true, true, true, 1, true, "  \n\t ", false},
        {"surrounding spaces are kept", true, true, false, 2, true, "  word  ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are written for every row, because the shared store still holds the values
        // of the row before.
        Defaults::shared().set("pointer.enabled", c.pointerOn);
        Defaults::shared().set("pointer.textActions", c.textActionsOn);
        const bool looked = TextActions::looks(TextActions::enabled(), c.dragging, c.clicks);
        EXPECT_EQ(looked && TextActions::offers(c.ownerChanged, c.text), c.bar);
    }
}

// The bar is 300 by 34, centred on the pointer, with its top 48 above it: for (500, 400) that is
// 500 - 150 = 350 and 400 - 48 = 352. The result is then pushed back inside the screen. At x = 20
// the left edge would be -130 and becomes 0; at x = 1910 it would be 1760 and becomes 1920 - 300 =
// 1620. The last case has a screen that does not start at 0.
TEST(TextActionsGate, TheBarSitsAboveThePointerInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    EXPECT_EQ(TextActions::frameFor({500, 400}, screen), QRect(350, 352, 300, 34));
    EXPECT_EQ(TextActions::frameFor({20, 400}, screen), QRect(0, 352, 300, 34));
    EXPECT_EQ(TextActions::frameFor({1910, 10}, screen), QRect(1620, 0, 300, 34));
    EXPECT_EQ(TextActions::frameFor({2500, 400}, QRect(1920, 0, 1280, 1024)), QRect(2350, 352, 300, 34));
}

TEST(TextActionsGate, LookUpTakesWhatALinkCanCarry) {
    EXPECT_EQ(TextActions::lookUpLink("serendipity")->toString(QUrl::FullyEncoded), "dict://serendipity");
    EXPECT_EQ(TextActions::lookUpLink("Hello")->toString(QUrl::FullyEncoded), "dict://hello");
    for (const char* text : {"", "two words", "Café"}) EXPECT_FALSE(TextActions::lookUpLink(text)) << text;
}

TEST(TextActionsBar, ActsOnTheUntrimmedTextAndCloses) {
    FakePasteboard board;
    OpenedUrls opened;
    // From here until unsetUrlHandler() at the end, dict links opened anywhere in the process go
    // to the recorder's open slot and not to the desktop's handler.
    QDesktopServices::setUrlHandler("dict", &opened, "open");
    QStringList searched;
    TextActions::install({[&](const QString& t) { searched << t; }});
    const QString text = "  Glass Orchard  ";

    // Each button closes the bar, so every click below needs a newly shown one and must not reuse
    // the earlier pointer.
    const auto shown = [&] {
        TextActions::show(text, {600, 500});
        QWidget* bar = TextActions::bar();
        EXPECT_TRUE(bar && bar->isVisible());
        return bar;
    };
    QWidget* bar = shown();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->geometry(), QRect(450, 452, 300, 34));
    QStringList titles;
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) titles << b->text();
    EXPECT_EQ(titles, (QStringList{"Copy", "Search", "Look Up", "Translate"}));
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
        EXPECT_TRUE(b->geometry().right() < bar->width() + 1 && b->height() == 34) << b->text().toStdString();

    button(bar, "Copy")->click();
    EXPECT_FALSE(TextActions::bar());
    EXPECT_EQ(Pasteboard::plainText().value_or(""), text);

    button(shown(), "Search")->click();
    EXPECT_EQ(searched, QStringList{text});

    // The text has two words and outer spaces, so nothing may be opened. The single word shown
    // next is what proves that the button works.
    button(shown(), "Look Up")->click();
    EXPECT_TRUE(opened.urls.isEmpty()) << "spaces form no dictionary link";
    TextActions::show("orchard", {600, 500});
    button(TextActions::bar(), "Look Up")->click();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toString(QUrl::FullyEncoded), "dict://orchard");

    // Fifty characters over the limit, so the stored text must be cut to exactly kTranslateLimit.
    // The text reaches the translate tab through the "translate.incoming" setting.
    const QString longText(TextActions::kTranslateLimit + 50, QChar('x'));
    TextActions::show(longText, {600, 500});
    button(TextActions::bar(), "Translate")->click();
    EXPECT_EQ(Defaults::shared().string("translate.incoming").value_or("").size(), TextActions::kTranslateLimit);
    EXPECT_TRUE(NotchModel::shared().isOpen());
    EXPECT_EQ(NotchModel::shared().tab(), Tab::Translate);
    EXPECT_FALSE(TextActions::bar());
    QDesktopServices::unsetUrlHandler("dict");
}

TEST(TextActionsBar, APressInsideKeepsItAndAnywhereElseClosesIt) {
    TextActions::show("word", {600, 500});
    QWidget* first = TextActions::bar();
    ASSERT_TRUE(first);
    // The bar is a top-level widget, so its geometry is in screen coordinates, the same ones
    // mouseDown() is given here.
    TextActions::mouseDown(first->geometry().center());
    EXPECT_EQ(TextActions::bar(), first);
    TextActions::show("another", {300, 300});
    EXPECT_NE(TextActions::bar(), nullptr);
    EXPECT_EQ(TextActions::shownText(), "another") << "a new selection replaces the bar";
    // The second bar covers (150, 252) to 300 by 34, so (10, 10) lies well outside it. A press by
    // itself must not count as a drag either.
    TextActions::mouseDown({10, 10});
    EXPECT_FALSE(TextActions::bar());
    EXPECT_FALSE(TextActions::dragging());
}

// Limits are 400 in time and 5 in distance, both measured from the previous press and not from the
// first of the series. The press at 1500 still counts as the third, though it comes 500 after the
// first. At 2000 the gap is 500, and at 2100 the pointer has moved 28, so both start again at 1.
TEST(PointerClicks, PressesCloseInTimeAndPlaceCountUp) {
    ClickCounter clicks(400, 5);
    EXPECT_EQ(clicks.press(1000, {10, 10}), 1);
    EXPECT_EQ(clicks.press(1200, {12, 11}), 2);
    EXPECT_EQ(clicks.press(1500, {12, 11}), 3);
    EXPECT_EQ(clicks.press(2000, {12, 11}), 1) << "too late";
    EXPECT_EQ(clicks.press(2100, {40, 11}), 1) << "too far";
    EXPECT_EQ(clicks.press(2000, {40, 11}), 1) << "time going back starts again";
}

// The DISABLED_ prefix keeps the inner test out of ordinary runs; this one starts it by its full
// name in a child process that has an X server.
TEST(PeerTextActionsX11, DoubleClickingAWordShowsTheBarAndCopyCopiesIt) {
    LUMBRA_RUN_IN_X11_CHILD("PeerTextActionsX11.DISABLED_InsideX");
}

namespace {

// The pointer as the user's hand moves it.
struct Hand {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~Hand() { xcb_disconnect(c); }
    void to(QPoint p) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // A detail of 0 makes the motion absolute, so the coordinates are positions on the root
        // window and not offsets.
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(p.x()), int16_t(p.y()), 0);
        // xcb queues requests on the client side; without the flush the event could stay there
        // while the test waits for its effect.
        xcb_flush(c);
    }
    void button(quint8 type) {
        // Button 1 is the left one. The event carries no position, so it happens wherever the
        // pointer is, which is why click() moves first and waits.
        xcb_test_fake_input(c, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    }
    void click(QPoint p, int times = 1) {
        to(p);
        // The move lands before the press.
        EXPECT_TRUE(QTest::qWaitFor([p] { return QCursor::pos() == p; }, 3000));
        // The presses follow each other without a pause, so two of them count as a double click.
        for (int i = 0; i < times; ++i) {
            button(XCB_BUTTON_PRESS);
            button(XCB_BUTTON_RELEASE);
        }
    }
};

} // namespace

TEST(PeerTextActionsX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    ASSERT_TRUE(X11::available()) << X11::unavailableReason().toStdString();
    if (!X11Keyboard::hasXTest()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest\n");
        return;
    }
    Defaults::shared().set("pointer.enabled", true);
    Defaults::shared().set("pointer.textActions", true);
    PointerFX::shared().sync();
    ASSERT_TRUE(PointerFX::shared().monitor());
    ASSERT_TRUE(PrimarySelection::shared().active()) << "the server has no XFixes";

    QLineEdit plain("hello world");
    QLineEdit secret("hunter two");
    secret.setEchoMode(QLineEdit::Password);
    plain.setGeometry(200, 200, 320, 40);
    secret.setGeometry(200, 400, 320, 40);
    plain.show();
    secret.show();
    // Both windows must be on screen before the hand moves, or the click would land on whatever is
    // there instead.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&secret));
    Hand hand;
    // Twelve pixels from the left edge at half height falls on the first word of either field.
    const auto wordOf = [](QLineEdit& edit) { return edit.mapToGlobal(QPoint(12, edit.height() / 2)); };

    // The full 800 ms pass when no bar appears. That also keeps this click from joining the next
    // two as a triple click, which would select the whole line.
    hand.click(wordOf(plain));
    EXPECT_FALSE(QTest::qWaitFor([] { return TextActions::bar() != nullptr; }, 800)) << "a single click";

    hand.click(wordOf(plain), 2);
    ASSERT_TRUE(QTest::qWaitFor([] { return TextActions::bar() != nullptr; }, 5000)) << "no bar after a double click";
    EXPECT_EQ(TextActions::shownText(), "hello");
    QWidget* bar = TextActions::bar();
    EXPECT_LT(bar->geometry().bottom(), wordOf(plain).y());
    EXPECT_FALSE(bar->isActiveWindow()) << "the bar never takes the keyboard";

    QAbstractButton* copy = button(bar, "Copy");
    ASSERT_TRUE(copy);
    // A real press on the bar, which must survive the press long enough for the button to receive
    // the release.
    hand.click(copy->mapToGlobal(copy->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([] { return TextActions::bar() == nullptr; }, 5000));
    // The double click already put "hello" into the primary selection, so the clipboard proper is
    // read to show that Copy did the work.
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), "hello");

    // Qt does not publish the selection of a password field as the primary selection, so the
    // double click yields no new text to offer.
    hand.click(wordOf(secret), 2);
    EXPECT_FALSE(QTest::qWaitFor([] { return TextActions::bar() != nullptr; }, 1500)) << "a password field";
}
