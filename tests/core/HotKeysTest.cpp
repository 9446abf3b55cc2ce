#include "core/HotKeys.h"
#include "core/NotchModel.h"
#include "core/Shortcut.h"
#include "platform/Defaults.h"
#include "platform/GlobalHotKeys.h"
#include "settings/SettingsData.h"

#include <QCoreApplication>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Takes what is free, like the system: a combination held by "another program" or already
// registered is refused.
class FakeGrabber : public HotKeyGrabber {
public:
    struct Registration {
        quint32 id;
        QString display;
    };
    bool grab(quint32 id, quint16 keyCode, quint32 flags) override {
        const QString display = Shortcut{keyCode, flags}.display();
        if (takenElsewhere.contains(display)) return false;
        for (const Registration& r : registered)
            if (r.display == display) return false;
        registered.append({id, display});
        return true;
    }
    void ungrabAll() override {
        registered.clear();
        ++ungrabs;
    }
    // The user presses a combination.
    void press(const char* display) {
        for (const Registration& r : registered)
            if (r.display == QString::fromUtf8(display) && onPressed) onPressed(r.id);
    }
    QStringList displays() const {
        QStringList l;
        for (const Registration& r : registered) l << r.display;
        return l;
    }

    QSet<QString> takenElsewhere;
    QList<Registration> registered;
    int ungrabs = 0;
};

class HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerSettingDefaults();
        HotKeys::installGrabber(&grabber);
    }
    void TearDown() override { HotKeys::installGrabber(nullptr); }
    void press(const char* display) {
        grabber.press(display);
        QCoreApplication::processEvents();
    }
    void set(const char* key, const char* display) { Defaults::shared().set(key, QString::fromUtf8(display)); }

    FakeGrabber grabber;
    NotchModel& model = NotchModel::shared();
};

} // namespace

TEST_F(HotKeysTest, BindsFortyFourKeysNamedActionsFirst) {
    const QStringList& keys = HotKeys::keys();
    ASSERT_EQ(keys.size(), 44);
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"shortcut.open", "shortcut.hide", "shortcut.clipboard"}));
    EXPECT_EQ(keys.at(15), "shortcut.typingSounds");
    EXPECT_EQ(keys.at(16), "shortcut.tab.home");
    EXPECT_EQ(keys.last(), "shortcut.tab.allTools");
}

TEST_F(HotKeysTest, DefaultShortcutsRegisterInBindingOrderWithRunningIds) {
    HotKeys::reload();
    EXPECT_EQ(grabber.displays(), (QStringList{"⌃⌥N", "⌥Space", "⌃⌥C", "⌃⌥⌘←", "⌃⌥⌘Return", "⌃⌥⌘→", "⌃⌥K", "⌃⌥L"}));
    EXPECT_EQ(HotKeys::idFor("shortcut.open"), 1u);
    EXPECT_EQ(HotKeys::idFor("shortcut.launcherWheel"), 8u);
    EXPECT_EQ(HotKeys::idFor("shortcut.pomodoro"), 0u) << "empty default: no hot key";
}

TEST_F(HotKeysTest, RefusedOrUnusableSettingsLeaveTheirActionUnbound) {
    grabber.takenElsewhere.insert("⌥Space");
    set("shortcut.palette", "⌃⌥N");      // the same as "shortcut.open", which binds first
    set("shortcut.clipboard", "garbage"); // does not parse
    HotKeys::reload();
    EXPECT_EQ(HotKeys::idFor("shortcut.open"), 1u);
    EXPECT_EQ(HotKeys::idFor("shortcut.hide"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.clipboard"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.palette"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.snapLeft"), 2u) << "refusals take no id";
    model.close();
    press("⌃⌥N");
    EXPECT_TRUE(model.isOpen()) << "the combination runs the first binding's action";
}

TEST_F(HotKeysTest, ReloadReplacesEveryRegistration) {
    HotKeys::reload();
    const int before = grabber.ungrabs;
    set("shortcut.palette", "");
    set("shortcut.pomodoro", "⌃⌥P");
    HotKeys::reload();
    EXPECT_EQ(grabber.ungrabs, before + 1);
    EXPECT_FALSE(grabber.displays().contains("⌃⌥K"));
    EXPECT_TRUE(grabber.displays().contains("⌃⌥P"));
    EXPECT_EQ(grabber.displays().size(), 8);
}

TEST_F(HotKeysTest, OpenShortcutTogglesAndRunsOnlyFromTheEventLoop) {
    HotKeys::reload();
    model.close();
    grabber.press("⌃⌥N");
    EXPECT_FALSE(model.isOpen()) << "the action is queued, never run inside the key event";
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.isOpen());
    press("⌃⌥N");
    EXPECT_FALSE(model.isOpen());
}

TEST_F(HotKeysTest, TabShortcutOpensThatTabOrClosesItWhenShown) {
    set("shortcut.tab.timer", "⌃⌥T");
    HotKeys::reload();
    model.close();
    press("⌃⌥T");
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), Tab::Timer);
    press("⌃⌥T");
    EXPECT_FALSE(model.isOpen());

    model.open(Tab::Clipboard);
    press("⌃⌥T");
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), Tab::Timer) << "another tab shown: switch, not close";

    model.close();
    Defaults::shared().set("notificationsOnly", true);
    press("⌃⌥T");
    EXPECT_TRUE(model.isOpen()) << "a named tab opens even in notifications-only mode";
}

TEST_F(HotKeysTest, ClipboardTogglesCalendarOnlyOpens) {
    set("shortcut.calendar", "⌃⌥E");
    HotKeys::reload();
    model.close();
    press("⌃⌥C");
    EXPECT_EQ(model.tab(), Tab::Clipboard);
    press("⌃⌥C");
    EXPECT_FALSE(model.isOpen());
    press("⌃⌥E");
    press("⌃⌥E");
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), Tab::Calendar);
}

TEST_F(HotKeysTest, TypingSoundsAndHideToggle) {
    set("shortcut.typingSounds", "⌃⌥S");
    HotKeys::reload();
    Defaults::shared().set("typingSounds.enabled", false);
    press("⌃⌥S");
    EXPECT_TRUE(Defaults::shared().boolValue("typingSounds.enabled"));
    press("⌃⌥S");
    EXPECT_FALSE(Defaults::shared().boolValue("typingSounds.enabled"));

    const bool hidden = model.hidden();
    press("⌥Space");
    EXPECT_EQ(model.hidden(), !hidden);
}

TEST_F(HotKeysTest, SpaceShortcutsPassTheAccessibilityGate) {
    set("shortcut.nextSpace", "⌃⌥→");
    HotKeys::reload();
    press("⌃⌥→");
    // No X11 in tests: the gate says so instead of switching.
    ASSERT_TRUE(model.hud());
    EXPECT_EQ(model.hud()->text, QString("Needs an X11 session — click for details"));
}

TEST_F(HotKeysTest, UnknownIdDoesNothing) {
    HotKeys::reload();
    model.close();
    HotKeys::pressed(0);
    HotKeys::pressed(999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.isOpen());
}

TEST(HotKeysWithoutX11, EveryBindingStaysUnbound) {
    registerSettingDefaults();
    HotKeys::reload();
    EXPECT_FALSE(GlobalHotKeys::shared().available());
    for (const QString& key : HotKeys::keys()) EXPECT_EQ(HotKeys::idFor(key), 0u) << key.toStdString();
}
