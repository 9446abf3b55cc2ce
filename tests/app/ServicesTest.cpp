// The service hub: which tick step runs at which count, the settings pass and its coalescing, the
// login item and keep-awake rules, and the caps-lock watcher.
#include "app/Services.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Every tick step in the order the polling plan gives them.
const QStringList kTickOrder{"NowPlaying.poll",      "Clipboard.poll",        "Calls.poll",
                             "Countdown.tick",       "Caffeine.tick",         "ActivityTracker.tick",
                             "ClipboardClear.tick",  "CalendarMenu.update",   "BatteryWatch.minute",
                             "CameraGuard.poll",     "Stocks.refreshIfStale", "FocusSounds.tick",
                             "NotchModel.tick",      "MeetingAlert.check",    "Battery.poll",
                             "SystemStats.poll",     "Breaks.tick",           "Net.poll",
                             "Net.sample",           "Weather.refresh",       "Agenda.reload",
                             "Battery.recordSample", "AIUsage.refresh"};

// These ten are expected at each count whatever the panel, the widget or the settings are, so a
// case in the table below names only what comes on top of them.
const QSet<QString> kEveryTick{"NowPlaying.poll",      "Clipboard.poll",      "Countdown.tick",   "Caffeine.tick",
                               "ActivityTracker.tick", "ClipboardClear.tick", "FocusSounds.tick", "NotchModel.tick",
                               "MeetingAlert.check",   "Breaks.tick"};

// The walk follows kTickOrder because a QSet has no order of its own. With {"Calls.poll"} the
// result is NowPlaying.poll, Clipboard.poll, Calls.poll, Countdown.tick and so on. A name that
// kTickOrder lacks never reaches the result.
QStringList inOrder(const QSet<QString>& extra) {
    QStringList out;
    for (const QString& name : kTickOrder)
        if (kEveryTick.contains(name) || extra.contains(name)) out << name;
    return out;
}

// A hub that records the names of the steps that are due instead of running them, with a system
// widget, a login item and a Caps Lock of the test's own.
struct RecordingHub {
    QStringList names;
    bool systemWidget = false;
    // Empty means that the state of the key is unknown, which is different from off.
    std::optional<bool> caps;
    bool batteryReported = false;
    // Atomic because the hub may call the login writer on another thread than the one on which the
    // test reads these values.
    std::atomic<int> writes{0};
    std::atomic<bool> succeed{true};
    std::atomic<bool> lastOn{false};
    // Must stay the last member: sources() hands out callbacks that read the fields above, and
    // members are initialised in the order of their declaration and destroyed in reverse.
    Services hub{sources()};

    Services::Sources sources() {
        Services::Sources s;
        // The step's own call is never made, so a due step leaves nothing but its name, and names
        // keeps the order in which the hub ran them.
        s.run = [this](const Services::Step& step) { names << step.name; };
        s.systemWidgetShown = [this] { return systemWidget; };
        s.writeLoginItem = [this](bool on) {
            ++writes;
            lastOn = on;
            return succeed.load();
        };
        s.capsLock = [this] { return caps; };
        // The hub asks whether the battery has to be polled, so the flag is turned round: with
        // batteryReported false, the default, polling is on.
        s.batteryPolled = [this] { return !batteryReported; };
        return s;
    }
    // The steps due at count s, the ticks before it run but not recorded.
    QStringList dueAt(qint64 s) {
        while (hub.seconds() < s - 1) hub.tick();
        names.clear();
        hub.tick();
        return names;
    }
};

} // namespace

