/*
 * Exercises how stored shortcut settings become system-wide hot keys and how a press turns into an
 * action on the island model. A fake grabber stands in for the window system: HotKeys::reload()
 * reads the settings and asks it for each combination, and the tests compare what it ends up
 * holding with the ids HotKeys reports, where 0 means unbound. A press travels back from the fake
 * by id and its action runs only when the event loop turns. Settings, model and the installed
 * grabber are shared across the process, so tests put the state they depend on in place first. The
 * last test runs with no fake at all.
 */
#include "app/HotKeys.h"
#include "core/NotchModel.h"
#include "core/Shortcut.h"
#include "core/TakenShortcuts.h"
#include "platform/files/Defaults.h"
#include "platform/x11/GlobalHotKeys.h"
#include "settings/SettingsData.h"

#include <QCoreApplication>
#include <QHash>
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
    // The order of the checks decides the answer: a combination in takenElsewhere is reported as
    // Taken even if it is registered here too, while a second request for one already registered
    // is Unusable. Both refusals leave the list untouched, and the tests rely on the two being
    // told apart, since only Taken is announced to the user.
    Grab grab(quint32 id, quint16 keyCode, quint32 flags) override {
        const QString display = Shortcut{keyCode, flags}.display();
        if (takenElsewhere.contains(display)) return Grab::Taken;
        for (const Registration& r : registered)
            if (r.display == display) return Grab::Unusable;
        registered.append({id, display});
        return Grab::Grabbed;
    }
    // Counts calls, not released keys, so it goes up even when nothing was registered. A test can
    // then check that one reload clears exactly once.
    void ungrabAll() override {
        registered.clear();
        ++ungrabs;
    }
    // The user presses a combination.
    void press(const char* display) {
        // Works by the written form of the combination and hands back only the id, as registered.
        // A combination that was refused or never asked for matches nothing, so pressing it has no
        // effect.
        for (const Registration& r : registered)
            if (r.display == QString::fromUtf8(display) && onPressed) onPressed(r.id);
    }
    QStringList displays() const {
        QStringList l;
        for (const Registration& r : registered) l << r.display;
        return l;
    }

    // Entries must be spelled exactly as Shortcut::display() writes them, such as "⌥Space"; any
    // other spelling would match nothing and the combination would be granted.
    QSet<QString> takenElsewhere;
    QList<Registration> registered;
    int ungrabs = 0;
};

class HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerSettingDefaults();
        // Hands over the address of a fixture member, which dies with the test. TearDown puts
        // nullptr back so that no later reload reaches a destroyed fake.
        HotKeys::installGrabber(&grabber);
    }
    void TearDown() override { HotKeys::installGrabber(nullptr); }
    void press(const char* display) {
        grabber.press(display);
        // The press only queues the action; without this turn of the event loop the model would
        // still show its old state.
        QCoreApplication::processEvents();
    }
    // Changes the stored setting alone. The tests call HotKeys::reload() afterwards to have it
    // turned into a registration.
    void set(const char* key, const char* display) { Defaults::shared().set(key, QString::fromUtf8(display)); }

    FakeGrabber grabber;
    // The one shared model, not a fresh one per test: open, hidden and tab state carry over, which
    // is why tests close it or read its state before pressing.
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
    // The eight defaults that are not empty, in binding order. Ids count up from 1 along this
    // list, so "⌃⌥C" in third place gives the clipboard id 3.
    EXPECT_EQ(grabber.displays(), (QStringList{"⌃⌥N", "⌥Space", "⌃⌥C", "⌃⌥⌘←", "⌃⌥⌘Return", "⌃⌥⌘→", "⌃⌥K", "⌃⌥L"}));
    EXPECT_EQ(HotKeys::idFor("shortcut.open"), 1u);
    EXPECT_EQ(HotKeys::idFor("shortcut.clipboard"), 3u);
    EXPECT_NE(HotKeys::idFor("shortcut.launcherWheel"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.pomodoro"), 0u) << "empty default: no hot key";
}

// Every binding given a combination of its own: exactly those whose action exists are grabbed, and
// the others keep what the user set for when their action comes.
TEST_F(HotKeysTest, TheGrabTableListsExactlyTheShortcutsWithActions) {
    const QStringList& keys = HotKeys::keys();
    // Must stay in binding order, because it is compared below as a list and not as a set. These
    // 16 named actions are followed by the tab keys in the order keys() gives them.
    QStringList expected{"shortcut.open",     "shortcut.hide",       "shortcut.clipboard",     "shortcut.calendar",
                         "shortcut.pomodoro", "shortcut.plainPaste", "shortcut.joinMeeting",   "shortcut.snapLeft",
                         "shortcut.snapFull", "shortcut.snapRight",  "shortcut.prevSpace",     "shortcut.nextSpace",
                         "shortcut.palette",  "shortcut.dictate",    "shortcut.launcherWheel", "shortcut.typingSounds"};
    for (const QString& key : keys)
        if (key.startsWith("shortcut.tab.")) expected << key;
    // Every binding's action exists now; a future one without its action goes here.
    const QStringList missing{};
    // Forces a newly added binding to be entered in one of the two lists before the test can pass.
    ASSERT_EQ(expected.size() + missing.size(), keys.size());

    QHash<QString, QString> chosen;
    for (int i = 0; i < keys.size(); ++i) {
        // Gives 44 different combinations from 26 letters: indexes 0 to 25 take A to Z with the
        // first set of modifiers, then index 26 starts again at A with the second, and index 43
        // ends at R. A repeat would be refused as a duplicate and spoil the comparison.
        const QChar letter('A' + i % 26);
        chosen.insert(keys[i], (i < 26 ? QString::fromUtf8("⌃⌥⇧") : QString::fromUtf8("⇧⌘")) + letter);
        Defaults::shared().set(keys[i], chosen.value(keys[i]));
    }
    HotKeys::reload();

    QStringList grabbed;
    for (const QString& key : keys)
        if (HotKeys::idFor(key) != 0) grabbed << key;
    EXPECT_EQ(grabbed, expected);
    QStringList displays;
    for (const QString& key : expected) displays << chosen.value(key);
    EXPECT_EQ(grabber.displays(), displays) << "nothing else is taken from other programs";
    for (const QString& key : missing) {
        EXPECT_EQ(HotKeys::idFor(key), 0u) << key.toStdString();
        EXPECT_EQ(Defaults::shared().string(key), chosen.value(key)) << key.toStdString() << " is kept";
    }

    // The typing-sounds key flips its switch, both ways.
    Defaults::shared().set("typingSounds.enabled", false);
    press(chosen.value("shortcut.typingSounds").toUtf8().constData());
    EXPECT_TRUE(Defaults::shared().boolValue("typingSounds.enabled"));
    press(chosen.value("shortcut.typingSounds").toUtf8().constData());
    EXPECT_FALSE(Defaults::shared().boolValue("typingSounds.enabled"));
}

TEST_F(HotKeysTest, RefusedOrUnusableSettingsLeaveTheirActionUnbound) {
    grabber.takenElsewhere.insert("⌥Space");
    set("shortcut.pomodoro", "⌃⌥N");      // the same as "shortcut.open", which binds first
    set("shortcut.clipboard", "garbage"); // does not parse
    set("shortcut.calendar", "⌃⌥E");
    // In binding order: open gets id 1, hide is taken, clipboard does not parse, calendar gets id
    // 2, and pomodoro asks for "⌃⌥N" again and is refused.
    HotKeys::reload();
    EXPECT_EQ(HotKeys::idFor("shortcut.open"), 1u);
    EXPECT_EQ(HotKeys::idFor("shortcut.hide"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.clipboard"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.pomodoro"), 0u);
    EXPECT_EQ(HotKeys::idFor("shortcut.calendar"), 2u) << "refusals take no id";
    model.close();
    press("⌃⌥N");
    EXPECT_TRUE(model.isOpen()) << "the combination runs the first binding's action";
}

// A combination another program holds is known as taken by its settings key and said on the island
// once per combination, in the Linux desktop's words; a combination that is merely unusable (ours
// twice, no such key) is not blamed on anyone.
TEST_F(HotKeysTest, TakenCombinationsAreMarkedAndSaidOnce) {
    struct Case {
        const char* name;
        QStringList takenElsewhere;
        QStringList takenKeys;
        const char* said; // nullptr: nothing new is said
    } cases[] = {
        {"one", {"⌥Space"}, {"shortcut.hide"}, "Alt+Space is used by another program"},
        {"the same again", {"⌥Space"}, {"shortcut.hide"}, nullptr},
        {"two new",
         {"⌥Space", "⌃⌥C", "⌃⌥K"},
         {"shortcut.hide", "shortcut.clipboard", "shortcut.palette"},
         "Ctrl+Alt+C and Ctrl+Alt+K are used by other programs"},
        {"three new",
         {"⌃⌥L", "⌃⌥N", "⌃⌥⌘Return"},
         {"shortcut.open", "shortcut.snapFull", "shortcut.launcherWheel"},
         "Ctrl+Alt+N and 2 more shortcuts are used by other programs"},
        {"free again", {}, {}, nullptr},
    };
    set("shortcut.pomodoro", "⌃⌥V"); // the same as plain paste below: ours twice, not taken
    set("shortcut.plainPaste", "⌃⌥V");
    // The rows build on each other and cannot be reordered: what an earlier reload announced is
    // not announced again. In the third row "⌥Space" is still taken, but the message names just
    // the two new combinations.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grabber.takenElsewhere = QSet<QString>(c.takenElsewhere.begin(), c.takenElsewhere.end());
        // A marker message: if the reload has nothing new to say, "before" is still showing, which
        // is how a row with nullptr is checked.
        model.flash(HUD::message("x", "before"), 1.5);
        HotKeys::reload();
        const QSet<QString> keys(c.takenKeys.begin(), c.takenKeys.end());
        EXPECT_EQ(TakenShortcuts::shared().keys(), keys);
        ASSERT_TRUE(model.hud());
        EXPECT_EQ(model.hud()->text, c.said ? QString::fromUtf8(c.said) : QString("before"));
        for (const QString& key : c.takenKeys) EXPECT_EQ(HotKeys::idFor(key), 0u) << key.toStdString();
    }
}

