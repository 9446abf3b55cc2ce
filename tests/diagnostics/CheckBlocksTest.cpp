/*
 * Runs the self-test's checks inside GoogleTest and compares the lines they print and the status
 * they return with what is expected. A check that holds prints nothing, a failing one prints a
 * line starting with "FAIL:", and one that cannot run here prints a note in brackets and leaves
 * the status at 0. Tests pick checks by name, run them through Checks::run and look at the
 * collected lines. Settings, the clipboard, the timer and the text metrics are shared by the whole
 * process, so a test that changes them has to mind what it leaves behind for the next.
 */
#include "diagnostics/CheckBlocks.h"

#include "clipboard/Clipboard.h"
#include "diagnostics/CheckFixtures.h"
#include "island/KeyboardCleaner.h"
#include "media/AudioLevels.h"
#include "monitors/SystemStats.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/Screens.h"
#include "selftest/CheckLists.h"
#include "support/IslandFixture.h"
#include "support/PrivateBus.h"
#include "support/TestFiles.h"
#include "timer/Countdown.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <initializer_list>

namespace {

// The lines some checks of one list print (its closing line left out), and the run's status.
struct Outcome {
    // Failures and skip notes both land here, so an empty list means that the picked checks ran
    // and held.
    QStringList lines;
    // Starts at -1, which no test expects, so a status that was never filled in cannot pass for
    // success.
    int status = -1;
};

// Picks checks in the order of the names given, not in the order of the list, so a caller can
// decide which check runs after which. Other checks of the list are not run.
Outcome outcomesOf(const QStringList& names, const QList<Checks::Check>& list = DiagnosticRuns::allChecks()) {
    QList<Checks::Check> picked;
    for (const QString& name : names) {
        // The size before the search shows how many checks matched this name. A name that is
        // missing adds none and a name used twice adds two, and both break the expected count of
        // one.
        const auto before = picked.size();
        for (const Checks::Check& c : list)
            if (c.name == name) picked << c;
        // GoogleTest's ASSERT macros need a function that returns void, so this expects instead,
        // and the run goes on with whatever was picked.
        EXPECT_EQ(picked.size(), before + 1) << name.toStdString();
    }
    Outcome o;
    o.status = Checks::run(picked, [&](const QString& line) { o.lines << line; });
    // Drops the closing line, such as "All checks passed", so callers compare only what the checks
    // themselves printed.
    o.lines.removeLast();
    return o;
}

QStringList outcomeOf(const QString& name) { return outcomesOf({name}).lines; }

// A skipped check prints its note and so does not count as holding. Tests of checks that may be
// skipped compare the lines instead.
bool holds(const QString& name) { return outcomeOf(name).isEmpty(); }

// These notes are compared as whole lines, so they must match the printed text letter for letter.
const QString kHelperNote = "(skipped the Now Playing helper check: the ZorbelMedia library is not beside the program)";
const QString kSensorNote = "(skipped the live temperature check: no temperature sensor)";
const QString kSpaceNote = "(skipped the lock-screen space check: X11 has no window-server spaces)";

} // namespace

// The media helper check needs a session bus to ask for players on.
TEST(CheckBlocks, EveryCheckHoldsOnThisMachine) {
    // Stays in scope to the end of the test, so the bus object outlives the run of the checks.
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    QStringList lines;
    const int status = Checks::run(DiagnosticRuns::allChecks(), [&](const QString& line) { lines << line; });
    EXPECT_EQ(status, 0) << lines.join('\n').toStdString();
    ASSERT_FALSE(lines.isEmpty());
    // Taking the closing line out leaves just the notes for the loop below.
    EXPECT_EQ(lines.takeLast(), "All checks passed");
    // Only the notes that apply: the test program runs beside its helper library.
    for (const QString& line : lines) EXPECT_TRUE(line == kSensorNote || line == kSpaceNote) << line.toStdString();
    // The loop above merely allows this note, while this line demands it. The sensor note stays
    // optional because it depends on the hardware.
    EXPECT_TRUE(lines.contains(kSpaceNote));
}

