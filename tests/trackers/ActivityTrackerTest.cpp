// The activity tracker: day keys and durations, the days file (strict reading, retention, mode,
// an unreadable file kept aside), and the tick over fake inputs.
#include "trackers/ActivityTracker.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "support/HostileFiles.h"
#include "support/ScopedZone.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

namespace {

// The tracker reaches the pointer, the idle time, the front application and the pointer scale
// through callbacks that capture this object. A test changes a field and the next tick sees it, so
// the object must outlive every tracker built from it.
struct FakeInputs {
    QPointF pointer;
    std::optional<double> idle = 0;
    std::optional<QString> front;
    // Counts the scale lookups, so a test can show that a tick without movement makes none.
    int scaleAsked = 0;

    ActivityTracker::Inputs inputs() {
        return {[this] { return pointer; }, [this] { return idle; }, [this] { return front; },
                [this] {
                    ++scaleAsked;
                    // A quarter of a millimetre for each unit of pointer travel: a move of 5 units
                    // adds 1.25 mm.
                    return 0.25;
                }};
    }
};

// Splices both arguments into the JSON as raw text, so a caller can pass a value of the wrong
// type: "1.5" gives a fraction and "\"1\"" a string. Clicks stay 2 and mm 3.5, which later checks
// rely on.
QByteArray day(const char* keys = "1", const char* apps = R"({"Files":2})") {
    return QByteArray(R"({"keys":)") + keys + R"(,"clicks":2,"mm":3.5,"apps":)" + apps + "}";
}

// Each test gets its own folder, settings and inputs, with the clock held at noon on 2026-03-14.
// That makes "2026-03-14" the key of today in the literals below.
class Tracker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The Activity folder is not created here, so a first save has to make it as well as the
        // file.
        path = dir.filePath("Activity/days.json");
        defaults.set("activity.enabled", true);
        defaults.set("screenTime.enabled", true);
    }
    // Every call builds a new tracker over the same path. Calling it after a save therefore checks
    // what reached the disk, not what the first tracker still holds in memory.
    std::unique_ptr<ActivityTracker> make() { return std::make_unique<ActivityTracker>(path, defaults, fake.inputs()); }

    QTemporaryDir dir;
    QString path;
    Defaults defaults{QString()};
    FakeInputs fake;
    ScopedManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(12, 0))};
};

} // namespace

TEST(ActivityText, Durations) {
    // Minutes are cut, not rounded: 3599 s is 59m and 59.9 s is 0m. Hours do not roll over into
    // days, so 90000 / 3600 gives 25h. Negative and non-finite values fall back to "0m", and so
    // does 1e300, which is finite but fits no integer type, so a check for NaN and infinity alone
    // would not be enough.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {3720, "1h 2m"},
        {59, "0m"},
        {3599, "59m"},
        {3600, "1h 0m"},
        {90000, "25h 0m"},
        {59.9, "0m"},
        {0, "0m"},
        {-30, "0m"},
        {std::nan(""), "0m"},
        {std::numeric_limits<double>::infinity(), "0m"},
        {-std::numeric_limits<double>::infinity(), "0m"},
        {1e300, "0m"},
    };
    for (const Case& c : cases) EXPECT_EQ(duration(c.seconds), c.text) << c.seconds;
}

TEST(ActivityText, DayKeysAreLocalAndTenCharacters) {
    // One fixed instant given in UTC. The key has to convert it to the local zone, not take the
    // date the QDateTime carries.
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // Far east and far west of Greenwich, the first second of 1970 falls on another local day.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/Adak", "Pacific/Tongatapu"}) {
        ScopedZone scoped(zone);
        const std::time_t zero = 0;
        std::tm local{};
        // The C library works out the expected local date on its own, so the test needs no table
        // of historic offsets.
        localtime_r(&zero, &local);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%d", &local);
        const QString key = ActivityTracker::key(epoch);
        EXPECT_EQ(key.size(), 10) << zone;
        EXPECT_EQ(key, QString::fromLatin1(expected)) << zone;
    }
    {
        ScopedZone scoped("America/Adak");
        // A literal date backs up the loop: if the zone change had no effect, both sides there
        // could agree on the UTC date and still pass.
        EXPECT_EQ(ActivityTracker::key(epoch), "1969-12-31");
    }
    EXPECT_EQ(ActivityTracker::key(QDateTime(QDate(9999, 12, 31), QTime(12, 0))), "9999-12-31");
    // The year is padded to four digits. Ten characters throughout means that comparing keys as
    // text also orders them by date.
    EXPECT_EQ(ActivityTracker::key(QDateTime(QDate(812, 2, 3), QTime(12, 0))), "0812-02-03");
}

