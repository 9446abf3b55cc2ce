// The status items chosen by the "menubar." switches, their clicks and the keep-awake menu, and
// the clipboard popup's placement and keys.
#include "app/MenuBar.h"
#include "app/MenuBarItem.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardPopup.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QStringList ids(const QList<MenuBar::Wanted>& list) {
    QStringList out;
    for (const auto& w : list) out << w.id;
    return out;
}
} // namespace

// The switches are turned on as caffeine, timer, askAI but come back as timer, askAI, clipboard,
// caffeine, so neither the order of setting nor the default decides the place of an item.
TEST(MenuBar, TheSwitchesChooseTheItemsInCatalogueOrder) {
    registerSettingDefaults();
    auto& d = Defaults::shared();
    EXPECT_EQ(ids(MenuBar::wanted()), QStringList{"clipboard"}); // the one switch on by default
    d.set("menubar.caffeine", true);
    d.set("menubar.timer", true);
    d.set("menubar.askAI", true);
    EXPECT_EQ(ids(MenuBar::wanted()), (QStringList{"timer", "askAI", "clipboard", "caffeine"}));
    EXPECT_EQ(MenuBar::wanted().last(), (MenuBar::Wanted{"caffeine", "cup.and.saucer", "Caffeine"}));
    d.set("menubar.clipboard", false);
    EXPECT_EQ(ids(MenuBar::wanted()), (QStringList{"timer", "askAI", "caffeine"}));
}

TEST(MenuBar, WithoutATrayNothingIsCreated) {
    registerSettingDefaults();
    // This is a precondition: with a tray present, the empty list at the end would not be the
    // expected result.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // offscreen
    Defaults::shared().set("menubar.timer", true);
    MenuBar::sync();
    MenuBar::sync();
    EXPECT_TRUE(MenuBar::items().isEmpty());
}

// The three outcomes of a click: a closed island opens on the tab, an island open on that tab
// closes, and one open on another tab switches over and stays open.
TEST(MenuBarItem, ATabIconTogglesItsTab) {
    registerSettingDefaults();
    NotchModel& m = NotchModel::shared();
    MenuBarItem timer("timer", "timer", "Timer");
    timer.click();
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.tab(), Tab::Timer);
    timer.click();
    EXPECT_FALSE(m.isOpen());
    // Opened on a different tab so that the next click has something to switch away from.
    m.open(Tab::Notes, false);
    timer.click();
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.tab(), Tab::Timer);
}

// Rebuilding twice shows that the old actions are replaced: a rebuild that only appended would
// give eight titles instead of four.
TEST(MenuBarItem, TheKeepAwakeMenuIsRebuiltOnOpening) {
    MenuBarItem caffeine("caffeine", "cup.and.saucer", "Caffeine");
    ASSERT_TRUE(caffeine.menu());
    caffeine.rebuildMenu();
    caffeine.rebuildMenu();
    QStringList titles;
    for (QAction* a : caffeine.menu()->actions()) {
        titles << a->text();
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    EXPECT_EQ(titles, (QStringList{"Keep Awake", "Keep Awake for 15 Minutes", "Keep Awake for 1 Hour",
                                   "Keep Awake for 4 Hours"}));
    // An item for a plain tab has no menu, so its click is free to toggle the tab.
    MenuBarItem timer("timer", "timer", "Timer");
    EXPECT_FALSE(timer.menu());
}

// The popup is 380 by 500. The first icon has its centre at 700 + 12 = 712, so the left edge is
// 712 - 190 = 522 and the top is 24 + 6 = 30. At the right edge the limit is 1440 - 8 - 380 =
// 1052. For the icon at the bottom the popup goes above: 876 - 6 - 500 = 370.
TEST(ClipboardPopup, SitsCentredBelowItsIconAndInsideTheScreen) {
    const QRect screen(0, 0, 1440, 900);
    struct Case {
        QRect icon;
        QRect frame;
    };
    const Case cases[] = {
        {{700, 0, 24, 24}, {522, 30, 380, 500}},    // centred, 6 below
        {{0, 0, 24, 24}, {8, 30, 380, 500}},        // pushed right to 8 inside
        {{1420, 0, 20, 24}, {1052, 30, 380, 500}},  // pushed left to end 8 inside
        {{700, 876, 24, 24}, {522, 370, 380, 500}}, // a tray at the bottom: above the icon
    };
    for (const Case& c : cases) EXPECT_EQ(ClipboardPopup::frameFor(c.icon, screen), c.frame) << c.icon.x();
    // Too narrow for both margins: the right edge wins.
    EXPECT_EQ(ClipboardPopup::frameFor({100, 0, 20, 20}, {0, 0, 390, 900}).left(), 2);
}

namespace {
// Opens the shared popup over three known clips for each test. The popup outlives the fixture, so
// it is closed again afterwards and the next test starts from a hidden one.
struct ClipboardPopupKeys : ::testing::Test {
    ClipboardPopup& popup = ClipboardPopup::shared();
    void SetUp() override {
        registerSettingDefaults();
        QList<Clip> clips;
        for (const char* t : {"one", "two", "three"}) {
            Clip c;
            c.text = QString(t);
            clips << c;
        }
        // With three clips the digits 1 to 3 name one and 5 does not, which the digit test relies
        // on.
        Clipboard::shared().setItems(clips);
        popup.show(QRect(600, 0, 24, 24));
        ASSERT_TRUE(popup.isShown());
    }
    void TearDown() override { popup.close(); }
    // Keys go to the child that has the focus inside the panel, if there is one, as real typing
    // would; otherwise the panel itself gets them.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget* target = popup.panel();
        ASSERT_TRUE(target);
        if (QWidget* f = target->focusWidget()) target = f;
        QTest::keyClick(target, k, mods);
    }
};
} // namespace

TEST_F(ClipboardPopupKeys, EscapeCloses) {
    key(Qt::Key_Escape);
    EXPECT_FALSE(popup.isShown());
}

// A digit beyond the list and a digit with Control held both leave the popup open; only the last
// key, a plain 2, names a clip and closes it.
TEST_F(ClipboardPopupKeys, ADigitNamingAClipPastesItAndCloses) {
    key(Qt::Key_5); // only three clips
    EXPECT_TRUE(popup.isShown());
    key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(popup.isShown());
    key(Qt::Key_2);
    EXPECT_FALSE(popup.isShown());
}

TEST_F(ClipboardPopupKeys, DigitsPassOnWhenTheSettingIsOff) {
    // Set while the popup is already open, so the key handling has to follow the setting as it is
    // at the key press.
    Defaults::shared().set("clipboard.pasteNumbers", false);
    key(Qt::Key_2);
    EXPECT_TRUE(popup.isShown());
    // The popup is still open after the digit, so the first toggle closes it and the second, given
    // an empty rectangle, opens it again.
    popup.toggle(QRect(600, 0, 24, 24));
    EXPECT_FALSE(popup.isShown());
    popup.toggle(QRect());
    EXPECT_TRUE(popup.isShown()); // no icon rectangle: at the pointer
}
