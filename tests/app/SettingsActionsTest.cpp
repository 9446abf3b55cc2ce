// The settings buttons, the live permission rows and the restart child, in the test's own HOME.
#include "settings/SettingsActions.h"
#include "agents/AgentTurns.h"
#include "app/HotKeys.h"
#include "app/SettingsActionRegistrations.h"
#include "clipboard/Shelf.h"
#include "core/NotchModel.h"
#include "core/PermissionKind.h"
#include "core/Shortcut.h"
#include "core/Usage.h"
#include "desktop/TypingSounds.h"
#include "desktop/Watermark.h"
#include "lockscreen/LockScreen.h"
#include "media/NowPlaying.h"
#include "platform/base/Clock.h"
#include "platform/base/PermissionProbe.h"
#include "platform/files/Defaults.h"
#include "platform/files/Support.h"
#include "platform/x11/GlobalHotKeys.h"
#include "platform/x11/Pasteboard.h"
#include "settings/ActionButton.h"
#include "settings/DynamicRows.h"
#include "settings/IconTile.h"
#include "settings/PermissionRow.h"
#include "settings/RowHeader.h"
#include "settings/SettingsData.h"
#include "settings/SettingsState.h"
#include "support/ScriptedAlerts.h"
#include "tools/ColorPicker.h"
#include "trackers/ActivityTracker.h"
#include "ui/TextBlock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The test library finds this by the type of the argument, so it has to stand in the global
// namespace, where QString lives, and not in the unnamed one below. With it a failed comparison
// prints readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Takes every combination, so a reload binds every stored shortcut.
struct AcceptingGrabber : HotKeyGrabber {
    // Records the combination in the form the settings store it, such as ⌃⌥X, so a test can look
    // for the stored string itself.
    Grab grab(quint32, quint16 keyCode, quint32 flags) override {
        held << Shortcut{keyCode, flags}.display();
        return Grab::Grabbed;
    }
    // Forgets what was held, so after a reload the list has no combination from before it.
    void ungrabAll() override { held.clear(); }
    QStringList held;
};

class SettingsActionsTest : public ::testing::Test {
protected:
    // Settings, the notch model and the hooks are shared by the process. The tests here start
    // without a HUD and with a counter in place of the hook that places the notch.
    void SetUp() override {
        registerSettingDefaults();
        registerSettingsActions();
        // Taken before the next line replaces a hook, so that TearDown can put back the whole set.
        saved = settingsActionHooks();
        settingsActionHooks().place = [this] { ++placed; };
        NotchModel::shared().setHUD(std::nullopt);
    }
    void TearDown() override {
        // Tests put lambdas into the hooks that refer to their own locals and to this fixture;
        // after the test those would dangle.
        settingsActionHooks() = saved;
        NotchModel::shared().setHUD(std::nullopt);
        NotchModel::shared().close();
    }
    // Empty both when there is no HUD and when the HUD has only an icon, so comparing with an
    // empty string checks that nothing was said.
    static QString hudText() {
        const auto& hud = NotchModel::shared().hud();
        return hud ? hud->text.value_or(QString()) : QString();
    }
    static QString hudIcon() {
        const auto& hud = NotchModel::shared().hud();
        return hud ? hud->icon : QString();
    }
    Defaults& d = Defaults::shared();
    SettingsActionHooks saved;
    int placed = 0;
};

} // namespace