// The three checks hold while no column count is stored. With 4 stored the first two fail, and the
// setting is removed again at the end so that later tests get the normal grid.
TEST(CheckBlocks, HomeChecksFollowAStoredColumnCount) {
    const QString names[] = {"5 cards: tall first card, two rows", "5-card positions", "4 cards"};
    for (const QString& n : names) EXPECT_TRUE(holds(n)) << n.toStdString();
    // A stored whole number changes the grid, as the check's note warns.
    Defaults::shared().set("home.columns", 4);
    EXPECT_FALSE(holds(names[0]));
    // The whole line is compared: this check fails with its bare name and no "(got ...)" part
    // after it.
    EXPECT_EQ(outcomeOf(names[1]), QStringList({"FAIL: 5-card positions"}));
    Defaults::shared().remove("home.columns");
}

// Replaces the real text measurement with fixed widths, so the result does not depend on the fonts
// installed. The check holds only if the short texts fit beside the notch and the long one does
// not.
TEST(CheckBlocks, HUDWidthCheckNeedsShortTextsBesideAndTheLongOneUnder) {
    const QString name = "HUD: long text drops under the notch, short fits beside it";
    const QString longText = "Pull request #42: Fix the notch pill so long notifications show in full";
    FixedHUDMetrics metrics;
    // The widths are filled in after this call and still count, so the installed object is used by
    // address and has to live until it is taken out again.
    HUDMetrics::install(&metrics);
    struct Case {
        double shortWidth, longWidth;
        bool holds;
    };
    // Exactly 136 still fits beside the notch; the long one must be wider than that.
    const Case cases[] = {{90, 300, true}, {136, 136.5, true}, {136.5, 300, false}, {90, 136, false}};
    // With {136.5, 300} the short texts are half a point too wide, so the check fails. With {90,
    // 136} the long text would fit beside the notch, which fails it too.
    for (const Case& c : cases) {
        for (const char* t : {"Privacy Mode on", "Privacy Mode off", "Needs Face Unlock"})
            metrics.widths[t] = c.shortWidth;
        metrics.widths[longText] = c.longWidth;
        EXPECT_EQ(holds(name), c.holds) << c.shortWidth << " / " << c.longWidth;
    }
    // Must come before the local metrics go out of scope, or later measurements would use a dead
    // object.
    HUDMetrics::install(nullptr);
}

TEST(CheckBlocks, DisplaysAreFoundByTheirOwnNames) {
    const auto screen = [](QString display) {
        // Both name fields get the same text, so two screens made with one name cannot be told
        // apart by either.
        ScreenInfo s;
        s.name = display;
        s.displayName = display;
        return s;
    };
    // With no screens there is none that could fail to find itself, so the answer is true.
    EXPECT_TRUE(CheckFixtures::screensFindThemselves({}));
    EXPECT_TRUE(CheckFixtures::screensFindThemselves({screen("eDP-1"), screen("HDMI-1")}));
    // Two displays of the same name: the second is never the one found.
    EXPECT_FALSE(CheckFixtures::screensFindThemselves({screen("DP-1"), screen("DP-1")}));
    EXPECT_TRUE(holds("Show On: a named display is used while connected, the main display otherwise"));
}

TEST(CheckBlocks, PhotoPickAndWorldClockOffset) {
    EXPECT_TRUE(holds("photo widget picks from a folder or file"));
    EXPECT_TRUE(holds("world clock offset for here"));
}

