/*
 * Checks a settings store that lays the user's stored values over registered defaults, and what it
 * does when its file is damaged, hostile or cannot be written. A value set is readable at once
 * from the same object, so what reached the disk is checked through a second Defaults on the same
 * path or by reading the file itself. Tests of failing saves load the store first, then block the
 * way, and call sync() so that the outcome is known before saveFailed is counted. After a failure
 * they look at both sides: the running store keeps the new values while the disk keeps the old
 * file.
 */
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "support/HostileFiles.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>
#include <optional>

// An absent key reads as false, 0 or no string instead of failing. Once registered, a key is
// contained but not stored: contains() looks at both layers, hasStored() at the user's alone.
TEST(Defaults, AbsentRulesAndRegisteredValues) {
    Defaults d(QString{});
    EXPECT_FALSE(d.boolValue("nope"));
    EXPECT_EQ(d.doubleValue("nope"), 0);
    EXPECT_FALSE(d.string("nope").has_value());
    EXPECT_FALSE(d.contains("nope"));
    d.registerDefaults({{"a", true}, {"b", 2.5}, {"c", QString("x")}});
    EXPECT_TRUE(d.contains("a"));
    EXPECT_FALSE(d.hasStored("a"));
    EXPECT_TRUE(d.boolValue("a"));
    EXPECT_EQ(d.doubleValue("b"), 2.5);
    EXPECT_EQ(d.string("c").value(), "x");
}

namespace {
// The folder inside the temporary one does not exist yet, so a store has to make it when it first
// saves. Declare this before the Defaults that uses it: locals are destroyed in reverse order, so
// the folder outlives the store.
struct TempStore {
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/Lumbra/Lumbra.conf"; }
};
} // namespace

TEST(Defaults, StoredValuesSurviveAReloadAndRegisteredOnesAreNeverWritten) {
    TempStore t;
    {
        Defaults d(t.path());
        d.registerDefaults({{"registered.only", true}, {"overridden", 1.0}});
        d.set("overridden", 2.5);
        d.set("flag", true);
        d.set("name", QString("Main Display"));
        // A nested map has to survive the trip through the file's text with its key, which
        // contains a space.
        d.set("map", QVariantMap{{"Opened Home", 3}});
    }
    QFile f(t.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("registered.only"));
    // Qt's permission flags use one hexadecimal digit each for group and others, so this mask is
    // 0x0077 and not the octal 077 of chmod.
    EXPECT_EQ(f.permissions() & 0x0077, 0) << "settings file readable by others"; // group/other bits

    Defaults again(t.path());
    EXPECT_EQ(again.doubleValue("overridden"), 2.5);
    EXPECT_TRUE(again.boolValue("flag"));
    EXPECT_EQ(again.string("name").value(), "Main Display");
    EXPECT_EQ(again.map("map").value("Opened Home").toInt(), 3);
    // The second store has not registered this key, so finding it here would mean that the default
    // had been written to the file.
    EXPECT_FALSE(again.contains("registered.only"));

    // Removing the user's value brings the registered default back.
    again.registerDefaults({{"overridden", 1.0}});
    again.remove("overridden");
    EXPECT_EQ(again.doubleValue("overridden"), 1.0);
    EXPECT_FALSE(again.hasStored("overridden"));
}

// A value read back from the file is text, so the typed reads must make sense of it. A number
// other than zero is true, the words true and false also read as 1 and 0, and any other word reads
// as false and 0.
TEST(Defaults, TypedReadsAcceptReloadedText) {
    const struct {
        QVariant raw;
        bool asBool;
        double asDouble;
    } cases[] = {
        {QString("true"), true, 1},
        {QString("false"), false, 0},
        {QString("3.5"), true, 3.5},
        {QString("0"), false, 0},
        {QString("Snappy"), false, 0},
        {true, true, 1},
        {0.0, false, 0},
        {7, true, 7},
    };
    Defaults d(QString{});
    for (const auto& c : cases) {
        d.set("k", c.raw);
        EXPECT_EQ(d.boolValue("k"), c.asBool) << c.raw.toString().toStdString();
        EXPECT_EQ(d.doubleValue("k"), c.asDouble) << c.raw.toString().toStdString();
    }
    d.set("list", QString("home,,mixer, shelf"));
    // Empty parts are dropped but spaces are kept, which is why the last entry still starts with
    // one.
    EXPECT_EQ(d.commaList("list"), (QStringList{"home", "mixer", " shelf"}));
}