TEST(ActivityFile, DecodesOnlyCompleteDays) {
    const auto good = ActivityTracker::decode("{\"2026-03-14\":" + day() + ",\"2026-03-13\":" + day("7", "{}") + "}");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->size(), 2);
    const ActivityDay d = good->value("2026-03-14");
    EXPECT_EQ(d.keys, 1);
    EXPECT_EQ(d.clicks, 2);
    EXPECT_EQ(d.mm, 3.5);
    EXPECT_EQ(d.apps.value("Files"), 2);
    EXPECT_EQ(good->value("2026-03-13").keys, 7);
    // An empty object is a valid file with no days, which is different from the empty optional
    // that stands for a refused file.
    EXPECT_TRUE(ActivityTracker::decode("{}").has_value());

    // One bad day refuses the whole file, and no partial result comes back. 1e19 is a whole
    // number, but it lies above the signed 64-bit limit of about 9.22e18, so it must be refused
    // before any conversion.
    struct Case {
        const char* name;
        QByteArray json;
    } bad[] = {
        {"a day without apps", R"({"2026-03-14":{"keys":1,"clicks":2,"mm":3}})"},
        {"keys 1.5", "{\"2026-03-14\":" + day("1.5") + "}"},
        {"keys as text", "{\"2026-03-14\":" + day("\"1\"") + "}"},
        {"keys past 64 bits", "{\"2026-03-14\":" + day("1e19") + "}"},
        {"seconds as text", "{\"2026-03-14\":" + day("1", R"({"Files":"2"})") + "}"},
        {"a day that is a number", R"({"2026-03-14":5})"},
        {"not an object", "[]"},
        {"not JSON", "days"},
    };
    for (const Case& c : bad) EXPECT_FALSE(ActivityTracker::decode(c.json).has_value()) << c.name;

    // Extra members are ignored.
    EXPECT_TRUE(ActivityTracker::decode(R"({"2026-03-14":{"keys":1,"clicks":2,"mm":3,"apps":{},"x":[]}})"));
}

TEST(ActivityFile, EncodingRoundTrips) {
    ActivityTracker::Days days;
    days["2026-03-14"] = {5, 6, 7.25, {{"Files", 30}, {"XTerm", 4}}};
    // A day with nothing in it has to survive too. Its empty application map must be written out,
    // because decode refuses a day that lacks "apps".
    days["2026-03-13"] = {};
    const auto back = ActivityTracker::decode(ActivityTracker::encode(days));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, days);
    // The encoded form stays on a single line.
    EXPECT_FALSE(ActivityTracker::encode(days).contains('\n'));
}

TEST_F(Tracker, SaveKeepsNinetyDaysPrivately) {
    // The day that lies exactly the retention span back is the last one kept; the day 86400
    // seconds before it is the first one dropped.
    const QString cutoff = ActivityTracker::key(now().addSecs(-ActivityTracker::kRetentionSeconds));
    const QString older = ActivityTracker::key(now().addSecs(-ActivityTracker::kRetentionSeconds - 86400));
    writeFile(path, "{\"" + cutoff.toUtf8() + "\":" + day() + ",\"" + older.toUtf8() + "\":" + day() + "}");
    auto loaded = make();
    // Loading keeps both days. The old one goes when the tracker saves, not when it reads.
    ASSERT_EQ(loaded->days().size(), 2);
    // Adds an entry for today, so the saved file holds the cutoff day and today: the two days the
    // second tracker finds.
    loaded->keyPressed();
    loaded->save();
    EXPECT_TRUE(loaded->days().contains(cutoff));
    EXPECT_FALSE(loaded->days().contains(older));
    // Exactly read and write for the owner, mode 0600, with nothing for group or others.
    EXPECT_EQ(std::filesystem::status(path.toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    auto again = make();
    EXPECT_EQ(again->days().size(), 2);
    EXPECT_EQ(again->today().keys, 1);
}

TEST_F(Tracker, UnreadableFileIsSetAsideBeforeTheNextSave) {
    // Valid JSON, but the day has no "apps", so decode refuses it and the tracker starts empty.
    const QByteArray bad = R"({"2026-03-13":{"keys":1,"clicks":2,"mm":3}})";
    writeFile(path, bad);
    auto t = make();
    EXPECT_TRUE(t->days().isEmpty());
    t->keyPressed();
    t->save();
    QFile aside(path + ".bad");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), bad);
    // The original path now holds a good file with the one key press counted since the start.
    EXPECT_EQ(make()->today().keys, 1);

    // Once set aside, later saves leave the copy alone.
    t->keyPressed();
    t->save();
    // Closed and opened again so that the second read starts at the beginning of whatever file now
    // has that name; the old handle already stands at its end.
    aside.close();
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), bad);
}

