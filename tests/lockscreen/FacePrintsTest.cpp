/*
 * Checks how face prints are compared, learned and kept on disk. Prints made from seeds go through
 * the distance and threshold functions, then through learn, which takes the time as an argument,
 * so no test has to wait. The file tests write either through store or through RawFile, which
 * builds the same layout by hand so that one field can be spoiled, and read back with load. What
 * cannot be compared counts as infinitely far away, and a faulty file yields no prints at all
 * rather than some.
 */
#include "lockscreen/FacePrints.h"

#include "platform/files/SaveFile.h"
#include "support/FacePrintSamples.h"
#include "support/HostileFiles.h"
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sys/stat.h>

using FacePrints::Print;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Print makePrint(unsigned seed) { return FacePrintSamples::make(seed); }

QList<Print> makePrints(int n, unsigned firstSeed) {
    QList<Print> list;
    for (int i = 0; i < n; ++i) list << makePrint(firstSeed + unsigned(i));
    return list;
}

// The prints file as store writes it, with each field open to corruption.
struct RawFile {
    // count and length stand apart from prints, so a test can let the header contradict the data
    // that follows it. The defaults agree with each other: two prints, count 2.
    quint32 magic = 0x5A464150, version = 1, id = FacePrints::kDescriptorId, count = 2, length = FacePrints::kLength;
    QList<Print> prints = makePrints(2, 7);

    QByteArray bytes() const {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        // QDataStream would otherwise write big-endian and each float as an eight-byte double, and
        // load would refuse even the unspoiled fixture.
        s.setByteOrder(QDataStream::LittleEndian);
        s.setFloatingPointPrecision(QDataStream::SinglePrecision);
        s << magic << version << id << count << length;
        for (const Print& p : prints)
            for (float v : p) s << v;
        return out;
    }
};

// Opening with WriteOnly empties the file, so cases can reuse one path, and the data is flushed
// when f goes out of scope, before load reads it. A failed ASSERT here leaves only this helper,
// not the calling test.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FacePrints, ThresholdClamp) {
    struct Case {
        std::optional<double> stored;
        float clamped;
    };
    // The result stays within 0.42 to 0.55: 0.3 is raised, 0.6 is lowered. An infinity is not
    // taken for a large value, which would give the loosest limit, but falls back to 0.42 like a
    // NaN or a missing value.
    const Case cases[] = {
        {std::nullopt, 0.42f}, {0.0, 0.42f}, {0.3, 0.42f},          {0.42, 0.42f},     {0.5, 0.5f},
        {0.55, 0.55f},         {0.6, 0.55f}, {std::nan(""), 0.42f}, {HUGE_VAL, 0.42f}, {-HUGE_VAL, 0.42f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FacePrints::clampThreshold(c.stored), c.clamped) << c.stored.value_or(-1);
}

TEST(FacePrints, DistanceOfValidAndInvalidPrints) {
    const Print a = makePrint(1), b = makePrint(2);
    EXPECT_FLOAT_EQ(FacePrints::distance(a, a), 0.0f);
    EXPECT_FLOAT_EQ(FacePrints::distance(a, b), FacePrints::distance(b, a));
    EXPECT_GT(FacePrints::distance(a, b), 0.0f);

    // Infinity rather than NaN matters, since a NaN compares false with everything and could slip
    // past a limit check. Two empty prints are equal and still infinitely far apart.
    Print shortPrint = a;
    shortPrint.removeLast();
    Print nanPrint = a;
    nanPrint[3] = kNaN;
    EXPECT_EQ(FacePrints::distance(a, shortPrint), kInf);
    EXPECT_EQ(FacePrints::distance(nanPrint, a), kInf);
    EXPECT_EQ(FacePrints::distance(Print{}, Print{}), kInf);
    // A print of negative values was once at distance 0 from every face.
    const Print negative(FacePrints::kLength, -1.0f);
    EXPECT_EQ(FacePrints::distance(negative, negative), kInf);
    EXPECT_EQ(FacePrints::distance(a, negative), kInf);
    EXPECT_EQ(FacePrints::nearest(a, {negative}), kInf) << "a bad reference matches no face";

    EXPECT_EQ(FacePrints::nearest(a, {}), kInf) << "no references: nothing matches";
    EXPECT_FLOAT_EQ(FacePrints::nearest(a, {b, a, shortPrint}), 0.0f);
    EXPECT_EQ(FacePrints::nearest(a, {shortPrint}), kInf);
}