TEST(Defaults, ACorruptFileIsKeptAsideAndDefaultsApply) {
    TempStore t;
    QDir().mkpath(QFileInfo(t.path()).absolutePath());
    {
        QFile f(t.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A line without an equals sign makes the file malformed. The whole file is then set
        // aside, and the registered default answers as if nothing had been stored.
        f.write("[General]\nbroken\n");
    }
    Defaults d(t.path());
    d.registerDefaults({{"showOn", "Main Display"}});
    EXPECT_FALSE(d.loadProblem().isEmpty());
    EXPECT_EQ(d.stringOr("showOn", ""), "Main Display");
    const QStringList aside = QDir(QFileInfo(t.path()).absolutePath()).entryList({"Lumbra.conf.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    d.set("showOn", "Built-in Display"); // a fresh file is written; the bad copy stays
    d.sync();
    EXPECT_EQ(Defaults(t.path()).stringOr("showOn", ""), "Built-in Display");
    // Still one copy: neither the save nor the load after it has set another file aside.
    EXPECT_EQ(QDir(QFileInfo(t.path()).absolutePath()).entryList({"Lumbra.conf.corrupt-*"}).size(), 1);
}

// While the overlay is on, sets and removals show in every read of this object. Ending it drops
// them all, so a changed value, a removed one and a new one each return to what they were before.
TEST(Defaults, OverlayNeverTouchesTheFile) {
    TempStore t;
    Defaults d(t.path());
    d.set("kept", QString("a"));
    d.set("removed", QString("b"));
    d.beginOverlay();
    d.set("kept", QString("changed"));
    d.remove("removed");
    d.set("new", true);
    EXPECT_EQ(d.stringOr("kept", ""), "changed");
    EXPECT_FALSE(d.contains("removed"));
    EXPECT_EQ(d.snapshot().keys(), (QStringList{"kept", "new"}));
    // A second store on the same path sees the value from before the overlay, which shows that it
    // was already on the disk and that the change was not.
    EXPECT_EQ(Defaults(t.path()).stringOr("kept", ""), "a");
    d.endOverlay();
    EXPECT_EQ(d.stringOr("kept", ""), "a");
    EXPECT_EQ(d.stringOr("removed", ""), "b");
    EXPECT_FALSE(d.contains("new"));
}

TEST(Defaults, SnapshotRestoreAndClearAllBut) {
    Defaults d(QString{});
    d.set("a", 1);
    d.set("b", 2);
    const QVariantMap snap = d.snapshot();
    d.set("a", 9);
    d.set("c", 3);
    // Restoring replaces the whole content instead of merging: "a" goes back to 1 and "c", which
    // the snapshot does not have, disappears.
    d.restore(snap);
    EXPECT_EQ(d.snapshot(), snap);
    // Naming a key that is not there does not create it.
    d.clearAllBut({"b", "absent"});
    EXPECT_EQ(d.snapshot(), (QVariantMap{{"b", 2}}));
}

TEST(Defaults, ChangedFiresOnRealChangesAndCoalescesPerTurn) {
    Defaults d(QString{});
    QSignalSpy spy(&d, &Defaults::changed);
    d.set("x", 1);
    d.set("x", 1);
    d.remove("missing");
    d.registerDefaults({{"y", true}});
    d.registerDefaults({{"y", true}});
    // The first set and the first registration count. Setting an equal value, removing an absent
    // key and registering the same defaults again change nothing and stay silent.
    EXPECT_EQ(spy.count(), 2);

    CoalescedChanges coalesced(d);
    QList<QSet<QString>> fired;
    QObject::connect(&coalesced, &CoalescedChanges::fired, [&](const QSet<QString>& keys) { fired << keys; });
    d.set("a", 1);
    d.set("b", 1);
    d.set("a", 2);
    // The three changes are held back until the event loop runs, then arrive as one signal with
    // each key once, although "a" changed twice.
    EXPECT_TRUE(fired.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(fired.size(), 1);
    EXPECT_EQ(fired[0], (QSet<QString>{"a", "b"}));
}

TEST(Defaults, BoundedKeysNeverReadOutsideTheirBounds) {
    // What a hand-edited or damaged file holds, as the file gives it back: text.
    const struct {
        const char* text;
        double number; // within 0...20, registered default 5
    } cases[] = {
        {"12.5", 12.5}, {"20", 20}, {"3e9", 20}, {"-3e9", 0}, {"inf", 20},
        {"-inf", 0},    {"nan", 5}, {"tall", 5}, {"true", 5}, {"", 5},
    };
    TempStore t;
    QByteArray text = "[General]\nfree=3e9\nfloor=nan\n";
    QHash<QString, Defaults::Bounds> bounds;
    QVariantMap registered;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        text += key.toUtf8() + '=' + cases[i].text + '\n';
        bounds.insert(key, {0, 20});
        registered.insert(key, 5.0);
    }
    bounds.insert("floor", {1, 10}); // no registered default: the absent 0, clamped
    writeFile(t.path(), text);

    Defaults d(t.path());
    ASSERT_TRUE(d.loadProblem().isEmpty()) << d.loadProblem().toStdString();
    d.registerDefaults(registered);
    // The bounds are registered after the file has been loaded, so they have to apply to values
    // the store already holds.
    d.registerBounds(bounds);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        EXPECT_EQ(d.doubleValue(key), cases[i].number) << cases[i].text;
        // The integer read drops the fraction: 12.5 gives 12.
        EXPECT_EQ(d.integer(key), qint64(cases[i].number)) << cases[i].text;
    }
    EXPECT_EQ(d.doubleValue("floor"), 1);
    // Unbounded keys read what they hold.
    EXPECT_EQ(d.doubleValue("free"), 3e9);

    // Values written while running are held to the same bounds.
    d.set("k0", 1e12);
    EXPECT_EQ(d.doubleValue("k0"), 20);
    d.set("k0", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(d.doubleValue("k0"), 5);
}

namespace {
// The ways a save can be refused, made after the store has loaded.
struct Blocker {
    const char* name;
    std::function<void(const QString& path)> block;
    std::function<void(const QString& path)> unblock;
};

// The limit lasts as long as its object lives. Keeping it in a static optional lets two separate
// functions begin and end it.
std::optional<SaveFile::ScopedSpaceLimit>& fullDisk() {
    static std::optional<SaveFile::ScopedSpaceLimit> limit;
    return limit;
}

const QList<Blocker>& blockers() {
    // The first two rely on nothing having been saved yet, so a file can take the folder's place
    // and a folder the file's.
    static const QList<Blocker> list = {
        {"the folder is a file", [](const QString& path) { writeFile(QFileInfo(path).path(), "not a folder"); },
         [](const QString& path) { QFile::remove(QFileInfo(path).path()); }},
        {"the file is a folder", [](const QString& path) { QDir().mkpath(path); },
         [](const QString& path) { QDir(path).removeRecursively(); }},
        {"the disk is full", [](const QString&) { fullDisk().emplace(0); }, [](const QString&) { fullDisk().reset(); }},
    };
    return list;
}
} // namespace

TEST(Defaults, AFailedSaveIsReportedOnceAndKeepsTheValues) {
    for (const Blocker& b : blockers()) {
        SCOPED_TRACE(b.name);
        TempStore t;
        Defaults d(t.path());
        QSignalSpy failed(&d, &Defaults::saveFailed);
        b.block(t.path());
        d.set("a", 1);
        d.sync();
        d.set("a", 2);
        d.sync();
        // Two saves failed for the same reason, and only the first is reported.
        ASSERT_EQ(failed.count(), 1);
        EXPECT_FALSE(failed.first().first().toString().isEmpty());
        EXPECT_EQ(d.saveProblem(), failed.first().first().toString());
        EXPECT_EQ(d.doubleValue("a"), 2);

        // Once the way is clear the next save writes everything and the problem is gone.
        b.unblock(t.path());
        // Only "b" is set here, yet the reload below must find "a" as well: values from failed
        // saves are still waiting to be written.
        d.set("b", true);
        d.sync();
        EXPECT_TRUE(d.saveProblem().isEmpty());
        Defaults reloaded(t.path());
        EXPECT_EQ(reloaded.doubleValue("a"), 2);
        EXPECT_TRUE(reloaded.boolValue("b"));

        // A new failure after a good save is news again.
        QFile::remove(t.path());
        // A folder in the file's place makes the save fail again, whichever obstacle was used
        // before.
        QDir().mkpath(t.path());
        d.set("a", 3);
        d.sync();
        EXPECT_EQ(failed.count(), 2);
    }
}

TEST(Defaults, ASaveOnAFullDiskLeavesTheFileAsItWasAndSaysWhy) {
    TempStore t;
    {
        Defaults d(t.path());
        d.set("showOn", "Main Display");
        d.sync();
    }
    QFile before(t.path());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    Defaults d(t.path());
    QSignalSpy failed(&d, &Defaults::saveFailed);
    {
        // The limit covers this block alone; the store was loaded before it and the file is read
        // back after it.
        const SaveFile::ScopedSpaceLimit full(8);
        d.set("showOn", "Built-in Display");
        d.sync();
    }
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.first().first().toString().endsWith("there is no space left on the disk"))
        << failed.first().first().toString().toStdString();
    QFile after(t.path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved);
    // Hidden files are listed too, so a partly written temporary file left behind would show up.
    EXPECT_EQ(QDir(QFileInfo(t.path()).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Lumbra.conf"});
}

// The same on a real disk that is full, where this machine lets the test mount one: the
// library's own write of the text fails there first.
TEST(Defaults, ASaveOnAFullTmpfsLeavesTheFileAsItWas) {
    SmallDisk disk("size=128k,mode=0700");
    if (!disk.problem().empty()) GTEST_SKIP() << disk.problem();
    const QString path = disk.path() + "/Lumbra/Lumbra.conf";
    {
        Defaults d(path);
        d.set("showOn", "Main Display");
        d.sync();
    }
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    // The disk is filled after the first save, so there is a good file to lose.
    disk.fill();
    Defaults d(path);
    QSignalSpy failed(&d, &Defaults::saveFailed);
    // At least 200000 bytes of text, more than the 131072 of the whole disk, so the save cannot
    // fit whatever space is left.
    d.set("showOn", QString(200000, 'x'));
    d.sync();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.first().first().toString().endsWith("there is no space left on the disk"))
        << failed.first().first().toString().toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Lumbra.conf"});
}

TEST(Defaults, AHostileSettingsFileAnswersAtOnceWithTheDefaults) {
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        TempStore t;
        putHostile(t.path(), c.kind, "[General]\nshowOn=Built-in Display\n", (8 << 20) + 1);
        Defaults d(t.path());
        d.registerDefaults({{"showOn", "Main Display"}});
        // A truncated file may still parse, so nothing is asked about what it loads. The save
        // afterwards has to work for it all the same.
        if (c.kind != Hostile::Truncated) EXPECT_FALSE(d.loadProblem().isEmpty());
        if (c.kind != Hostile::Truncated) EXPECT_EQ(d.stringOr("showOn", ""), "Main Display");
        // Whatever was there is kept aside, and the settings are saved afresh.
        d.set("showOn", "Built-in Display");
        d.sync();
        EXPECT_TRUE(d.saveProblem().isEmpty()) << d.saveProblem().toStdString();
        EXPECT_EQ(Defaults(t.path()).stringOr("showOn", ""), "Built-in Display");
    }
}

TEST(Defaults, ACorruptFileThatCannotBeMovedAsideIsNeverOverwritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // So long a name that no longer name fits beside it: the copy aside cannot be made.
    const QString path = dir.filePath(QString(240, 'L'));
    const QByteArray damaged = "[General]\nbroken\n";
    writeFile(path, damaged);
    Defaults d(path);
    d.registerDefaults({{"showOn", "Main Display"}});
    EXPECT_TRUE(d.loadProblem().contains("could not be read or moved aside")) << d.loadProblem().toStdString();
    EXPECT_EQ(d.stringOr("showOn", ""), "Main Display");

    QSignalSpy failed(&d, &Defaults::saveFailed);
    d.set("showOn", "Built-in Display");
    d.sync();
    d.set("showOn", "Other Display");
    d.sync();
    // Neither save may replace the damaged file, because it is the one copy of the user's
    // settings. The refusal is reported once, not at each attempt.
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(d.stringOr("showOn", ""), "Other Display"); // this run still uses it
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Defaults, TheFileAndItsFolderArePrivateFromTheStart) {
    // Gives the permission bits with the setuid, setgid and sticky bits, or -1 when there is no
    // such file, which matches no expected mode.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    TempStore t;
    // Under this umask new folders and files would ordinarily get 0755 and 0644, so the private
    // modes below have to come from the store. The old mask is put back at the end, since it
    // belongs to the whole process.
    const mode_t before = ::umask(022);
    {
        Defaults d(t.path());
        d.set("a", 1);
        d.sync();
        // umask() returns the previous mask while setting the new one, so passing 022 again reads
        // it without changing it.
        EXPECT_EQ(::umask(022), 022) << "the store left the process umask changed";
    }
    EXPECT_EQ(mode(QFileInfo(t.path()).path()), 0700);
    EXPECT_EQ(mode(t.path()), 0600);

    // A file an older copy left readable by others is made private at the next save.
    ASSERT_EQ(::chmod(QFile::encodeName(t.path()).constData(), 0644), 0);
    {
        Defaults d(t.path());
        d.set("a", 2);
        d.sync();
    }
    EXPECT_EQ(mode(t.path()), 0600);
    ::umask(before);
}