// Off an X server there are no desktops: the name still begins with "Desktop".
TEST(CheckBlocks, SunriseAndTheLiveSpace) {
    EXPECT_TRUE(holds("sunrise in the forecast's own offset"));
    EXPECT_TRUE(holds("live Spaces"));
    // No window-server spaces here: the check says so in its place and fails nothing.
    const Outcome space = outcomesOf({"lock-screen space can be made"});
    EXPECT_EQ(space.lines, QStringList({kSpaceNote}));
    // A skip is not a failure: the note is printed and the status is still 0.
    EXPECT_EQ(space.status, 0);
}

// Compares the complete list, so adding, removing, renaming or moving a check fails here until the
// list below is changed with it. Names are also how the other tests pick their checks.
TEST(CheckBlocks, ChecksRunInTheirFixedOrder) {
    QStringList order;
    for (const Checks::Check& c : DiagnosticRuns::allChecks()) order << c.name;
    EXPECT_EQ(order, QStringList({
                         "precedence",
                         "parentheses",
                         "power",
                         "unary minus",
                         "percent",
                         "function",
                         "thousands separator",
                         "incomplete input",
                         "division by zero",
                         "format",
                         "LRC parse",
                         "shortcut parse",
                         "shortcut round trip",
                         "carbon modifiers",
                         "bad shortcut",
                         "5 cards: tall first card, two rows",
                         "5-card positions",
                         "4 cards",
                         "tracking link",
                         "clean link untouched",
                         "price prefixes",
                         "terminal escape stripping",
                         "call app matching",
                         "terminal runs a command",
                         "hook: describe Bash",
                         "hook: path relative to the project",
                         "hook: MCP tool",
                         "hook: always-allow echoes the rule",
                         "hook: deny",
                         "hook: AskUserQuestion answered from the island",
                         "hook: the question island grows to fit wrapped text",
                         "HUD: long text drops under the notch, short fits beside it",
                         "lyrics: word stamps and gaps drive the sung fill",
                         "lyrics: Apple Music's dots through intros and long gaps, nothing after the end",
                         "lyrics: backing vocals go under the line and fill after it",
                         "charging pill: time to 100% fits beside the notch",
                         "battery: warns once draining on the charger has lasted 30 s, then rests 15 min",
                         "hook: (Recommended) becomes a tag",
                         "hook round trip",
                         "hook with Lumbra closed prints nothing and exits 0",
                         "face unlock: no face in a blank frame",
                         "privacy: the away clock waits for the first frame",
                         "privacy: locks 1.5 s after you're gone",
                         "privacy: your odd bad frame doesn't lock",
                         "privacy: someone else in your seat locks on their 3rd frame, with no gap and no second face",
                         "privacy: one lucky frame doesn't make a stranger you",
                         "privacy: you looking away stays you",
                         "privacy: a turned face elsewhere locks in 1.5 s",
                         "privacy: one stray second face doesn't lock",
                         "privacy: a second face in 2 of 4 frames locks",
                         "privacy: someone already there when watching starts is allowed",
                         "system media: position carries forward while playing",
                         "system media: paused position stays put",
                         "system media helper reports Now Playing",
                         "Esc finishes keyboard cleaning",
                         "Caffeine from the pill turns its setting on, so a settings change keeps it",
                         "timed Caffeine leaves the setting off",
                         "SMC key code round trip",
                         "SMC float",
                         "SMC fixed point",
                         "SMC ints and bad sizes",
                         "CPU temperature reads",
                         "temperature in °C",
                         "temperature in °F",
                         "a paused timer stays on the notch",
                         "a stopped timer leaves the notch",
                         "Focus modes parse, Do Not Disturb first",
                         "active Focus parse",
                         "Focus shortcut keys match Settings",
                         "stock quote parse",
                         "unknown symbol",
                         "durations",
                         "day keys",
                         "QR code reads back",
                         "scroll offset found",
                         "no scroll means the end",
                         "strips stack",
                         "palette ranks prefixes first",
                         "palette words",
                         "sunrise in the forecast's own offset",
                         "live Spaces",
                         "lock-screen space can be made",
                         "Show On: a named display is used while connected, the main display otherwise",
                         "photo widget picks from a folder or file",
                         "knock sensitivity",
                         "two knocks found in the motion data",
                         "watermark lands bottom right",
                         "Bluetooth battery levels (lower bud, no case)",
                         "world clock offset for here",
                         "banner text parse",
                         "iMessage banner parse",
                         "banner from its description alone",
                         "menu bar meeting label",
                         "menu bar countdown",
                         "markup renders at full size with the redaction in place",
                         "DDC brightness packet",
                         "lyric translations pair by time",
                         "Home tile icons",
                         "audio bars: bass up, treble down",
                         "audio bars: drop back between hits",
                         "Claude limits parse",
                         "no limits, no numbers",
                         "reset times",
                         "reset in days",
                         "turn end and its cost",
                         "a new prompt starts a new turn, the session keeps counting",
                         "boost limiter keeps peaks under full scale",
                         "battery drain groups helpers under their app",
                         "clipboard: pinned first, then newest, for the list and 1–9",
                         "streak counts back from yesterday when today is idle",
                         "streak through today",
                         "token counts",
                         "money",
                         "today against last week",
                         "model names",
                         "30 days ending today",
                         "energy from top's second sample",
                         "stats card units",
                     }));
}