TEST_F(SettingsActionsTest, LiveRowIdsPickThePermissionRowOrNothing) {
    struct Case {
        const char* id;
        // Empty means that no row may be made for the id, and the color is then not looked at.
        std::optional<PermissionKind> kind;
        NamedColor color;
    };
    // Two ids lead to the calendar row. The match is exact: a capital letter, a trailing space or
    // a bare prefix gives no row at all.
    const QList<Case> cases = {
        {"perm.camera", PermissionKind::camera, NamedColor::Green},
        {"perm.calendar", PermissionKind::calendar, NamedColor::Red},
        {"calendarAccess", PermissionKind::calendar, NamedColor::Red},
        {"perm.speech", PermissionKind::speech, NamedColor::Red},
        {"perm.Camera", std::nullopt, {}},
        {"perm.", std::nullopt, {}},
        {"perm.unknown", std::nullopt, {}},
        {"perm.camera ", std::nullopt, {}},
        {"no such row", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QWidget parent;
        QWidget* view = DynamicRows::make(QString::fromUtf8(c.id), &parent);
        // The cast of a null pointer is null, so it may stand before the check that the view
        // exists.
        auto* row = qobject_cast<PermissionRow*>(view);
        if (!c.kind) {
            EXPECT_EQ(view, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind(), *c.kind);
        EXPECT_EQ(row->header()->title()->text(), PermissionKinds::title(*c.kind));
        // The tile is reached through a pointer, so this stops the test before the next lines use
        // it.
        ASSERT_NE(row->header()->iconTile(), nullptr);
        EXPECT_EQ(row->header()->iconTile()->color(), NamedColors::color(c.color));
        EXPECT_EQ(row->header()->iconTile()->icon(), PermissionKinds::icon(*c.kind));
        EXPECT_EQ(row->button()->text(), "Open Settings");
    }
}

TEST_F(SettingsActionsTest, APermissionRowShowsTheStatusOnceTheProbeAnswers) {
    PermissionProbe& probe = PermissionProbe::shared();
    // The first function reports the camera as found, the second adds nothing. The answers thus do
    // not depend on the computer that runs the test.
    probe.setProbes([](PermissionFacts& f) { f.camera = true; }, [](PermissionFacts&) {});
    QWidget window;
    // The window owns both rows and deletes them when the test ends.
    auto* camera = new PermissionRow(PermissionKind::camera, &window);
    auto* contacts = new PermissionRow(PermissionKind::contacts, &window);
    // Set up before the window is shown and the probe asked, so that an early answer is counted
    // too.
    QSignalSpy answered(&probe, &PermissionProbe::changed);
    window.show();
    probe.refresh();
    // The count is looked at first because wait() sees only signals that come after it was called.
    ASSERT_TRUE(answered.count() > 0 || answered.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(camera->status(), PermissionKinds::kAllowed);
    ASSERT_NE(camera->header()->subtitle(), nullptr);
    EXPECT_EQ(camera->header()->subtitle()->text(), PermissionKinds::kAllowed);
    // The probe functions say nothing about contacts, so that row has to agree with the general
    // status for its kind, and it may not stay blank once the answer is there.
    EXPECT_EQ(contacts->status(), PermissionKinds::status(PermissionKind::contacts));
    EXPECT_FALSE(contacts->status().isEmpty());
    // The probe outlives the test, so the test's functions are taken out again.
    probe.setProbes({}, {});
}

TEST_F(SettingsActionsTest, PermissionDiagnosticsAreCopiedOnceTheProbeHasAnswered) {
    PermissionProbe& probe = PermissionProbe::shared();
    ASSERT_FALSE(probe.hasProbed()); // a process of its own: nothing has asked yet
    probe.setProbes([](PermissionFacts& f) { f.camera = true; }, [](PermissionFacts&) {});
    // A known text on the clipboard, so that the wait below can tell when the report replaces it.
    Pasteboard::copyText("before");
    SettingsActions::run("Copy Permission Diagnostics", "permissions");
    ASSERT_TRUE(QTest::qWaitFor([] { return Pasteboard::text() != "before"; }, 5000));
    const QStringList lines = Pasteboard::text().split('\n');
    // One line for each permission; the names and their order are checked in
    // EachBuiltTitleHasItsEffect.
    EXPECT_EQ(lines.size(), 17);
    EXPECT_TRUE(lines.contains("Camera: " + PermissionKinds::kAllowed)) << Pasteboard::text().toStdString();
    probe.setProbes({}, {});
}

TEST_F(SettingsActionsTest, TheFirstAnswerFillsTheRowsEvenWhenItFindsNothing) {
    PermissionProbe& probe = PermissionProbe::shared();
    // Neither function sets a fact. The probe has to signal its answer all the same, or the row
    // would stay blank for good.
    probe.setProbes([](PermissionFacts&) {}, [](PermissionFacts&) {});
    PermissionRow camera(PermissionKind::camera);
    EXPECT_TRUE(camera.status().isEmpty()); // nothing is known before the probe answers
    QSignalSpy answered(&probe, &PermissionProbe::changed);
    // Showing the row is enough to get an answer: unlike the test above, this one never calls
    // refresh().
    camera.show();
    ASSERT_TRUE(answered.count() > 0 || answered.wait(5000));
    EXPECT_EQ(camera.status(), PermissionKinds::kNotAllowed);
    probe.setProbes({}, {});
}

TEST_F(SettingsActionsTest, TheButtonRunsItsRowsTitleOnItsPane) {
    QStringList ran;
    // Replaces the action under this title with one that notes title and pane, so the click below
    // is recorded and opens no dialog.
    SettingsActions::add("Face Unlock Only", [&](const QString& pane) { ran << "Face Unlock Only@" + pane; });
    d.set("faceUnlockOnly", false);
    ActionButton button("Face Unlock Only", "Turn On…", "faceUnlock");
    EXPECT_EQ(button.text(), "Turn On…");
    d.set("faceUnlockOnly", true);
    // The same button shows the new label as soon as the setting changes; it is not built again.
    EXPECT_EQ(button.text(), "Turn Off");
    button.click();
    EXPECT_EQ(ran, QStringList{"Face Unlock Only@faceUnlock"});
    // Another row keeps its label whatever the mode.
    ActionButton other("Reset Home", "Reset", "home");
    EXPECT_EQ(other.text(), "Reset");
    d.remove("faceUnlockOnly");
    // The handler refers to the local list, so it must not stay registered after the test.
    SettingsActions::remove("Face Unlock Only");
}

// The rows share one process and run from top to bottom. Some build on the row before: the second
// Clear Screen Time History needs the sample of the first, and the three Face Unlock Only rows go
// from cancelled to on to off.
TEST_F(SettingsActionsTest, EachBuiltTitleHasItsEffect) {
    ScriptedAlerts alerts;
    struct Case {
        const char* title;
        const char* pane;
        // May be empty when a row needs no preparation; the loop below tests for that.
        std::function<void()> before;
        std::function<void()> check;
    };
    // Returns the check instead of making it, so that it runs after the action. The pointers are
    // copied, and they point to string literals, which last.
    const auto expectHUD = [](const char* icon, const char* text) {
        return [=] {
            EXPECT_EQ(hudIcon(), QString::fromUtf8(icon));
            EXPECT_EQ(hudText(), QString::fromUtf8(text));
        };
    };
    // Expects exactly one dialog with a single OK button. The list of dialogs is held by
    // reference, so the check sees what the action added to it.
    const auto expectAlert = [&alerts](const char* title, QString text) {
        return [&alerts, title, text] {
            ASSERT_EQ(alerts.asked.size(), 1);
            EXPECT_EQ(alerts.asked[0].title, QString::fromUtf8(title));
            EXPECT_EQ(alerts.asked[0].text, text);
            EXPECT_EQ(alerts.asked[0].buttons, QStringList{"OK"});
        };
    };
    const QList<Case> cases = {
        {"Reset Home", "home", [&] { d.set("home.cards", "battery"); },
         [&] { EXPECT_EQ(d.stringOr("home.cards", ""), "audio,weather,battery,system,network"); }},
        {"Reset Sections", "aiUsage",
         [&] {
             // Both are switched off first, so a reset that did nothing would be noticed.
             d.set("ai.show.claude", false);
             d.set("ai.show.codex", false);
         },
         [&] {
             // The value has to be stored as true. Asking for the value alone would also pass if
             // the key were removed and its default were true.
             EXPECT_TRUE(d.hasStored("ai.show.claude") && d.boolValue("ai.show.claude"));
             EXPECT_TRUE(d.hasStored("ai.show.codex") && d.boolValue("ai.show.codex"));
         }},
        {"Restore Default Zones", "windowSnap",
         [&] {
             for (const char* k : {"snap.halves", "snap.corners", "snap.thirds", "snap.quarters", "snap.tilesPerRow"})
                 d.set(k, false);
         },
         [&] {
             // Here the reset is the other way round: the keys are removed, so the registered
             // defaults apply again.
             for (const char* k : {"snap.halves", "snap.corners", "snap.thirds", "snap.quarters", "snap.tilesPerRow"})
                 EXPECT_FALSE(d.hasStored(k)) << k;
         }},
        {"Use Compact Size",
         "notch",
         {},
         [&] {
             EXPECT_EQ(d.doubleValue("panel.width"), 400);
             EXPECT_EQ(d.doubleValue("panel.maxHeight"), 300);
         }},
        {"Use Default Size",
         "notch",
         {},
         [&] {
             // The default size is written and not removed, which the value alone could not show.
             EXPECT_TRUE(d.hasStored("panel.width"));
             EXPECT_EQ(d.doubleValue("panel.width"), 820);
             EXPECT_EQ(d.doubleValue("panel.maxHeight"), 500);
         }},
        {"Clear Music Bookmarks", "nowPlaying", [&] { d.set("music.bookmarks", QStringList{"Song — Artist"}); },
         [&] {
             // The stored key and the list that the player gives out must both be empty; clearing
             // one would leave the other stale.
             EXPECT_FALSE(d.hasStored("music.bookmarks"));
             EXPECT_TRUE(NowPlaying::shared().bookmarks().isEmpty());
             // The second pair of parentheses runs the returned check at once, since this row has
             // other checks beside it.
             expectHUD("trash", "Bookmarks cleared")();
         }},
        {"Clear Listening History",
         "nowPlaying",
         {},
         expectHUD("info.circle", "Nothing recorded — that tracking isn't built yet")},
        {"Arrange in the Notch",
         "home",
         {},
         [] {
             EXPECT_TRUE(NotchModel::shared().isOpen());
             EXPECT_EQ(NotchModel::shared().tab(), Tab::Home);
         }},
        {"Start Session",
         "rolleo",
         {},
         [] {
             EXPECT_TRUE(NotchModel::shared().isOpen());
             EXPECT_EQ(NotchModel::shared().tab(), Tab::Rolleo);
         }},
        {"Permission Guide", "about", [] { SettingsState::shared().setPane("about"); },
         [] { EXPECT_EQ(SettingsState::shared().pane(), "permissions"); }},
        {"Preview",
         "lockScreen",
         {},
         [] {
             // The title Preview appears on two panes. On this one it copies the report, and on
             // typingSounds it makes a click, so the pane is part of what picks the action.
             EXPECT_TRUE(Pasteboard::text().startsWith("Lumbra lock-screen report"));
             EXPECT_EQ(hudText(), "Lock-screen report copied");
         }},
        {"Copy Lock Screen Report",
         "lockScreen",
         {},
         [] {
             EXPECT_TRUE(Pasteboard::text().startsWith("Lumbra lock-screen report"));
             EXPECT_EQ(hudIcon(), "lock.display");
         }},
        {"Pick a Color", "home",
         [] { ColorPicker::setSampler([](const ColorPicker::Completion& done) { done(QColor(255, 127, 0)); }); },
         [] {
             ColorPicker::setSampler({});
             // 255, 127 and 0 are FF, 7F and 00 in hexadecimal. The sampler above answers at once,
             // so the text is on the clipboard when the action returns.
             EXPECT_EQ(Pasteboard::text(), "#FF7F00");
             EXPECT_EQ(hudText(), "#FF7F00 copied");
         }},
        {"Logo Image", "screenshots",
         [] {
             // Starts from Text, so that the change to Image below is the work of the chosen
             // picture.
             Defaults::shared().set("watermark.type", "Text");
             Watermark::setChooser([] { return std::optional<QString>("/pictures/logo.png"); });
         },
         [] {
             Watermark::setChooser({});
             EXPECT_EQ(Defaults::shared().string("watermark.image"), QString("/pictures/logo.png"));
             EXPECT_EQ(Defaults::shared().string("watermark.type"), QString("Image"));
             EXPECT_EQ(hudText(), "");
         }},
        // The chosen click, made on first use; nothing is said.
        {"Preview",
         "typingSounds",
         {},
         [] {
             EXPECT_EQ(hudText(), "");
             // Exactly one sound has been made, the chosen one, and not the whole set.
             EXPECT_EQ(TypingSounds::shared().cached(), 1);
         }},
        {"Clear Screen Time History", "activity",
         [&] {
             ActivityTracker::shared().showSample({1, 2, 3, {{"XTerm", 5}}});
             // Picks the second button, Cancel; 1000 stands for the first, as the Face Unlock Only
             // rows show.
             alerts.answers = {1001};
         },
         [&] {
             ASSERT_EQ(alerts.asked.size(), 1);
             EXPECT_EQ(alerts.asked[0].title, "Clear Screen Time history?");
             EXPECT_EQ(
                 alerts.asked[0].text,
                 "Every app's recorded time on this computer is forgotten. Clicks, keys and pointer travel stay.");
             EXPECT_EQ(alerts.asked[0].buttons, (QStringList{"Clear", "Cancel"}));
             // The sample is still there, which also gives the next row something to clear.
             EXPECT_EQ(ActivityTracker::shared().today().apps.value("XTerm"), 5) << "cancelled";
             EXPECT_EQ(hudText(), "");
         }},
        {"Clear Screen Time History",
         "activity",
         {},
         [&] {
             EXPECT_TRUE(ActivityTracker::shared().today().apps.isEmpty());
             // The key count comes from the sample of the row before. The clearing takes the times
             // per app and leaves the other counters.
             EXPECT_EQ(ActivityTracker::shared().today().keys, 1);
             expectHUD("trash", "Screen Time cleared")();
         }},
        {"Top Up to 100%",
         "battery",
         {},
         expectHUD("exclamationmark.shield", "Not built — needs admin or password access")},
        {"Settings Guide",
         "about",
         {},
         expectAlert(
             "Lumbra in a minute",
             "• Hover the notch to open it; it closes when the pointer leaves (Behavior).\n• Click a tab in the "
             "header, or All Tools for the rest. Ctrl+1–9 isn't wired yet; use Tab Shortcuts in Behavior.\n• Drop "
             "files on the notch to stage them on the Shelf, then drag them out or send them to your phone.\n• "
             "Ctrl+Alt+N opens "
             "the notch, Alt+Space hides it, Ctrl+Alt+C opens Clipboard, Ctrl+Alt+L opens the launcher wheel.\n• "
             "Right-click the closed pill (or Ctrl+, while it's open) for Settings.")},
        {"What's New",
         "about",
         {},
         expectAlert(
             "What's new",
             "Round 2: meeting-call island, launcher wheel (Ctrl+Alt+L), per-app volume, keystroke HUD, typing sounds, "
             "full-screen meeting alerts, desktop lyrics, focus app blocking, Minimal Layout, Tabs Beside the "
             "Notch, Hide the Notch, window snapping and a Terminal tab.")},
        {"Speed Control in Browsers",
         "nowPlaying",
         {},
         expectAlert("Speed control in browsers",
                     "Browsers on Linux publish a playing tab over MPRIS, so Now Playing shows it and its play, pause "
                     "and skip buttons reach it. The speed changes only where the browser allows it over MPRIS. In "
                     "Firefox, media.hardwaremediakeys.enabled must stay on (about:config).")},
        {"AI Usage Setup",
         "aiUsage",
         {},
         expectAlert(
             "AI Usage reads only local files",
             "Claude Code: ~/.claude/projects/*/*.jsonl (tokens per reply, priced at API rates).\nCodex: "
             "~/.codex/sessions (tokens and rate-limit snapshots).\nNothing is sent anywhere, and no sign-in or "
             "keyring access is used.")},
        {"Lumbra Wrapped",
         "about",
         {},
         [&alerts] {
             ASSERT_EQ(alerts.asked.size(), 1);
             EXPECT_EQ(alerts.asked[0].title, "Lumbra Wrapped");
             // The summary is worked out again here from the same counters and not written out, so
             // the row does not depend on what earlier rows have used.
             EXPECT_EQ(alerts.asked[0].text, Usage::summary(now()));
         }},
        {"Copy Example Link",
         "about",
         {},
         [] { EXPECT_EQ(Pasteboard::text(), "lumbra://show?title=Hello&message=From%20Shortcuts"); }},
        {"Share Your Stats",
         "about",
         {},
         [] {
             EXPECT_EQ(Pasteboard::text(), "My Lumbra month:\n" + Usage::summary(now()));
             EXPECT_EQ(hudText(), "Stats copied");
         }},
        {"Copy Permission Diagnostics",
         "permissions",
         {},
         [] {
             // Copied once the probe has first answered.
             ASSERT_TRUE(QTest::qWaitFor([] { return Pasteboard::text().split('\n').size() == 17; }, 5000));
             const QStringList lines = Pasteboard::text().split('\n');
             ASSERT_EQ(lines.size(), 17);
             const QStringList names{"Accessibility",
                                     "Camera",
                                     "Bluetooth",
                                     "Calendar",
                                     "Reminders",
                                     "Location",
                                     "Contacts",
                                     "Full Disk Access",
                                     "Input Monitoring",
                                     "Screen Recording",
                                     "Music",
                                     "Spotify",
                                     "Messages",
                                     "Notes",
                                     "System Events",
                                     "Microphone",
                                     "Speech Recognition"};
             for (int i = 0; i < 17; ++i) {
                 EXPECT_TRUE(lines[i].startsWith(names[i] + ": ")) << lines[i].toStdString();
                 // The name and the colon with its space make up the first part, so a longer line
                 // has a status. Camera has six letters, so its line needs at least nine
                 // characters.
                 EXPECT_GT(lines[i].size(), names[i].size() + 2);
             }
         }},
        // Not built yet, or a title that differs in case: the HUD says so and nothing changes.
        {"restore defaults", "behavior", [&] { d.set("shortcut.open", "⌃⌥X"); },
         [&] {
             // Titles are matched with their case. The small letters find no action, and the
             // shortcut set above must survive, which the real Restore Defaults would remove.
             EXPECT_EQ(hudText(), "restore defaults — coming in a later round");
             EXPECT_EQ(hudIcon(), "hammer");
             EXPECT_EQ(d.stringOr("shortcut.open", ""), "⌃⌥X");
         }},
        // Off: the dialog asks first, and Cancel changes nothing.
        {"Face Unlock Only", "faceUnlock",
         [&] {
             // Removed and not set to false, so that the check can show that Cancel wrote nothing
             // at all.
             d.remove("faceUnlockOnly");
             alerts.answers = {1001};
         },
         [&] {
             ASSERT_EQ(alerts.asked.size(), 1);
             EXPECT_EQ(alerts.asked[0].title, "Face Unlock Only?");
             EXPECT_EQ(alerts.asked[0].buttons, (QStringList{"Turn On", "Cancel"}));
             EXPECT_FALSE(d.hasStored("faceUnlockOnly"));
             EXPECT_FALSE(NotchModel::shared().hidden());
         }},
        {"Face Unlock Only", "faceUnlock", [&] { alerts.answers = {1000}; },
         [&] {
             // The mode is left on for the next row, which turns it off.
             EXPECT_TRUE(d.boolValue("faceUnlockOnly"));
             EXPECT_TRUE(NotchModel::shared().hidden()) << "the island hides";
         }},
        // On: switched off at once, without a dialog, and the island shows again.
        {"Face Unlock Only",
         "faceUnlock",
         {},
         [&] {
             // Turning off needs no consent, so a dialog here would be wrong.
             EXPECT_TRUE(alerts.asked.isEmpty());
             EXPECT_FALSE(d.boolValue("faceUnlockOnly"));
             EXPECT_FALSE(NotchModel::shared().hidden());
             d.remove("faceUnlockOnly");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " on " + c.pane);
        // Dialogs, HUD, panel and clipboard are reset for each row, so nothing that an earlier row
        // left behind can satisfy a check.
        alerts.asked.clear();
        NotchModel::shared().setHUD(std::nullopt);
        NotchModel::shared().close();
        Pasteboard::copyText("before");
        if (c.before) c.before();
        SettingsActions::run(QString::fromUtf8(c.title), QString::fromUtf8(c.pane));
        // A failed ASSERT inside a check leaves that lambda only, so the rows after it still run.
        c.check();
    }
    d.remove("shortcut.open");
}

TEST_F(SettingsActionsTest, PreviewUsageWarningShowsTheSessionCardAt82) {
    // Closes a card that may be left from before, so the one checked below comes from this action.
    AgentTurns::shared().close();
    SettingsActions::run("Preview Usage Warning", "aiUsage");
    const auto& card = AgentTurns::shared().current();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->header, "Claude Code · Session limit");
    EXPECT_EQ(card->value, "82%");
    EXPECT_EQ(card->label, "of your session used");
    EXPECT_EQ(card->detail, "Resets in 1h 12m");
    // The preview has to go away by itself, so its dismissal must already be planned.
    EXPECT_TRUE(AgentTurns::shared().dismissPending());
    AgentTurns::shared().close();
}

TEST_F(SettingsActionsTest, ResetCardOrderRemovesOnlyTheCardKeys) {
    // keys() gives a list of its own, so removing entries during the loop does not disturb it.
    for (const QString& k : d.snapshot().keys())
        if (k.startsWith("lockScreen.card.")) d.remove(k);
    const QVariantMap without = d.snapshot();
    SettingsActions::run("Reset Card Order", "lockScreen");
    // With no card keys stored the action must leave the settings exactly as they were, without
    // writing anything new.
    EXPECT_EQ(d.snapshot(), without);

    d.set("lockScreen.card.weather", 2);
    d.set("lockScreen.card.music", 0);
    // Starts almost like the card keys but has no dot after "card". A comparison with the shorter
    // prefix would remove it as well.
    d.set("lockScreen.cards", "kept");
    SettingsActions::run("Reset Card Order", "lockScreen");
    EXPECT_FALSE(d.hasStored("lockScreen.card.weather"));
    EXPECT_FALSE(d.hasStored("lockScreen.card.music"));
    EXPECT_EQ(d.stringOr("lockScreen.cards", ""), "kept");
    d.remove("lockScreen.cards");
}

// The lock screen's layout full-screen, one at a time, instead of the later-round note.
TEST_F(SettingsActionsTest, PreviewLayoutShowsTheLockScreenPreview) {
    // An unknown title would give the later-round note and no window, so the registration is
    // checked first.
    ASSERT_TRUE(SettingsActions::contains("Preview Layout"));
    SettingsActions::run("Preview Layout", "lockScreen");
    QWidget* first = LockScreen::preview();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(hudText().isEmpty()) << hudText().toStdString();
    // A second run must bring up a new preview in place of the first.
    SettingsActions::run("Preview Layout", "lockScreen");
    ASSERT_NE(LockScreen::preview(), nullptr);
    EXPECT_NE(LockScreen::preview(), first);
    LockScreen::preview()->close();
    // Closing has to clear the pointer at once, since preview() is what tells whether one is up.
    EXPECT_EQ(LockScreen::preview(), nullptr);
}

TEST_F(SettingsActionsTest, MonthlyReceiptInJanuarySummarisesDecember) {
    ScriptedAlerts alerts;
    // The clock stands in January, so the month before belongs to the year before. Taking one from
    // the month number alone would look for a month zero.
    ScopedManualClock clock(QDateTime(QDate(2026, 1, 10), QTime(12, 0)));
    d.set("usage.2025-12", QVariantMap{{"Clipboard", 7}});
    // Use in the current month, which must stay out: the receipt says 7 times and not 9.
    d.set("usage.2026-01", QVariantMap{{"Timer", 2}});
    SettingsActions::run("Monthly Receipt", "about");
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0].title, "Last month in the notch");
    EXPECT_EQ(alerts.asked[0].text, "You used Lumbra 7 times.\n\n• Clipboard: 7");
    // The monthly counters are ordinary settings and would show up in later summaries.
    d.remove("usage.2025-12");
    d.remove("usage.2026-01");
}

TEST_F(SettingsActionsTest, RestoreDefaultsBindsTheShortcutsAgainAndPlacesTheNotch) {
    AcceptingGrabber grabber;
    HotKeys::installGrabber(&grabber);
    d.set("shortcut.open", "⌃⌥X");
    d.set("showOn", "HDMI-1");
    // Binds the changed shortcut first. Only because it is held here does its absence at the end
    // prove anything.
    HotKeys::reload();
    ASSERT_TRUE(grabber.held.contains("⌃⌥X"));
    const int reloads = HotKeys::reloadCount();

    SettingsActions::run("Restore Defaults", "behavior");
    EXPECT_FALSE(d.hasStored("shortcut.open"));
    EXPECT_FALSE(d.hasStored("showOn"));
    // The pane has several keys to restore, yet the hot keys are bound again just once, after the
    // change.
    EXPECT_EQ(HotKeys::reloadCount(), reloads + 1);
    // The pane covers the choice of display, so the notch is placed again, and once is enough.
    EXPECT_EQ(placed, 1);
    // The default combination works at once.
    EXPECT_TRUE(grabber.held.contains("⌃⌥N"));
    EXPECT_FALSE(grabber.held.contains("⌃⌥X"));

    // A pane without shortcut keys or the display leaves both alone; an unknown pane does nothing.
    d.set("home.cards", "battery");
    SettingsActions::run("Restore Defaults", "home");
    SettingsActions::run("Restore Defaults", "no such pane");
    // The counts are the same as after the first restore, so neither of the two calls has bound
    // keys or moved the notch.
    EXPECT_EQ(HotKeys::reloadCount(), reloads + 1);
    EXPECT_EQ(placed, 1);
    // The grabber is a local object, so it has to be taken out before it goes out of scope.
    HotKeys::installGrabber(nullptr);
}

TEST_F(SettingsActionsTest, RestartAndForceQuitEndTheProgramTheirWays) {
    QStringList steps;
    RestartCommand started;
    // Each way out of the program is replaced by a note in steps, so the test process goes on and
    // the order can be compared.
    settingsActionHooks().startDetached = [&](const QString& executable, const QStringList& arguments) {
        started = {executable, arguments};
        steps << "start";
        return false; // a shell that cannot start still lets us quit
    };
    // A path with both kinds of quotes, a space and a semicolon, which a shell would split or run
    // if it were pasted into the script.
    settingsActionHooks().programPath = [] { return QStringLiteral("/opt/it's \"here\"/Lumbra; rm -rf ~"); };
    settingsActionHooks().pid = [] { return qint64(4242); };
    settingsActionHooks().quit = [&] { steps << "quit"; };
    settingsActionHooks().restoreStreams = [&] { steps << "restore"; };
    settingsActionHooks().endNow = [&](int status) { steps << QStringLiteral("end %1").arg(status); };

    SettingsActions::run("Restart Lumbra", "about");
    // The new copy is started before the old one quits, because nothing could start it afterwards.
    EXPECT_EQ(steps, (QStringList{"start", "quit"}));
    EXPECT_EQ(started.executable, "/bin/sh");
    ASSERT_EQ(started.arguments.size(), 4);
    EXPECT_EQ(started.arguments[0], "-c");
    // The path is no part of the script but an argument of its own. After -c the shell takes the
    // next argument as $0 and the one after it as $1 and does not parse them as code.
    EXPECT_FALSE(started.arguments[1].contains("Lumbra"));
    EXPECT_EQ(started.arguments[2], "/opt/it's \"here\"/Lumbra; rm -rf ~");
    EXPECT_EQ(started.arguments[3], "4242");

    steps.clear();
    SettingsActions::run("Force Quit Lumbra", "about");
    // The streams are restored first, as nothing can run once the process has ended.
    EXPECT_EQ(steps, (QStringList{"restore", "end 0"}));
}

TEST_F(SettingsActionsTest, TheRestartChildWaitsForTheOldProcessThenStartsTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A program whose path needs quoting writes a mark when it starts.
    const QString program = dir.path() + "/new copy's \"Lumbra\"";
    const QString mark = dir.path() + "/started";
    {
        // The inner block closes the file before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\n").arg(mark).toUtf8());
    }
    // A new file cannot be executed by default, so the owner's right to run it is added.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess old; // stands for the running copy
    // The shell waits for a line on its input and so stays alive until the test closes that
    // channel, with no fixed sleeping time.
    old.start("/bin/sh", {"-c", "read line"});
    ASSERT_TRUE(old.waitForStarted());
    const RestartCommand command = restartCommand(program, old.processId());
    QProcess child;
    child.start(command.executable, command.arguments);
    ASSERT_TRUE(child.waitForStarted());
    // While the old copy runs, the program is not started.
    EXPECT_FALSE(QFile::exists(mark));
    // The child must be waiting at this point. Had it already given up, the missing mark would
    // prove nothing.
    EXPECT_EQ(child.state(), QProcess::Running);
    // The end of the input makes read return, and the shell ends.
    old.closeWriteChannel();
    // Waiting also collects the ended process. Until then its id would still exist and it could
    // look alive to the child.
    ASSERT_TRUE(old.waitForFinished(5000));
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(mark));
}