// The counts are picked so that just one cause can explain each answer. 5, 300 and 305 are
// multiples of five, when a closed panel polls a battery that is not reported, and 301 is not.
TEST(ServicesTick, AReportedBatteryIsReadOnlyWhileThePanelIsOpen) {
    registerSettingDefaults();
    NotchModel& m = NotchModel::shared();
    m.close();
    RecordingHub r;
    r.batteryReported = true;
    EXPECT_FALSE(r.dueAt(5).contains("Battery.poll"));
    EXPECT_FALSE(r.dueAt(300).contains("Battery.poll"));
    m.open(Tab::Home, false);
    EXPECT_TRUE(r.dueAt(301).contains("Battery.poll")) << "the open panel shows it every second";
    m.close();
    // Back to a battery that nothing reports: the five-count polling has to return in the same
    // hub, which shows that the source is asked anew and not remembered from the start.
    r.batteryReported = false;
    EXPECT_TRUE(r.dueAt(305).contains("Battery.poll"));
}

// Each row is compared with the complete list of due steps, so a step that is missing, extra,
// doubled or out of order fails it.
TEST(ServicesTick, EachStepRunsAtItsCount) {
    registerSettingDefaults();
    struct Case {
        // The count to look at, followed by the four conditions that can add steps at that count.
        qint64 s;
        bool open;
        bool systemWidget;
        bool camera;
        bool alerts;
        QSet<QString> extra;
    };
    // Rows with the same count differ in a condition, which pins down what that condition adds. At
    // 7, which 2, 3 and 5 do not divide, an open panel adds Battery.poll and SystemStats.poll; at
    // 9 Net.poll joins them, and with the panel closed 9 adds nothing.
    const Case cases[] = {
        {1, false, false, false, false, {}},
        {1, true, false, false, false, {"Battery.poll", "SystemStats.poll"}},
        {2, false, false, false, false, {"Calls.poll"}},
        {2, false, false, true, false, {"Calls.poll", "CameraGuard.poll"}},
        {3, false, false, true, false, {}},
        {2, false, true, false, false, {"Calls.poll", "SystemStats.poll"}},
        {3, false, true, false, false, {}},
        {5, false, false, false, false, {"Battery.poll"}},
        {7, true, false, false, false, {"Battery.poll", "SystemStats.poll"}},
        {9, true, false, false, false, {"Battery.poll", "SystemStats.poll", "Net.poll"}},
        {9, false, false, false, false, {}},
        {30, false, false, false, false, {"Calls.poll", "CalendarMenu.update", "Battery.poll"}},
        {60,
         false,
         false,
         true,
         false,
         {"Calls.poll", "CalendarMenu.update", "BatteryWatch.minute", "CameraGuard.poll", "Battery.poll", "Net.sample",
          "Weather.refresh", "Agenda.reload"}},
        {120,
         false,
         false,
         false,
         false,
         {"Calls.poll", "CalendarMenu.update", "BatteryWatch.minute", "Battery.poll", "Net.sample", "Weather.refresh",
          "Agenda.reload"}},
        {120,
         false,
         false,
         false,
         true,
         {"Calls.poll", "CalendarMenu.update", "BatteryWatch.minute", "Stocks.refreshIfStale", "Battery.poll",
          "Net.sample", "Weather.refresh", "Agenda.reload"}},
        {300,
         false,
         false,
         false,
         false,
         {"Calls.poll", "CalendarMenu.update", "BatteryWatch.minute", "Battery.poll", "Net.sample", "Weather.refresh",
          "Agenda.reload", "Battery.recordSample", "AIUsage.refresh"}},
        {600,
         true,
         false,
         false,
         true,
         {"Calls.poll", "CalendarMenu.update", "BatteryWatch.minute", "Stocks.refreshIfStale", "Battery.poll",
          "SystemStats.poll", "Net.poll", "Net.sample", "Weather.refresh", "Agenda.reload", "Battery.recordSample",
          "AIUsage.refresh"}},
    };
    auto& d = Defaults::shared();
    NotchModel& m = NotchModel::shared();
    for (const Case& c : cases) {
        // A new hub starts from zero, so a row may have a lower count than the one before it.
        RecordingHub r;
        r.systemWidget = c.systemWidget;
        // Settings and the panel are shared by the whole process and outlive the row, so each row
        // sets every condition, the false ones too.
        d.set("cameraGuard", c.camera);
        // Either camera switch would start the poll; with this one held off, cameraGuard alone
        // decides.
        d.set("btn.camera", false);
        if (c.alerts)
            d.set("stocks.alerts", QVariantMap{{"AAPL", 200.0}});
        else
            d.remove("stocks.alerts");
        if (c.open)
            m.open(Tab::Home, false);
        else
            m.close();
        EXPECT_EQ(r.dueAt(c.s), inOrder(c.extra)) << "s=" << c.s << " open=" << c.open << " widget=" << c.systemWidget
                                                  << " camera=" << c.camera << " alerts=" << c.alerts;
        // One tick adds exactly one to the count.
        EXPECT_EQ(r.hub.seconds(), c.s);
    }
}