TEST_F(HotKeysTest, ReloadReplacesEveryRegistration) {
    HotKeys::reload();
    // Read after the first reload, so the difference measures the second one alone.
    const int before = grabber.ungrabs;
    set("shortcut.clipboard", "");
    set("shortcut.pomodoro", "⌃⌥P");
    HotKeys::reload();
    EXPECT_EQ(grabber.ungrabs, before + 1);
    EXPECT_FALSE(grabber.displays().contains("⌃⌥C"));
    EXPECT_TRUE(grabber.displays().contains("⌃⌥P"));
    // Eight defaults, less the emptied clipboard shortcut, plus the new pomodoro one.
    EXPECT_EQ(grabber.displays().size(), 8);
}

TEST_F(HotKeysTest, OpenShortcutTogglesAndRunsOnlyFromTheEventLoop) {
    HotKeys::reload();
    model.close();
    // Calls the fake directly, not the fixture's press(), which would run the event loop and hide
    // the moment between key event and action.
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

    // Opens a different tab first, so that the same key has to switch tabs here where it closed
    // the island above.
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
    // The second press is the point: the clipboard key would close its tab here, the calendar key
    // leaves it open.
    press("⌃⌥E");
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), Tab::Calendar);
}

TEST_F(HotKeysTest, HideToggles) {
    HotKeys::reload();
    // Read, not assumed, since an earlier test may have left the shared model hidden.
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
    // 0 is what idFor() returns for an unbound key and 999 is far above any id handed out for 44
    // bindings. The event loop is run before checking, as a wrongly queued action would not show
    // until then.
    HotKeys::pressed(0);
    HotKeys::pressed(999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.isOpen());
}

// A plain TEST without the fixture, so no fake is installed and the defaults, though registered as
// settings, must all end with id 0.
TEST(HotKeysWithoutX11, EveryBindingStaysUnbound) {
    registerSettingDefaults();
    HotKeys::reload();
    EXPECT_FALSE(GlobalHotKeys::shared().available());
    for (const QString& key : HotKeys::keys()) EXPECT_EQ(HotKeys::idFor(key), 0u) << key.toStdString();
}