TEST_F(Tracker, HostileFilesAnswerAtOnceAndAreSetAsideWhole) {
    const QByteArray good = "{\"2026-03-13\":" + day() + "}";
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        // The copy left by the previous case may be a file, a link or a folder. The first call
        // removes files and links, the second a folder, so each case starts without one.
        QFile::remove(path + ".bad");
        QDir(path + ".bad").removeRecursively();
        // The shift binds tighter than the bitwise or, so the size is 16 × 1048576 + 1 = 16777217
        // bytes, one past 16 MiB.
        putHostile(path, c.kind, good, 16 << 20 | 1);
        auto t = make();
        EXPECT_TRUE(t->days().isEmpty());
        t->keyPressed();
        t->save();
        // exists() follows links and is false for one whose target is gone, so a link set aside
        // has to be accepted by the second test.
        EXPECT_TRUE(QFileInfo(path + ".bad").exists() || QFileInfo(path + ".bad").isSymLink());
        // isFile() follows links as well. Ruling out a link shows that the save put a real file at
        // the path instead of writing through to a target.
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        EXPECT_EQ(make()->today().keys, 1);
    }
}

TEST_F(Tracker, ASaveOnAFullDiskLeavesTheDaysThere) {
    const QByteArray good = "{\"2026-03-13\":" + day() + "}";
    writeFile(path, good);
    auto t = make();
    t->keyPressed();
    {
        // The limit lasts until the end of this block, so the save inside runs short of space and
        // the one after it does not.
        const SaveFile::ScopedSpaceLimit full(10);
        t->save();
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old file must be intact byte for byte, which rules out truncating it before the new
    // content is complete.
    EXPECT_EQ(kept.readAll(), good);
    // The next save that has room writes the day counted meanwhile.
    t->save();
    EXPECT_EQ(make()->today().keys, 1);
}

TEST_F(Tracker, ClearingScreenTimeKeepsTheCountsAndSavesAtOnce) {
    writeFile(path, "{\"2026-03-13\":" + day() + ",\"2026-03-14\":" + day("9") + "}");
    auto t = make();
    // No save() follows, so what the next tracker reads must have been written by the clearing
    // itself.
    t->clearScreenTime();
    for (const ActivityDay& d : t->days()) {
        EXPECT_TRUE(d.apps.isEmpty());
        EXPECT_EQ(d.clicks, 2);
    }
    const auto stored = make();
    EXPECT_EQ(stored->days().value("2026-03-14").keys, 9);
    EXPECT_EQ(stored->days().value("2026-03-13").mm, 3.5);
    EXPECT_TRUE(stored->days().value("2026-03-13").apps.isEmpty());
}

TEST_F(Tracker, TickCountsTravelAndScreenTime) {
    auto t = make();
    fake.front = "XTerm";
    fake.pointer = {10, 10};
    t->tick(); // the first tick only records where the pointer is
    EXPECT_EQ(t->today().mm, 0);
    EXPECT_EQ(fake.scaleAsked, 0);
    // From (10, 10) to (13, 14) is 3 across and 4 down, a straight distance of 5 units.
    fake.pointer = {13, 14};
    t->tick();
    t->tick(); // not moved
    EXPECT_DOUBLE_EQ(t->today().mm, 5 * 0.25);
    EXPECT_EQ(fake.scaleAsked, 1);
    // Each of the three ticks so far added one second, including the first, which counted no
    // travel.
    EXPECT_EQ(t->today().apps.value("XTerm"), 3);

    // Away for a minute: no screen time, even with an application in front.
    fake.idle = 60;
    t->tick();
    EXPECT_EQ(t->today().apps.value("XTerm"), 3);
    // Just under the 60-second limit, so this tick counts as present and the missing front
    // application is all that keeps time from being added. The size check shows that no nameless
    // entry appears.
    fake.idle = 59.5;
    fake.front.reset();
    t->tick();
    EXPECT_EQ(t->today().apps.size(), 1);
    fake.front = "Files";
    fake.idle.reset(); // the system cannot say: counted
    t->tick();
    EXPECT_EQ(t->today().apps.value("Files"), 1);
}

TEST_F(Tracker, ScreenTimeCountsWithActivityOff) {
    // The two settings work apart: with this one off, travel and keys stay at zero while
    // application time still grows.
    defaults.set("activity.enabled", false);
    auto t = make();
    fake.front = "XTerm";
    fake.pointer = {0, 0};
    t->tick();
    fake.pointer = {100, 0};
    t->tick();
    t->keyPressed();
    EXPECT_EQ(t->today().apps.value("XTerm"), 2);
    EXPECT_EQ(t->today().mm, 0);
    EXPECT_EQ(t->today().keys, 0);

    // Changed on a running tracker and obeyed at the next tick, without building a new one.
    defaults.set("screenTime.enabled", false);
    t->tick();
    EXPECT_EQ(t->today().apps.value("XTerm"), 2);
}

TEST_F(Tracker, SavesEverySixtyTicksAndStartsTheNewDayAtMidnight) {
    auto t = make();
    // One tick short of the interval must leave no file. No key, movement or front application is
    // fed in, so the write that follows depends on the number of ticks and not on anything having
    // been counted.
    for (int i = 0; i < ActivityTracker::kSaveTicks - 1; ++i) t->tick();
    EXPECT_FALSE(QFile::exists(path));
    t->tick(); // the write goes to a worker
    // Runs the event loop while waiting and returns as soon as the file appears; the 20 seconds
    // are only an upper bound.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 20000));

    t->keyPressed();
    // Just the clock moves, with no tick in between. today() must therefore compare dates when it
    // is asked, and the old day keeps its key press.
    clock.clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 1)));
    EXPECT_EQ(t->today().keys, 0);
    t->keyPressed();
    EXPECT_EQ(t->today().keys, 1);
    EXPECT_EQ(t->days().value("2026-03-14").keys, 1);
}