TEST(FacePrints, EnrolmentThresholdIsTheSpreadTimesOnePointTwo) {
    // Twelve equal prints have spread 0, so the threshold is 0 as well, which would leave no room
    // for the slightest change in a face; the clamp lifts it to 0.42.
    const QList<Print> same(12, makePrint(3));
    EXPECT_FLOAT_EQ(FacePrints::spread(same), 0.0f);
    EXPECT_FLOAT_EQ(FacePrints::enrolmentThreshold(same), 0.0f);
    EXPECT_FLOAT_EQ(FacePrints::clampThreshold(FacePrints::enrolmentThreshold(same)), 0.42f);

    const QList<Print> mixed = makePrints(4, 10);
    float widest = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) widest = std::max(widest, FacePrints::distance(mixed[i], mixed[j]));
    EXPECT_FLOAT_EQ(FacePrints::enrolmentThreshold(mixed), widest * 1.2f);

    QList<Print> broken = same;
    broken[5].removeLast();
    EXPECT_EQ(FacePrints::spread(broken), kInf) << "a pair that cannot be compared is as far as can be";
}

TEST(FacePrints, Learning) {
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    const QDateTime longAgo = now.addSecs(-3600);
    const QList<Print> twelve = makePrints(12, 100);
    const QList<Print> full = makePrints(48, 200);
    auto misses = [&](int n, unsigned seed, int secondsAgo) {
        QList<FacePrints::NearMiss> list;
        for (int i = 0; i < n; ++i)
            list << FacePrints::NearMiss{makePrint(seed + unsigned(i)), now.addSecs(-secondsAgo)};
        return list;
    };

    // Twelve references and three fresh looks: all three are learned.
    auto learned = FacePrints::learn(twelve, misses(3, 500, 2), now, longAgo, kInf);
    ASSERT_TRUE(learned);
    EXPECT_EQ(learned->references.size(), 15);
    // fresh counts the looks recent enough in this call, learned the references past the first
    // twelve, old and new alike: both are 3 here, while the full list below reaches 48 - 12 = 36.
    EXPECT_EQ(learned->fresh, 3);
    EXPECT_EQ(learned->learned, 3);
    EXPECT_EQ(learned->references.mid(0, 12), twelve);
    EXPECT_EQ(learned->references.last(), makePrint(502));

    // A full list: the two oldest learned prints make way, the enrolment ones stay.
    learned = FacePrints::learn(full, misses(2, 600, 1), now, QDateTime(), kInf);
    ASSERT_TRUE(learned);
    EXPECT_EQ(learned->references.size(), 48);
    EXPECT_EQ(learned->learned, 36);
    EXPECT_EQ(learned->references.mid(0, 12), full.mid(0, 12));
    // Places 12 and 13 held the oldest learned prints. Without them the 34 from place 14 on move
    // down to 12, and the two new ones take 46 and 47, so 12 + 34 + 2 stays at 48.
    EXPECT_EQ(learned->references.mid(12, 34), full.mid(14));
    EXPECT_EQ(learned->references.mid(46), QList<Print>({makePrint(600), makePrint(601)}));

    struct Nothing {
        const char* why;
        QList<Print> references;
        QList<FacePrints::NearMiss> misses;
        QDateTime typedAt;
        // Infinity lets a look at any finite distance pass, so the cases that use it learn nothing
        // for another reason; only the last one tests the band.
        float band;
    };
    const Nothing nothing[] = {
        {"a near miss 12 s old", twelve, misses(2, 700, 12), longAgo, kInf},
        {"the password was typed by face 10 s ago", twelve, misses(2, 700, 2), now.addSecs(-10), kInf},
        {"the password was typed by face exactly 15 s ago", twelve, misses(2, 700, 2), now.addSecs(-15), kInf},
        {"no near misses", twelve, {}, longAgo, kInf},
        {"fewer than twelve references", makePrints(11, 100), misses(2, 700, 2), longAgo, kInf},
        {"looks outside the tight band (a stranger's try)", twelve, misses(2, 700, 2), longAgo, 0.01f},
    };
    for (const Nothing& n : nothing)
        EXPECT_FALSE(FacePrints::learn(n.references, n.misses, now, n.typedAt, n.band)) << n.why;

    // Only the fresh ones of a mixed list, in recorded order.
    QList<FacePrints::NearMiss> mixed = misses(1, 800, 11) + misses(1, 801, 3) + misses(1, 802, 9);
    // The looks are 11, 3 and 9 s old. The first is too old, and the other two keep their place in
    // the list, 801 before 802, although 802 is the older look.
    learned = FacePrints::learn(twelve, mixed, now, longAgo, kInf);
    ASSERT_TRUE(learned);
    EXPECT_EQ(learned->fresh, 2);
    EXPECT_EQ(learned->references.mid(12), QList<Print>({makePrint(801), makePrint(802)}));
}

