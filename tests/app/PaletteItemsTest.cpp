// The palette's entries: their order and titles, what each runs, and which Focus modes, tabs and
// applications are listed.
#include "app/PaletteItems.h"
#include "core/NotchModel.h"
#include "platform/apps/AppIndex.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/TestFiles.h"
#include "timer/Countdown.h"
#include "tools/PaletteModel.h"
#include "trackers/FocusModes.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using PaletteItems::Hooks;
using PaletteItems::State;

// Hooks that write down what ran.
struct Recorder {
    // The names in the order the hooks ran, so one comparison checks what ran, how often and in
    // which order. The hooks keep a pointer to this recorder, which must therefore outlive every
    // item built with them.
    QStringList ran;
    Hooks hooks() {
        Hooks h;
        // A function that makes functions: note("mic") returns a hook that appends "mic" when it
        // is called. The hook keeps only the pointer to the text, which is enough because string
        // literals live as long as the program.
        const auto note = [this](const char* what) { return [this, what] { ran << what; }; };
        h.caffeine = note("caffeine");
        h.cleanKeyboard = note("cleanKeyboard");
        h.cleanScreen = note("cleanScreen");
        h.lockScreen = note("lockScreen");
        h.displayOff = note("displayOff");
        h.screenshot = note("screenshot");
        h.scrollShot = note("scrollShot");
        h.markUp = note("markUp");
        h.record = note("record");
        h.pickColor = note("pickColor");
        h.scanQR = note("scanQR");
        h.identifySong = note("identifySong");
        h.dictate = note("dictate");
        h.pomodoro = note("pomodoro");
        h.timer = note("timer");
        h.stopwatch = note("stopwatch");
        h.mic = note("mic");
        h.sound = note("sound");
        h.cameraGuard = note("cameraGuard");
        h.privacy = note("privacy");
        h.launcherWheel = note("launcherWheel");
        h.hideLumbra = note("hideLumbra");
        h.settings = note("settings");
        // The hooks with an argument write a word before it, as in "tab timer", so a tab, a
        // shortcut, a pane and an application of the same name stay distinct in the record.
        h.openTab = [this](Tab tab) { ran << "tab " + Tabs::rawName(tab); };
        h.runShortcut = [this](const QString& name) { ran << "shortcut " + name; };
        h.openPane = [this](const QString& pane) { ran << "pane " + pane; };
        h.openApp = [this](const PaletteItems::App& app) { ran << "app " + app.id; };
        return h;
    }
};

// Builds palettes whose items report to the recorder instead of acting. Items read settings and
// Focus modes from the fixture, so a test can change either before or after building.
class PaletteItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerSettingDefaults();
        // Without a bound shortcut no Focus mode is listed, so tests that count positions can
        // start from a list with none.
        Defaults::shared().remove("focus.shortcut.dnd");
        Defaults::shared().remove("focus.shortcut.sleep");
    }
    // Each call makes new items from the given state, all of them reporting to the one recorder.
    QList<PaletteItem> build(const State& state = {}) { return PaletteItems::build(state, focus, recorder.hooks()); }
    static QStringList titles(const QList<PaletteItem>& items) {
        QStringList out;
        for (const auto& i : items) out << i.title;
        return out;
    }
    // Returns a pointer into the given list, or null when no title matches exactly. The list must
    // stay alive and unchanged while the pointer is used, which is why callers keep it in a named
    // variable.
    static const PaletteItem* find(const QList<PaletteItem>& items, const QString& title) {
        for (const auto& i : items)
            if (i.title == title) return &i;
        return nullptr;
    }

    FocusModes focus{Defaults::shared(), nullptr, {}};
    Recorder recorder;
};

} // namespace