TEST(ServicesTick, CameraPollFollowsEitherSwitchAndAlertsMustBeADictionary) {
    registerSettingDefaults();
    auto& d = Defaults::shared();
    RecordingHub r;
    // The guard is off and the button on, the reverse of the table's rows, so the poll at count 2
    // comes from the button.
    d.set("cameraGuard", false);
    d.set("btn.camera", true);
    EXPECT_TRUE(r.dueAt(2).contains("CameraGuard.poll"));
    // A plain string where a map belongs. The table shows the stocks step due at 120 with a map,
    // so its absence at the same count comes from the type of the value.
    d.set("stocks.alerts", QStringLiteral("AAPL"));
    EXPECT_FALSE(r.dueAt(120).contains("Stocks.refreshIfStale"));
}

TEST(ServicesTick, FaceUnlockOnlyStopsTheCount) {
    registerSettingDefaults();
    auto& d = Defaults::shared();
    RecordingHub r;
    // Leaves the count one short of a minute, so that the first tick after the pause must bring
    // the minute steps.
    r.dueAt(59);
    r.names.clear();
    d.set("faceUnlockOnly", true);
    // Ten minutes' worth of ticks; if they were counted, the steps for 60, 120 and 300 would be
    // recorded here.
    for (int i = 0; i < 600; ++i) r.hub.tick();
    EXPECT_TRUE(r.names.isEmpty());
    EXPECT_EQ(r.hub.seconds(), 59);
    d.set("faceUnlockOnly", false);
    r.hub.tick();
    // The count goes on from 59 to 60. The ticks that passed meanwhile are neither added nor
    // caught up.
    EXPECT_EQ(r.hub.seconds(), 60);
    EXPECT_TRUE(r.names.contains("BatteryWatch.minute"));
}

TEST(ServicesTick, TheRealCallsRun) {
    // The standard hub runs every due step's own call; they are safe to call here.
    registerSettingDefaults();
    Services hub(Services::Sources::standard());
    // 300 is the first count at which the table has the battery sample and the AI usage refresh
    // due, so these rarest steps run here as well.
    for (int i = 0; i < 300; ++i) hub.tick();
    EXPECT_EQ(hub.seconds(), 300);
}

TEST(ServicesHub, APassRunsItsStepsInOrder) {
    registerSettingDefaults();
    auto& d = Defaults::shared();
    // The wish is on and nothing keeps the computer awake yet, which is what puts Caffeine.start
    // in the second place of the expected list.
    d.set("caffeine.on", true);
    RecordingHub r;
    // Called directly the pass is done before the call returns; no event loop turn is needed
    // before the names are compared.
    r.hub.settingsChanged();
    const QStringList expected{"LoginItem.apply",      "Caffeine.start",   "MenuBar.sync",       "KeyWatcher.sync",
                               "ActivityTracker.sync", "Dictation.syncFn", "BrightnessHUD.sync", "DesktopWidgets.sync",
                               "Knock.sync",           "PointerFX.sync",   "MenuBarHider.sync",  "BannerMirror.sync",
                               "LowPower.sync",        "BatteryMenu.sync", "CalendarMenu.sync",  "ActivityOrb.sync",
                               "DesktopLyrics.sync",   "HideNotch.sync",   "CameraGuard.sync",   "screenSharing"};
    EXPECT_EQ(r.names, expected);
}