namespace {

// A stand-in for perl that ignores the loader and runs the script, writing its process id first.
class FakeInterpreter {
public:
    // In the shell, $$ is its own process id, and exec keeps that id for the program that replaces
    // the shell. A script ending in "exec sleep 60" therefore leaves the id of the sleep itself in
    // the file. The arguments are never read, which is how the loader is ignored.
    explicit FakeInterpreter(const QString& script) {
        writeFile(path(), "#!/bin/sh\necho $$ > '" + pidFile().toUtf8() + "'\n" + script.toUtf8() + "\n");
        // The file is started by its path, so it needs the execute bit, which writing it does not
        // give.
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path() const { return m_dir.filePath("perl"); }
    // Written as the script's first step, so the file exists only if the interpreter was really
    // started. The skip tests rely on that.
    QString pidFile() const { return m_dir.filePath("pid"); }
    // The child is gone, reaped too.
    bool ended() const {
        // No file means that the script never got as far as writing its id, which does not count
        // as ended.
        QFile f(pidFile());
        if (!f.open(QIODevice::ReadOnly)) return false;
        const auto pid = pid_t(f.readAll().trimmed().toLongLong());
        // Signal 0 sends nothing and just asks whether the process exists. A child that has exited
        // but was not waited for still exists, so ESRCH proves that it was reaped as well. The
        // test for pid > 0 matters with an empty file: it reads as 0, and kill would then address
        // our own process group.
        return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    }

private:
    // Deletes the script and the id file with the object, so the object has to outlive the run and
    // the look at the id file.
    QTemporaryDir m_dir;
};

// Builds the inputs of the helper check around the fake interpreter. Only its path is taken, so
// the caller keeps the object alive. The wait is cut to 300 ms so that the silent script does not
// hold up the test, and a library of nullopt stands for a program that has none beside it.
Checks::HelperSensorParts helperParts(const FakeInterpreter& perl, std::optional<QString> library) {
    Checks::HelperSensorParts parts;
    parts.library = [library] { return library; };
    parts.interpreter = perl.path();
    parts.helperTimeoutMs = 300;
    return parts;
}

} // namespace

TEST(CheckBlocks, TheMediaHelperCheckReadsTheFirstLineOfTheStream) {
    const QString name = "system media helper reports Now Playing";
    // The opening {"title":" is 10 characters long, so the line has 110. The 80 that are reported
    // are those 10 and 70 times x.
    const QString long100 = QString("{\"title\":\"") + QString(100, 'x');
    struct Case {
        const char* what;
        QString script;
        QStringList lines;
    };
    // The first two cases hold although the script never ends by itself, so the check must not
    // wait for the end of the stream. "playing" may be false, as an idle player is still a report.
    // In the failing cases the text received is quoted with tab and newline written as \t and \n,
    // and it is empty both for a helper that stays silent and for one that exits at once.
    const Case cases[] = {
        {"a first line, then nothing", "printf '{\"pid\":7,\"playing\":false}\\n'; exec sleep 60", {}},
        {"streams on and on", "exec yes '{\"playing\":true}'", {}},
        {"silent until ended", "exec sleep 60", {"FAIL: " + name + " (got \"\")"}},
        {"dies at once", "exit 1", {"FAIL: " + name + " (got \"\")"}},
        {"no JSON", "printf 'playing\\tnothing\\n'", {"FAIL: " + name + " (got \"playing\\tnothing\\n\")"}},
        // Only the first 80 characters, quotes escaped.
        {"a long line without the key",
         "printf '%s\\n' '" + long100 + "'",
         {"FAIL: " + name + " (got " + CheckFixtures::quoted(long100.left(80)) + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new interpreter for each case, so an id file left by an earlier case cannot answer for
        // this one.
        const FakeInterpreter perl(c.script);
        const Outcome o =
            outcomesOf({name}, Checks::helperSensorChecks(helperParts(perl, QString("/lib/ZorbelMedia.so"))));
        EXPECT_EQ(o.lines, c.lines);
        // Asked right after the run without waiting, so a helper still on its way out would fail
        // the test. It matters most for the sleeping and the endless script, which do not stop on
        // their own.
        EXPECT_TRUE(perl.ended()) << "the helper is ended and reaped before the check is over";
    }
}

// A program without its library beside it notes the skip; it counts neither way.
TEST(CheckBlocks, WithoutTheHelperLibraryTheCheckIsNoted) {
    // This script would fail the check if it were started, so a status of 0 together with a
    // missing id file shows that the skip came first.
    const FakeInterpreter perl("exit 1");
    const Outcome o = outcomesOf({"system media helper reports Now Playing"},
                                 Checks::helperSensorChecks(helperParts(perl, std::nullopt)));
    EXPECT_EQ(o.lines, QStringList({kHelperNote}));
    EXPECT_EQ(o.status, 0);
    EXPECT_FALSE(QFile::exists(perl.pidFile())) << "nothing was run";
}

// Without a session bus there are no players to ask: a limit of the machine, noted, not failed.
TEST(CheckBlocks, WithoutASessionBusTheHelperCheckIsNoted) {
    const FakeInterpreter perl("exit 1");
    // The library is given here, which leaves the absent bus as the one reason to skip and gives a
    // different note from the test above.
    Checks::HelperSensorParts parts = helperParts(perl, QString("/lib/ZorbelMedia.so"));
    parts.sessionBus = [] { return false; };
    const Outcome o = outcomesOf({"system media helper reports Now Playing"}, Checks::helperSensorChecks(parts));
    EXPECT_EQ(o.lines, QStringList({"(skipped the Now Playing helper check: no session bus)"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_FALSE(QFile::exists(perl.pidFile())) << "nothing was run";
}

TEST(CheckBlocks, EscapeAloneFinishesKeyboardCleaning) {
    EXPECT_TRUE(holds("Esc finishes keyboard cleaning"));
    // The cleaner is asked about keysyms, not key codes, so each code is translated first. The
    // translation is optional and is dereferenced here, so a code put in this list must have a
    // keysym.
    for (const quint16 code : {KeyCodes::Return, KeyCodes::N, quint16(0)})
        EXPECT_FALSE(KeyboardCleaner::finishes(*KeyCodes::keysym(code))) << code;
    EXPECT_FALSE(KeyboardCleaner::finishes(0)) << "a key without a keysym";
    EXPECT_TRUE(KeyboardCleaner::finishes(*KeyCodes::keysym(KeyCodes::Escape)));
}

// The keep-awake checks and the temperature texts put their settings back as they found them.
TEST(CheckBlocks, SettingsTheChecksChangeComeBack) {
    Defaults& d = Defaults::shared();
    struct Case {
        QStringList checks;
        QString key;
        // Empty means that the key was not stored at all, which has to be told apart from a stored
        // false.
        std::optional<QVariant> before;
    };
    const QStringList caffeine{"Caffeine from the pill turns its setting on, so a settings change keeps it",
                               "timed Caffeine leaves the setting off"};
    const QStringList units{"temperature in °C", "temperature in °F"};
    const Case cases[] = {
        {caffeine, "caffeine.on", true},           {caffeine, "caffeine.on", false},
        {caffeine, "caffeine.on", std::nullopt},   {units, "stats.fahrenheit", true},
        {units, "stats.fahrenheit", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + (c.before ? c.before->toString().toStdString() : "absent"));
        // Each case sets its own start, removing the key where needed, so nothing is carried over
        // from the case before.
        if (c.before)
            d.set(c.key, *c.before);
        else
            d.remove(c.key);
        const Outcome o = outcomesOf(c.checks);
        EXPECT_EQ(o.lines, QStringList());
        // boolValue gives false both for a stored false and for an absent key, so on its own it
        // would miss a check that stores false where nothing was. Whether the key is stored is
        // therefore compared first.
        EXPECT_EQ(d.hasStored(c.key), c.before.has_value());
        EXPECT_EQ(d.boolValue(c.key), c.before && c.before->toBool());
    }
}

namespace {
// The source folder is a string literal supplied by the build and is joined to the path at compile
// time.
QString sys(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/sys/") + name; }
} // namespace

// The live check runs wherever there is a processor temperature sensor, and only there.
TEST(CheckBlocks, TheTemperatureCheckSamplesTheProcessorSensors) {
    // Has a processor sensor that reads 0. It is there, so the check is not skipped, but the
    // reading counts as none and the check fails with "got nil".
    QTemporaryDir cold;
    writeFile(cold.filePath("class/hwmon/hwmon0/name"), "k10temp\n");
    writeFile(cold.filePath("class/hwmon/hwmon0/temp1_input"), "0\n");
    // Has a fan and no temperature input. A hardware monitor alone is not enough for the check to
    // run, so the note is expected, just as for the empty folder below.
    QTemporaryDir fansOnly;
    writeFile(fansOnly.filePath("class/hwmon/hwmon0/name"), "nct6775\n");
    writeFile(fansOnly.filePath("class/hwmon/hwmon0/fan1_input"), "900\n");
    QTemporaryDir empty;
    struct Case {
        QString root;
        QStringList lines;
    };
    const Case cases[] = {
        {sys("sensors"), {}},
        {sys("thermal"), {}},
        {cold.path(), {"FAIL: CPU temperature reads (got nil)"}},
        {fansOnly.path(), {kSensorNote}},
        {empty.path(), {kSensorNote}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        // Only the sys folder is swapped for the case's own, while /proc is the real one. The
        // object is declared before the parts because they hold its address.
        SystemStats stats("/proc", c.root);
        Checks::HelperSensorParts parts = Checks::programParts();
        parts.stats = &stats;
        const Outcome o = outcomesOf({"CPU temperature reads"}, Checks::helperSensorChecks(parts));
        EXPECT_EQ(o.lines, c.lines);
        // The condition before the question mark is the whole "or": no line or the sensor note
        // gives 0, anything else 1. Testing for an empty list first keeps first() from being
        // called on one.
        EXPECT_EQ(o.status, c.lines.isEmpty() || c.lines.first() == kSensorNote ? 0 : 1);
    }
    // The model was sampled: the fixture's processor mean is in it.
    SystemStats stats("/proc", sys("sensors"));
    // The result of this run is ignored. It is done for its effect on the model, whose values are
    // read afterwards without sampling it here.
    Checks::HelperSensorParts parts = Checks::programParts();
    parts.stats = &stats;
    outcomesOf({"CPU temperature reads"}, Checks::helperSensorChecks(parts));
    EXPECT_EQ(stats.cpuTemp(), 50.0);
    EXPECT_EQ(stats.fans(), (QList<double>{1500, 900, 0}));
}

// Peaks left high by a loud meter earlier in the process do not change what the bars checks see.
TEST(CheckBlocks, AudioBarsStartFromFreshPeaks) {
    std::array<float, 512> loud{};
    // A million is far beyond the usual full scale of 1, so peaks that carried over would press
    // the levels in the checks down to almost nothing.
    loud.fill(1e6f);
    std::array<float, AudioLevels::kBands> levels{};
    // The levels are thrown away; the call is made for the peaks it leaves in the meter.
    AudioLevels::bands(loud.data(), 512, 48000, levels.data());
    EXPECT_EQ(outcomesOf({"audio bars: bass up, treble down", "audio bars: drop back between hits"}).lines,
              QStringList());
}

TEST(CheckBlocks, TheClipboardCheckPutsTheItemsBack) {
    Clip mine;
    mine.text = "mine";
    mine.pinned = true;
    // Gives the shared clipboard a known content that the check has to replace with its own items
    // and then bring back.
    Clipboard::shared().setItems({mine});
    EXPECT_TRUE(holds("clipboard: pinned first, then newest, for the list and 1–9"));
    // Compares whole items, so the pinned flag has to come back along with the text.
    EXPECT_EQ(Clipboard::shared().items(), QList<Clip>{mine});
}

// The timer checks pass from any state and leave a stopped plain timer of 300 s behind. On the
// system clock, as in the self-test: a pause right after the start is a pause.
TEST(CheckBlocks, TheTimerChecksLeaveAStoppedFiveMinuteTimer) {
    Countdown& t = Countdown::shared();
    // Three starting states: stopped, in a running pomodoro, and a 12-second timer that is paused.
    // Each must end in the same place.
    for (const auto& before :
         std::initializer_list<std::function<void()>>{[&] { t.stop(); }, [&] { t.startPomodoro(); },
                                                      [&] {
                                                          t.start(12);
                                                          // Toggling a running timer pauses it, so this case
                                                          // begins with a pause already in place.
                                                          t.toggle();
                                                      }}) {
        before();
        const Outcome o = outcomesOf({"a paused timer stays on the notch", "a stopped timer leaves the notch"});
        EXPECT_EQ(o.lines, QStringList());
        EXPECT_EQ(o.status, 0);
        EXPECT_FALSE(t.running());
        EXPECT_FALSE(t.paused());
        // After the pomodoro start this shows that the mode was set back as well, not just the
        // clock stopped.
        EXPECT_EQ(t.mode(), Countdown::Mode::Timer);
        EXPECT_DOUBLE_EQ(t.total(), 300);
        // Equal to the total, so no time has run off the timer that is left behind.
        EXPECT_DOUBLE_EQ(t.remaining(), 300);
    }
}

// The crowd check goes on with the watch of the one before it, and still holds when run alone.
TEST(CheckBlocks, PrivacyCrowdCheckHoldsAloneAndAfterItsPredecessor) {
    const QString stray = "privacy: one stray second face doesn't lock";
    const QString crowd = "privacy: a second face in 2 of 4 frames locks";
    // Run alone first, before its predecessor has run in this test, so it has to set up a watch of
    // its own.
    EXPECT_TRUE(holds(crowd));
    // The names are given in this order because the checks run in the order they are picked, which
    // puts the crowd check straight after the one it continues.
    EXPECT_TRUE(outcomesOf({stray, crowd}).lines.isEmpty());
    EXPECT_TRUE(holds(crowd)) << "a second run starts over";
}