TEST_F(PaletteItemsTest, TheTwentyThreeActionsComeFirstInTheirOrderWithTheirSymbols) {
    const QList<PaletteItem> items = build();
    // The positions matter beyond this test: the state table below picks its entries by index,
    // such as 14 for the timer and 21 for hiding the island.
    const QList<std::pair<const char*, const char*>> expected{
        {"Turn On Caffeine", "cup.and.saucer.fill"},
        {"Clean Keyboard", "keyboard"},
        {"Clean Screen", "sparkles"},
        {"Lock Screen", "lock.fill"},
        {"Turn Off Display", "display"},
        {"Screenshot to Shelf", "camera.viewfinder"},
        {"Scrolling Screenshot", "arrow.up.and.down.square"},
        {"Mark Up Last Screenshot", "pencil.tip.crop.circle"},
        {"Record Screen", "record.circle"},
        {"Pick a Color", "eyedropper"},
        {"Scan QR Code", "qrcode.viewfinder"},
        {"Identify Song", "shazam.logo"},
        {"Dictate", "waveform"},
        {"Start Pomodoro", "brain.head.profile"},
        {"Start Timer", "timer"},
        {"Start Stopwatch", "stopwatch"},
        {"Mute Microphone", "mic.slash.fill"},
        {"Mute Sound", "speaker.slash.fill"},
        {"Arm Camera Guard", "video.slash.fill"},
        {"Turn On Privacy Mode", "lock.shield"},
        {"Launcher Wheel", "circle.grid.3x3.fill"},
        {"Hide Lumbra", "eye.slash"},
        {"Lumbra Settings", "gearshape.fill"},
    };
    // Guards the indexing below. It is not an equality, since other entries, such as the settings
    // panes, follow the actions.
    ASSERT_GE(items.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items[i].title, expected[i].first) << i;
        EXPECT_EQ(items[i].icon, expected[i].second) << i;
        // An application id is set on application entries; an action must leave it empty.
        EXPECT_TRUE(items[i].app.isEmpty()) << i;
    }
    // Each runs its own action, and only that.
    const QStringList actions{"caffeine", "cleanKeyboard", "cleanScreen", "lockScreen", "screenshot",   "scrollShot",
                              "markUp",   "record",        "pickColor",   "scanQR",     "identifySong", "dictate",
                              "pomodoro", "timer",         "stopwatch",   "mic",        "sound",        "cameraGuard",
                              "privacy",  "launcherWheel", "hideLumbra",  "settings"};
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (i != 4) items[i].run(); // the display is turned off later: below
    // Comparing the whole list shows that no item ran a second hook, none stayed silent and none
    // ran another's.
    EXPECT_EQ(recorder.ran, actions);
}

// Each row changes one part of the state and looks at one fixed position, so a title may change
// but its entry may not move.
TEST_F(PaletteItemsTest, TitlesFollowTheStateTheyWereBuiltFrom) {
    struct Case {
        const char* name;
        std::function<void(State&)> change;
        int index;
        const char* title;
    };
    // With both timer flags set the title is "Pause Timer", so the order in which the flags are
    // looked at counts.
    const Case cases[] = {
        {"keep-awake on", [](State& s) { s.caffeine = true; }, 0, "Turn Off Caffeine"},
        {"timer running", [](State& s) { s.timerRunning = true; }, 14, "Pause Timer"},
        {"timer paused", [](State& s) { s.timerPaused = true; }, 14, "Resume Timer"},
        {"running wins over paused", [](State& s) { s.timerRunning = s.timerPaused = true; }, 14, "Pause Timer"},
        {"stopwatch running", [](State& s) { s.stopwatchRunning = true; }, 15, "Stop Stopwatch"},
        {"microphone muted", [](State& s) { s.micMuted = true; }, 16, "Unmute Microphone"},
        {"sound muted", [](State& s) { s.muted = true; }, 17, "Unmute Sound"},
        {"guard armed", [](State& s) { s.cameraGuard = true; }, 18, "Disarm Camera Guard"},
        {"privacy on", [](State& s) { s.privacy = true; }, 19, "Turn Off Privacy Mode"},
        {"island hidden", [](State& s) { s.hidden = true; }, 21, "Show Lumbra"},
    };
    for (const Case& c : cases) {
        // A fresh state for each row, so no earlier change carries over.
        State s;
        c.change(s);
        EXPECT_EQ(build(s)[c.index].title, c.title) << c.name;
    }
}

TEST_F(PaletteItemsTest, TheDisplayGoesDarkOnlyAfterTheKeyIsLetGo) {
    const QList<PaletteItem> items = build();
    const PaletteItem* off = find(items, "Turn Off Display");
    ASSERT_NE(off, nullptr);
    off->run();
    // Gives anything queued without a delay its chance to run. The record must still be empty
    // afterwards, which shows that the hook waits for real time to pass and not just for the next
    // turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.ran.isEmpty()) << "not at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.ran.isEmpty(); }, 5000));
    EXPECT_EQ(recorder.ran, QStringList{"displayOff"});
}