// Start needs the wish without a running keep-awake, Stop a running one without the wish. An end
// time gives Nothing in each row that has one: {false, true, true} lets a timed session go on
// although the wish is off.
TEST(ServicesHub, KeepAwakeFollowsTheWishOnlyWithoutAnEndTime) {
    using K = Services::KeepAwake;
    struct Case {
        bool wish, active, timed;
        K action;
    };
    const Case cases[] = {
        {true, false, false, K::Start},    {false, true, false, K::Stop},   {true, true, false, K::Nothing},
        {false, false, false, K::Nothing}, {false, true, true, K::Nothing}, {true, true, true, K::Nothing},
        {true, false, true, K::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Services::keepAwakeAction(c.wish, c.active, c.timed), c.action) << c.wish << c.active << c.timed;
}

namespace {
// Login-item writes of a hub that really runs its login step.
struct ServicesLoginItem : ::testing::Test {
    std::atomic<int> writes{0};
    std::atomic<bool> succeed{true};
    std::atomic<bool> lastOn{false};
    // Built in SetUp, after the defaults are registered. As the last member it is destroyed first,
    // while the counters that its callback writes still exist.
    std::unique_ptr<Services> hub;
    void SetUp() override {
        registerSettingDefaults();
        Services::Sources s;
        // Just the login step is really called; the rest of the pass is dropped, so it cannot
        // disturb the counts.
        s.run = [](const Services::Step& step) {
            if (step.name == "LoginItem.apply") step.call();
        };
        s.systemWidgetShown = [] { return false; };
        s.writeLoginItem = [this](bool on) {
            ++writes;
            lastOn = on;
            // False tells the hub that the write failed. The attempt is counted in writes either
            // way.
            return succeed.load();
        };
        s.capsLock = [] { return std::nullopt; };
        hub = std::make_unique<Services>(s);
    }
    // A pass only begins the write, so the counters can be compared once the hub is no longer
    // busy. The wait runs the event loop. A failed ASSERT here leaves pass() but not the test that
    // called it.
    void pass() {
        hub->settingsChanged();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !hub->loginItemBusy(); }, 5000));
    }
};
} // namespace

TEST_F(ServicesLoginItem, WrittenOnTheFirstPassThenOnlyOnChange) {
    auto& d = Defaults::shared();
    d.set("launchAtLogin", false);
    pass();
    // Off is written too: at the first pass the hub has no earlier write to compare the wish with.
    EXPECT_EQ(writes, 1);
    pass();
    pass();
    EXPECT_EQ(writes, 1);
    d.set("launchAtLogin", true);
    pass();
    // The changed wish brings the second write; the unchanged passes before and after it bring
    // none.
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(lastOn);
    pass();
    EXPECT_EQ(writes, 2);
}

TEST_F(ServicesLoginItem, AFailedWriteIsRetriedOnTheNextPass) {
    auto& d = Defaults::shared();
    d.set("launchAtLogin", true);
    succeed = false;
    pass();
    EXPECT_EQ(writes, 1);
    pass();
    // The setting is the same as before, yet a second attempt is made: a wish counts as written
    // only after a write that succeeded.
    EXPECT_EQ(writes, 2);
    succeed = true;
    pass();
    EXPECT_EQ(writes, 3);
    pass();
    // The third attempt succeeded, so this fourth pass has nothing left to do.
    EXPECT_EQ(writes, 3);
}

TEST_F(ServicesLoginItem, PassesDuringAWriteDoNotRepeatIt) {
    auto& d = Defaults::shared();
    d.set("launchAtLogin", true);
    hub->settingsChanged();
    hub->settingsChanged();
    d.set("launchAtLogin", false);
    hub->settingsChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hub->loginItemBusy(); }, 5000));
    // Three passes, two writes: one for the wish to be on, which the second pass does not repeat,
    // and one for the wish to be off that came in the meantime.
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(lastOn); // the last wish is what stays
    pass();
    EXPECT_EQ(writes, 2);
}