TEST_F(Tracker, ASaveRightAfterTheTicksWriteWaitsForItAndSetsNothingAsideTwice) {
    const QByteArray bad = R"({"2026-03-13":{"keys":1}})";
    writeFile(path, bad);
    auto t = make();
    // The last of these ticks hands a write to the worker, and that write has the unreadable file
    // to set aside. A save that did not wait could find the worker's good file and move it over
    // the copy.
    for (int i = 0; i < ActivityTracker::kSaveTicks; ++i) t->tick();
    t->keyPressed();
    t->save(); // the tick's write may still be on its way
    QFile aside(path + ".bad");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), bad) << "the unreadable file is set aside once, never replaced by a good one";
    // The key was pressed after the tick's write began, so this also shows that the older write
    // did not land last.
    EXPECT_EQ(make()->today().keys, 1);
}

TEST_F(Tracker, ChangesAreAnnouncedAtMostFourTimesASecond) {
    auto t = make();
    int changes = 0;
    QObject::connect(t.get(), &ActivityTracker::changed, [&changes] { ++changes; });
    // A burst of 20 presses starts one pending announcement and sends none at once.
    for (int i = 0; i < 20; ++i) t->keyPressed();
    EXPECT_EQ(changes, 0);
    clock.clock.advance(0.25);
    EXPECT_EQ(changes, 1);
    t->keyPressed();
    // 0.1 s is too early for the second announcement; the 0.15 s below complete the quarter
    // second.
    clock.clock.advance(0.1);
    EXPECT_EQ(changes, 1);
    clock.clock.advance(0.15);
    EXPECT_EQ(changes, 2);
    // Announcements are merged but counts are not: 20 + 1 presses.
    EXPECT_EQ(t->today().keys, 21);
}