TEST_F(PaletteItemsTest, TabsShortcutsPanesAndAppsFollowInThatOrder) {
    State s;
    // Given in the order Timer, Home and expected back in that order: build keeps the caller's
    // order and does not sort.
    s.tabs = {Tab::Timer, Tab::Home};
    s.shortcuts = {"Backup", "Quiet Hours"};
    s.apps = {{"org.example.Calc", "Calculator", "accessories-calculator"}, {"xterm", "XTerm", ""}};
    const QList<PaletteItem> items = build(s);
    const QStringList all = titles(items);
    // The leading colons are needed: inside its own initialiser the bare name would already mean
    // this variable and not the function.
    const qsizetype panes = ::panes().size();
    // 23 actions, 2 tabs, 2 shortcuts, all the settings panes and 2 applications. Focus modes add
    // nothing because none is bound here.
    ASSERT_EQ(items.size(), 23 + 2 + 2 + panes + 2);
    // Tabs are at 23 and 24, shortcuts at 25 and 26, panes begin at 27 and applications at 27 plus
    // the number of panes.
    EXPECT_EQ(all.mid(23, 4), (QStringList{"Open " + Tabs::title(Tab::Timer), "Open " + Tabs::title(Tab::Home),
                                           "Run Backup", "Run Quiet Hours"}));
    EXPECT_EQ(items[23].icon, Tabs::icon(Tab::Timer));
    EXPECT_EQ(items[25].icon, "square.stack.3d.up.fill");
    const Pane& first = ::panes().first();
    EXPECT_EQ(items[27].title, QString::fromUtf8("Settings › ") + first.title);
    EXPECT_EQ(items[27].icon, first.icon);
    EXPECT_EQ(all.mid(27 + panes), (QStringList{"Calculator", "XTerm"}));
    const PaletteItem& calc = items[27 + panes];
    // Application entries share the symbol "app"; the icon named by the application itself travels
    // separately in appIcon.
    EXPECT_EQ(calc.icon, "app");
    EXPECT_EQ(calc.app, "org.example.Calc");
    EXPECT_EQ(calc.appIcon, "accessories-calculator");

    // One of each kind is run, and the second shortcut is chosen on purpose: "Quiet Hours" in the
    // record shows that each item carries its own argument.
    items[23].run();
    items[26].run();
    items[27].run();
    calc.run();
    EXPECT_EQ(recorder.ran,
              (QStringList{"tab timer", "shortcut Quiet Hours", "pane " + first.id, "app org.example.Calc"}));
}

// An unset QVariant means that no value is stored at all, which is a different case from a stored
// empty string, yet both must leave the mode out.
TEST_F(PaletteItemsTest, OnlyFocusModesWithABoundShortcutAreListed) {
    struct Case {
        const char* name;
        QVariant dnd, sleep;
        QStringList listed;
    };
    const Case cases[] = {
        {"none bound", {}, {}, {}},
        {"both bound", "Quiet", "Night", {"Turn On Do Not Disturb", "Turn On Sleep"}},
        {"None is no binding", "None", "Night", {"Turn On Sleep"}},
        {"empty is no binding", "Quiet", "", {"Turn On Do Not Disturb"}},
    };
    for (const Case& c : cases) {
        // Writes both keys for every row, removing one where the row has no value, so a binding
        // from the row before cannot linger.
        for (auto [key, value] : {std::pair{"focus.shortcut.dnd", c.dnd}, std::pair{"focus.shortcut.sleep", c.sleep}}) {
            if (value.isValid())
                Defaults::shared().set(key, value);
            else
                Defaults::shared().remove(key);
        }
        // Matches by ending, so both the "Turn On" and the "Turn Off" form of a mode would be
        // caught.
        QStringList focusTitles;
        for (const QString& t : titles(build()))
            if (t.endsWith("Do Not Disturb") || t.endsWith(" Sleep")) focusTitles << t;
        EXPECT_EQ(focusTitles, c.listed) << c.name;
    }
}