TEST(ServicesHub, ManyChangesInOneTurnMakeOnePassAndShortcutKeysReloadOnce) {
    registerSettingDefaults();
    RecordingHub r;
    r.hub.start();
    // Lets what start() has queued run first, so that it is not counted as part of the changes
    // below.
    QCoreApplication::processEvents();
    r.names.clear();
    const int before = r.hub.passes();
    auto& d = Defaults::shared();
    // A pane reset writes dozens of keys at once.
    for (int i = 0; i < 40; ++i) d.set(QString("widget.key%1").arg(i), i);
    // Two shortcut keys in the same turn must still give one reload, as each reload binds the
    // whole set again.
    d.set("shortcut.tab.timer", "⌃⌥T");
    d.set("shortcut.toggle", "⌃⌥N");
    EXPECT_EQ(r.hub.passes(), before); // nothing until the turn ends
    QCoreApplication::processEvents();
    EXPECT_EQ(r.hub.passes(), before + 1);
    EXPECT_EQ(r.names.count("HotKeys.reload"), 1);
    EXPECT_EQ(r.names.count("MenuBar.sync"), 1);

    r.names.clear();
    d.set("hud.capsLock", false);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.hub.passes(), before + 2);
    // The key that changed is no shortcut, so the pass runs without touching the hot keys.
    EXPECT_EQ(r.names.count("HotKeys.reload"), 0);
}

// Followed through its reports, Caps Lock is read once an interval after each report and never
// while nothing is reported; two presses within the interval show nothing, as between two looks.
TEST(ServicesCaps, LooksOnlyAfterAReportedChange) {
    registerSettingDefaults();
    Defaults::shared().set("hud.capsLock", true);
    std::optional<bool> caps;
    int reads = 0;
    // Receives the callback that the hub registers; calling it plays the part of a reported key
    // change.
    std::function<void()> report;
    Services::Sources s;
    s.run = [](const Services::Step&) {};
    s.capsLock = [&] {
        ++reads;
        return caps;
    };
    s.capsLockChanged = [&](QObject*, std::function<void()> changed) { report = std::move(changed); };
    Services hub(s);
    NotchModel& m = NotchModel::shared();
    m.setHUD(std::nullopt);
    // Gives an empty string both without a HUD and with a HUD that has no text.
    const auto text = [&]() -> QString { return m.hud() && m.hud()->text ? *m.hud()->text : QString(); };

    hub.followCapsLock();
    ASSERT_TRUE(report);
    EXPECT_EQ(reads, 1); // the state known at the start (none yet)
    caps = true;
    report();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads == 2; }, 5000)); // learnt
    EXPECT_FALSE(m.hud());
    caps = false;
    report();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text() == "Caps Lock Off"; }, 5000));
    // A new message would carry a new id, so comparing ids tells an untouched message from an
    // equal one shown again.
    const QUuid shown = m.hud()->id;
    caps = true;
    report();
    caps = false;
    report();
    // Two reports within the interval lead to one read, the fourth. It finds the key off, as the
    // third did, so there is no change to announce.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads == 4; }, 5000));
    EXPECT_EQ(m.hud()->id, shown);
    ASSERT_TRUE(settleQueued());
    // The second of the two reports must not bring a fifth read afterwards.
    EXPECT_EQ(reads, 4);
    // The model is shared, and the next test expects no HUD at its start without clearing it
    // itself.
    m.setHUD(std::nullopt);
}