namespace {

// "Clear Cache" empties the Shelf folder of what the shelf does not list, off the main thread,
// and says so once it is done.
TEST_F(SettingsActionsTest, ClearCacheKeepsWhatIsOnTheShelf) {
    const QString folder = Support::dir("Shelf");
    // Both files lie in the folder, and just the first is put on the shelf, so being listed is the
    // one thing that sets them apart for the action.
    QFile listed(folder + "/listed.zip"), stray(folder + "/stray.jpg");
    ASSERT_TRUE(listed.open(QIODevice::WriteOnly));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    listed.close();
    stray.close();
    Shelf::shared().add({QUrl::fromLocalFile(listed.fileName())});
    SettingsActions::run("Clear Cache", "about");
    EXPECT_NE(hudText(), "Cache cleared") << "the HUD comes after the deletion";
    // Waits for the deletion in the background and for its report, so the HUD and the files can be
    // checked right after it.
    Shelf::shared().settle();
    EXPECT_EQ(hudText(), "Cache cleared");
    EXPECT_EQ(hudIcon(), "trash");
    EXPECT_TRUE(QFile::exists(listed.fileName()));
    EXPECT_FALSE(QFile::exists(stray.fileName()));
    // The shelf is shared by the process, so the listed file is taken off again.
    Shelf::shared().clear();
}

} // namespace