TEST_F(PaletteItemsTest, TheActiveModeSaysTurnOffAndBothRunTheShortcutBoundWhenChosen) {
    Defaults::shared().set("focus.shortcut.dnd", "Quiet");
    Defaults::shared().set("focus.shortcut.sleep", "Night");
    // Makes Sleep the active mode before the items are built, since the titles are fixed at that
    // moment.
    focus.update(QString(FocusModes::kSleep));
    const QList<PaletteItem> items = build();
    const PaletteItem* dnd = find(items, "Turn On Do Not Disturb");
    const PaletteItem* sleep = find(items, "Turn Off Sleep");
    ASSERT_TRUE(dnd && sleep);
    EXPECT_EQ(sleep->icon, "bed.double.fill");
    // Both pointers lead into the same contiguous list, so their difference is a distance in
    // entries; 1 means that Sleep comes directly after Do Not Disturb.
    EXPECT_EQ(sleep - dnd, 1) << "modes in list order, right after the tabs";

    // Turning a mode off runs the same bound shortcut as turning it on.
    sleep->run();
    // Changed after the items were built: the run must give "Calm" and not "Quiet", so the item
    // looks its binding up when run. With "None" stored afterwards the next run adds nothing, and
    // the record ends with two entries.
    Defaults::shared().set("focus.shortcut.dnd", "Calm");
    dnd->run();
    Defaults::shared().set("focus.shortcut.dnd", "None");
    dnd->run();
    EXPECT_EQ(recorder.ran, (QStringList{"shortcut Night", "shortcut Calm"}))
        << "the binding of the moment runs; a binding removed since does nothing";
}

TEST_F(PaletteItemsTest, AnOpenPaletteKeepsTheTitlesItOpenedWith) {
    Countdown& countdown = Countdown::shared();
    // A start time means that the stopwatch is running. The titles below assume that it is
    // stopped, and a toggle stops it.
    if (countdown.stopwatchStart()) countdown.toggleStopwatch();
    // The real provider is used here, not the fixture's build, because the question is when the
    // palette asks for its items.
    Palette::setProvider(&PaletteItems::items);
    Palette::show();
    ASSERT_NE(Palette::model(), nullptr);
    // Looks the entry up by its symbol, since the title is the very thing that changes. An empty
    // result would mean that the entry is missing.
    const auto stopwatchTitle = [] {
        for (const auto& i : Palette::model()->shown())
            if (i.icon == "stopwatch") return i.title;
        return QString();
    };
    EXPECT_EQ(stopwatchTitle(), "Start Stopwatch");
    countdown.toggleStopwatch();
    EXPECT_EQ(stopwatchTitle(), "Start Stopwatch") << "fixed while open";
    // Closing and showing again makes the palette ask the provider anew, and only then does the
    // running stopwatch show in the title.
    Palette::close();
    Palette::show();
    EXPECT_EQ(stopwatchTitle(), "Stop Stopwatch") << "the next opening reads the state again";
    Palette::close();
    // The stopwatch and the provider are shared by the whole process, so both are put back:
    // stopped, and none set.
    countdown.toggleStopwatch();
    Palette::setProvider({});
}

TEST_F(PaletteItemsTest, ApplicationsComeFromTheIndexByNameWithoutTheHiddenOnes) {
    // Entries are spread over the user's data directory and a system one, so the list must merge
    // both.
    const QString home = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    const QString system = qEnvironmentVariable("HOME") + "/palette-system";
    // Has to be set before the index starts, as that is when the directories to search are needed.
    qputenv("XDG_DATA_DIRS", system.toUtf8());
    // Writes the smallest useful desktop entry; extra adds whole lines, each with its own line
    // break.
    const auto entry = [](const char* name, const char* extra = "") {
        return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=true\n" + extra;
    };
    writeFile(home + "/xterm.desktop", entry("XTerm", "Icon=mini.xterm\n"));
    // The lower-case name tests the sorting: by character code "calculator" would come after
    // "XTerm", while ignoring case puts it between "Beta" and "XTerm".
    writeFile(system + "/applications/org.example.Calc.desktop", entry("calculator", "Icon=/opt/calc.png\n"));
    writeFile(system + "/applications/org.example.Helper.desktop", entry("Helper", "NoDisplay=true\n"));
    writeFile(system + "/applications/org.example.Gone.desktop", entry("Gone", "Hidden=true\n"));
    // A file in a subfolder gets an id with a dash in place of the slash, so vendor/beta.desktop
    // becomes "vendor-beta".
    writeFile(system + "/applications/vendor/beta.desktop", entry("Beta"));

    AppIndex index;
    index.start();
    // The index fills in the background, and asking it for applications too early could give an
    // incomplete list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return index.ready(); }, 10000));
    const QList<PaletteItems::App> apps = PaletteItems::apps(index);
    QStringList shown;
    // Name, id and icon are joined with spaces. Beta has no icon, which is why its expected text
    // ends in a space.
    for (const auto& a : apps) shown << a.name + " " + a.id + " " + a.icon;
    EXPECT_EQ(shown,
              (QStringList{"Beta vendor-beta ", "calculator org.example.Calc /opt/calc.png", "XTerm xterm mini.xterm"}))
        << "by name whatever the case; NoDisplay and Hidden left out";

    State s;
    s.apps = apps;
    const QList<PaletteItem> items = build(s);
    // Applications close the palette in the order they were given, so the last entry is the last
    // one by name.
    const PaletteItem& last = items.last();
    EXPECT_EQ(last.title, "XTerm");
    EXPECT_EQ(last.app, "xterm");
    EXPECT_EQ(last.appIcon, "mini.xterm");
    // The query is in lower case and the title is not, so the filter must ignore case, and it must
    // drop all the other entries.
    EXPECT_EQ(titles(Palette::filter(items, "xterm")), QStringList{"XTerm"});
}