TEST(ServicesCaps, AnnouncesChangesOnlyBetweenLooks) {
    registerSettingDefaults();
    auto& d = Defaults::shared();
    d.set("hud.capsLock", true);
    RecordingHub r;
    // A reference into the recording hub: assigning to it changes what the next look reads.
    std::optional<bool>& caps = r.caps;
    NotchModel& m = NotchModel::shared();
    const auto text = [&]() -> QString { return m.hud() && m.hud()->text ? *m.hud()->text : QString(); };

    r.hub.checkCapsLock(); // unknown: nothing learnt
    caps = true;
    r.hub.checkCapsLock(); // the first known state is only learnt
    EXPECT_FALSE(m.hud());

    caps = false;
    r.hub.checkCapsLock();
    EXPECT_EQ(text(), "Caps Lock Off");
    EXPECT_EQ(m.hud()->icon, "capslock");

    // Pressed twice between two looks: the same state, no message.
    const QUuid shown = m.hud()->id;
    caps = true;
    caps = false;
    r.hub.checkCapsLock();
    EXPECT_EQ(m.hud()->id, shown);

    // Off while it changes; turned on afterwards: nothing until the next change.
    d.set("hud.capsLock", false);
    caps = true;
    // The look learns that the key is on although the switch keeps it quiet. Otherwise the look
    // after turning the switch on would take the old change for a new one.
    r.hub.checkCapsLock();
    EXPECT_EQ(m.hud()->id, shown);
    d.set("hud.capsLock", true);
    r.hub.checkCapsLock();
    EXPECT_EQ(m.hud()->id, shown);
    caps = false;
    r.hub.checkCapsLock();
    caps = true;
    // Two looks, two changes: off is announced first and then replaced by on, whose text, icon and
    // tint are checked.
    r.hub.checkCapsLock();
    EXPECT_EQ(text(), "Caps Lock On");
    EXPECT_EQ(m.hud()->icon, "capslock.fill");
    EXPECT_NE(m.hud()->tint, QColor(Qt::white));
}

#include "clipboard/ClipHistory.h"
#include "clipboard/Clipboard.h"

#include <QFile>

TEST(ServicesStart, TheSavedHistoryReplacesTheListAsSaved) {
    registerSettingDefaults();
    Defaults::shared().set("clipboard.persist", true);
    RecordingHub r;
    // Newest first as saved, a pinned clip below an unpinned one, an image whose file is gone: all
    // come back exactly so.
    const QByteArray json =
        R"([{"id":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","text":"newer","pinned":false,"date":2},)"
        R"({"id":"00000000-0000-0000-0000-000000000001","imageFile":"GONE.png","pinned":true,"date":1}])";
    // The file has to be in place before start(), which is what loads it.
    QFile f(ClipHistory::file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
    f.close();
    // The expected list comes from the same bytes through the decoder, so the comparison covers
    // each field that Clip compares and the order.
    const QList<Clip> saved = ClipHistory::decode(json).value();
    ASSERT_EQ(saved.size(), 2);
    Clip stale;
    stale.text = QString("left over");
    Clipboard::shared().setItems({stale});
    r.hub.start();
    // The clip that was there before is gone, not kept above the saved ones.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Clipboard::shared().items() == saved; }, 5000))
        << Clipboard::shared().items().size() << " clips";
}

#include "desktop/Popups.h"
#include "media/AudioDevices.h"

TEST(ServicesStart, TheVolumePopupKeepsTheQuietRule) {
    registerSettingDefaults();
    RecordingHub r;
    r.hub.start();
    // start() puts the rule in place; it is checked for being set before it is called below.
    ASSERT_TRUE(AudioDevices::shared().quiet);
    Defaults::shared().set("hud.quietDuringFocus", true);
    EXPECT_FALSE(AudioDevices::shared().quiet()) << "no focus mode is on";
    // Both conditions are needed: the setting alone was not quiet above, and focus alone is not
    // quiet below. The answers change without a turn of the event loop, so the rule reads both
    // when it is asked.
    Popups::setFocusActive([] { return true; });
    EXPECT_TRUE(AudioDevices::shared().quiet());
    Defaults::shared().set("hud.quietDuringFocus", false);
    EXPECT_FALSE(AudioDevices::shared().quiet());
}