TEST(FacePrints, StoreAndLoadRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("face.prints");
    EXPECT_TRUE(FacePrints::load(path).isEmpty()) << "a missing file holds no prints";

    const QList<Print> prints = makePrints(48, 40);
    ASSERT_TRUE(FacePrints::store(prints, path));
    // Exact equality holds because prints are floats and the file keeps them in single precision,
    // so nothing is rounded. 48 is also the most that store accepts; 49 are refused below.
    EXPECT_EQ(FacePrints::load(path), prints);

    ASSERT_TRUE(FacePrints::store({}, path));
    EXPECT_TRUE(FacePrints::load(path).isEmpty());

    // What cannot be stored leaves the old file.
    ASSERT_TRUE(FacePrints::store(prints.mid(0, 3), path));
    Print bad = prints[0];
    bad[0] = kNaN;
    EXPECT_FALSE(FacePrints::store({bad}, path));
    EXPECT_FALSE(FacePrints::store(makePrints(49, 1), path));
    EXPECT_FALSE(FacePrints::store(prints, dir.filePath("no/such/folder/face.prints")));
    EXPECT_EQ(FacePrints::load(path), prints.mid(0, 3));
}

TEST(FacePrints, CorruptFilesLoadAsNoPrints) {
    QTemporaryDir dir;
    const QString path = dir.filePath("face.prints");
    // The untouched fixture loads, so each case below fails for its own fault alone.
    write(path, RawFile().bytes());
    ASSERT_EQ(FacePrints::load(path).size(), 2);

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    RawFile magic, version, id, count, length, nan, inf, countTooLow, negative, over, zeros, doubled, shifted;
    magic.magic = 0x12345678;
    version.version = 2;
    id.id = 99;
    count.count = 49;
    // With 49 prints behind it the count is true, so the file is refused for holding more than 48
    // and not for ending early.
    count.prints = makePrints(49, 1);
    length.length = FacePrints::kLength - 1;
    // One bad value in the second print is enough to lose the intact first one too.
    nan.prints[1][10] = kNaN;
    inf.prints[0][0] = kInf;
    countTooLow.count = 1;
    // Finite but never the engine's: each would match faces it should not, or none predictably.
    for (float& v : negative.prints[1]) v = -1.0f;
    const float pair = over.prints[0][0] + over.prints[0][1];
    over.prints[0][0] = 1.5f;
    over.prints[0][1] = pair - 1.5f; // the cell still sums to 1
    zeros.prints[0].fill(0.0f);
    for (float& v : doubled.prints[1]) v *= 2.0f;
    shifted.prints[0][0] += 0.01f; // one cell sums to 1.01
    const QByteArray good = RawFile().bytes();
    // The header is five four-byte fields, 20 bytes, so a cut at 10 ends inside the third. The
    // oversized case is a good file padded with zeros to 1048577 bytes, one more than 1 MiB.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"another magic", magic.bytes()},
        {"another version", version.bytes()},
        {"another descriptor", id.bytes()},
        {"49 prints", count.bytes()},
        {"a wrong vector length", length.bytes()},
        {"a NaN", nan.bytes()},
        {"an infinity", inf.bytes()},
        {"a print of negative values", negative.bytes()},
        {"a value over 1 balanced by a negative one", over.bytes()},
        {"a print of zeros", zeros.bytes()},
        {"cells summing to 2", doubled.bytes()},
        {"one cell summing to 1.01", shifted.bytes()},
        {"truncated", good.left(good.size() - 1)},
        {"truncated in the header", good.left(10)},
        {"bytes left over", countTooLow.bytes()},
        {"over 1 MiB", good + QByteArray((1 << 20) + 1 - good.size(), '\0')},
        {"another format altogether", QByteArray("<?xml version=\"1.0\"?><plist><dict/></plist>")},
    };
    for (const Case& c : cases) {
        write(path, c.bytes);
        EXPECT_TRUE(FacePrints::load(path).isEmpty()) << c.what;
    }
}

TEST(FacePrints, TheFileIsPrivateWhileItIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("face.prints");
    // With nothing masked, a file made with default bits would be readable by everyone.
    const mode_t before = ::umask(0);
    // The callback gets the open descriptor in the middle of store. Its checks would pass silently
    // if it were never called, which is what checked rules out. The mask is put back before
    // ASSERT_TRUE can end the test.
    bool checked = false;
    const bool ok = FacePrints::store(makePrints(12, 1), path, [&](int fd) {
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << "the file is open to others while being written";
        checked = true;
    });
    ::umask(before);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(checked);
    EXPECT_EQ(QFileInfo(path).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
}

TEST(FacePrints, HostileFilesLoadAsNoPrintsAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("face.prints");
    const QByteArray good = RawFile().bytes();
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        putHostile(path, c.kind, good, (1 << 20) + 1);
        EXPECT_TRUE(FacePrints::load(path).isEmpty());
    }
}

TEST(FacePrints, AStoreOnAFullDiskKeepsTheOldPrints) {
    QTemporaryDir dir;
    const QString path = dir.filePath("face.prints");
    const QList<Print> old = makePrints(3, 1);
    ASSERT_TRUE(FacePrints::store(old, path));
    {
        const SaveFile::ScopedSpaceLimit full(100);
        EXPECT_FALSE(FacePrints::store(makePrints(12, 2), path));
    }
    EXPECT_EQ(FacePrints::load(path), old);
    // Hidden files are listed as well, because a half-written temporary file may not stay behind
    // either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"face.prints"});
}