// On a fresh home Activity, Timer, Calendar and Terminal are off: asked to open one, the palette
// names the switch that shows it and leads to its pane instead of finding nothing.
TEST_F(PaletteItemsTest, ATabThatIsOffAnswersWithTheSwitchThatShowsIt) {
    Defaults& d = Defaults::shared();
    // Removing the keys lets the registered defaults apply, which have these four tabs off.
    for (const char* key : {"activity.enabled", "tab.timer", "tab.calendar", "tab.terminal"}) d.remove(key);
    // The pane is the id the item must open and need not resemble the tab: Timer and Calendar are
    // both switched on in "tabs".
    const struct {
        Tab tab;
        const char* pane;
        const char* title;
    } cases[] = {
        {Tab::Activity, "activity", "Open Activity \u2014 turn on Settings \u203A Activity \u203A Activity Tracking"},
        {Tab::Timer, "tabs", "Open Timer \u2014 turn on Settings \u203A Tabs \u203A Timer"},
        {Tab::Calendar, "tabs", "Open Calendar \u2014 turn on Settings \u203A Tabs \u203A Calendar"},
        {Tab::Terminal, "terminal", "Open Terminal \u2014 turn on Settings \u203A Terminal \u203A Terminal Tab"},
    };
    State s;
    // Reads the settings at this moment. The result does not follow later changes, so it is
    // fetched again after the switches are turned on below.
    s.offTabs = PaletteItems::offTabs();
    const QList<PaletteItem> items = build(s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const PaletteItem* item = find(items, QString::fromUtf8(c.title));
        // On failure this lists the titles with "Open " in them, which shows whether the entry is
        // missing or just worded differently.
        ASSERT_NE(item, nullptr) << titles(items).filter("Open ").join(" | ").toStdString();
        EXPECT_EQ(item->icon, Tabs::icon(c.tab));
        // All cases share one recorder, so it is emptied to leave just this item's run.
        recorder.ran.clear();
        item->run();
        EXPECT_EQ(recorder.ran, QStringList{QString("pane ") + c.pane});

        // What the user types finds it.
        PaletteModel model(items);
        // The query is the title the tab would have if it were on. The longer answer starts with
        // those same words and has to come first.
        model.setQuery("Open " + Tabs::title(c.tab));
        ASSERT_FALSE(model.shown().isEmpty());
        EXPECT_EQ(model.shown().first().title, QString::fromUtf8(c.title));
    }

    // Switched on, the tab opens as any other and the answer is gone.
    d.set("tab.timer", true);
    d.set("activity.enabled", true);
    s.offTabs = PaletteItems::offTabs();
    // Only the two tabs switched on must be gone; Calendar and Terminal are still off and may stay
    // in the list.
    for (const auto& [tab, place] : s.offTabs) EXPECT_NE(tab, Tab::Timer) << place.text.toStdString();
    for (const auto& [tab, place] : s.offTabs) EXPECT_NE(tab, Tab::Activity) << place.text.toStdString();
    // The settings are shared by the process, so both switches go back to their defaults.
    d.remove("tab.timer");
    d.remove("activity.enabled");
}
