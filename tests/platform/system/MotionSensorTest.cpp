// The accelerometer readers: an IIO device's sysfs values polled, its buffer device, and evdev
// records, each on a temporary tree or a pipe standing in for the kernel's files.
#include "platform/system/MotionSensor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <linux/input.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Standard gravity in m/s². A raw IIO value times its scale is in m/s², and dividing by this gives
// g.
constexpr double kG = 9.80665;

// Creates missing parent folders and replaces earlier content, so tests can call it both to build
// the tree and to change a value later. A failed open ends only this helper, not the calling test.
void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
}

// The marker for a file that cannot be opened keeps it distinct from an empty one. Trimming makes
// comparisons independent of a trailing newline.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("<none>");
}

// Collects what the sensor hands over until `enough` says so or five seconds pass.
struct Collected {
    // The connected lambda keeps a pointer to this object, so it must stay where it was built
    // while the sensor can still emit.
    explicit Collected(MotionSensor& s) {
        QObject::connect(&s, &MotionSensor::samples, &s, [this](const QList<MotionSample>& g) {
            groups << g.size();
            all += g;
        });
    }
    // Waiting runs the event loop, which lets queued signals and timers be handled. It returns as
    // soon as the condition holds.
    bool waitFor(const std::function<bool()>& enough) { return QTest::qWaitFor(enough, 5000); }
    // One entry per signal, so the sizes show how samples were batched while `all` holds them in
    // order of arrival.
    QList<int> groups;
    QList<MotionSample> all;
};

TEST(MotionSensorIio, PolledValuesAreScaledIntoG) {
    struct Case {
        const char* name;
        QList<std::pair<const char*, QByteArray>> files;
        std::optional<std::array<double, 3>> g;
    };
    // In the first case 500 * 0.00980665 / 9.80665 = 0.5 g. In the second, x uses its own scale:
    // 10 * 0.980665 is 1 g. The z offset is added before scaling with the shared scale: (-100 -
    // 100) * 0.0980665 is -2 g.
    const Case cases[] = {
        {"one scale for every axis",
         {{"in_accel_x_raw", "0"},
          {"in_accel_y_raw", "500"},
          {"in_accel_z_raw", "-1000"},
          {"in_accel_scale", "0.00980665"}},
         std::array<double, 3>{0, 0.5, -1}},
        {"an axis's own scale and offset",
         {{"in_accel_x_raw", "10"},
          {"in_accel_y_raw", "0"},
          {"in_accel_z_raw", "-100"},
          {"in_accel_scale", "0.0980665"},
          {"in_accel_x_scale", "0.980665"},
          {"in_accel_z_offset", "-100"}},
         std::array<double, 3>{1, 0, -2}},
        {"no scale: not a sensor",
         {{"in_accel_x_raw", "0"}, {"in_accel_y_raw", "0"}, {"in_accel_z_raw", "1"}},
         std::nullopt},
        {"two axes: not a sensor",
         {{"in_accel_x_raw", "0"}, {"in_accel_y_raw", "0"}, {"in_accel_scale", "1"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        const QString devices = root.filePath("sys/bus/iio/devices/");
        // A light sensor before it is passed over.
        write(devices + "iio:device0/in_illuminance_raw", "12");
        for (const auto& [name, text] : c.files) write(devices + "iio:device1/" + name, text);
        MotionSensor sensor(root.path());
        // Connected before start so that the first group cannot be missed.
        Collected got(sensor);
        QString why;
        ASSERT_EQ(sensor.start(&why), c.g.has_value()) << c.name;
        // A refused start must give a reason and leave no reader kind set. There are no samples to
        // wait for, so the case ends here.
        if (!c.g) {
            EXPECT_FALSE(why.isEmpty());
            EXPECT_EQ(sensor.kind(), MotionSensor::Kind::None);
            continue;
        }
        EXPECT_EQ(sensor.kind(), MotionSensor::Kind::IioPolled);
        ASSERT_TRUE(got.waitFor([&] { return !got.all.isEmpty(); })) << c.name;
        EXPECT_NEAR(got.all[0].x, (*c.g)[0], 1e-9) << c.name;
        EXPECT_NEAR(got.all[0].y, (*c.g)[1], 1e-9) << c.name;
        EXPECT_NEAR(got.all[0].z, (*c.g)[2], 1e-9) << c.name;
    }
}

TEST(MotionSensorIio, PollingFollowsTheValuesInGroupsAndStops) {
    QTemporaryDir root;
    const QString dev = root.filePath("sys/bus/iio/devices/iio:device0/");
    write(dev + "in_accel_x_raw", "0");
    write(dev + "in_accel_y_raw", "0");
    write(dev + "in_accel_z_raw", "-1");
    // A scale of exactly one g makes each raw number a value in g. Seventeen significant digits
    // let the double survive the trip through text unchanged.
    write(dev + "in_accel_scale", QByteArray::number(kG, 'g', 17));
    MotionSensor sensor(root.path());
    Collected got(sensor);
    ASSERT_TRUE(sensor.start());
    ASSERT_TRUE(got.waitFor([&] { return got.all.size() >= 3; }));
    write(dev + "in_accel_y_raw", "2");
    ASSERT_TRUE(got.waitFor([&] { return std::abs(got.all.last().y - 2) < 1e-9; })) << "a changed value is read again";
    // Polled at up to 100 Hz and handed over every 50 ms, a group holds several samples.
    EXPECT_GT(*std::max_element(got.groups.begin(), got.groups.end()), 1);
    // Equal timestamps are accepted; only a step backwards fails.
    for (int i = 1; i < got.all.size(); ++i) EXPECT_GE(got.all[i].steadyNs, got.all[i - 1].steadyNs);
    sensor.stop();
    EXPECT_FALSE(sensor.running());
    // The count is taken after stop, then the event loop runs so that a delivery still queued
    // would show up as a difference.
    const int seen = got.all.size();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(got.all.size(), seen) << "nothing arrives after stop";
}

TEST(MotionSensorIio, TheBufferDeviceIsReadWhenItCanBeSwitchedOn) {
    QTemporaryDir root;
    const QString dev = root.filePath("sys/bus/iio/devices/iio:device0/");
    for (const char* a : {"x", "y", "z"}) write(dev + "in_accel_" + a + "_raw", "0");
    // One raw count is a thousandth of a g, so -1000 reads as -1 and 250 as 0.25.
    write(dev + "in_accel_scale", QByteArray::number(kG / 1000, 'g', 17));
    const QString scan = dev + "scan_elements/";
    int index = 0;
    for (const char* a : {"x", "y", "z"}) {
        // Each channel starts switched off, so the checks after start can tell that the sensor
        // enabled it. The index gives the channel's place within a record.
        write(scan + "in_accel_" + a + "_en", "0");
        write(scan + "in_accel_" + a + "_index", QByteArray::number(index++));
        write(scan + "in_accel_" + a + "_type", "le:s16/16>>0");
    }
    // A timestamp already on: after the three axes, aligned to eight bytes.
    write(scan + "in_timestamp_en", "1");
    // The axes fill bytes 0 to 5, two bytes of padding follow, and the timestamp fills bytes 8 to
    // 15. A record is therefore 16 bytes, not 14; a reader that ignored the alignment would
    // misplace every record after the first.
    write(scan + "in_timestamp_index", "3");
    write(scan + "in_timestamp_type", "le:s64/64>>0");
    write(dev + "buffer/enable", "0");
    QDir().mkpath(root.filePath("dev"));
    const QByteArray node = QFile::encodeName(root.filePath("dev/iio:device0"));
    // A named pipe takes the place of the character device, letting the test decide which bytes
    // arrive and where a read breaks off.
    ASSERT_EQ(::mkfifo(node.constData(), 0600), 0);

    MotionSensor sensor(root.path());
    Collected got(sensor);
    ASSERT_TRUE(sensor.start());
    EXPECT_EQ(sensor.kind(), MotionSensor::Kind::IioBuffer);
    EXPECT_EQ(read(scan + "in_accel_y_en"), "1");
    EXPECT_EQ(read(dev + "buffer/enable"), "1");

    // Opening a pipe for writing blocks until something has it open for reading, so this has to
    // come after start.
    const int writer = ::open(node.constData(), O_WRONLY);
    ASSERT_GE(writer, 0);
    QByteArray records;
    for (const std::array<qint16, 3>& v : {std::array<qint16, 3>{0, 0, -1000}, {250, -500, -1000}}) {
        uchar record[16] = {};
        // Only the six axis bytes are filled in; padding and timestamp stay zero. The copy uses
        // the host's byte order, which matches the declared "le" on a little-endian machine.
        std::memcpy(record, v.data(), 6);
        records.append(reinterpret_cast<const char*>(record), 16);
    }
    // Split inside a record: the rest comes with the next read.
    ASSERT_EQ(::write(writer, records.constData(), 21), 21);
    // The first write carried one whole record and 5 bytes of the second. These 11 bytes complete
    // it, making 32 in total.
    ASSERT_EQ(::write(writer, records.constData() + 21, 11), 11);
    ::close(writer);
    ASSERT_TRUE(got.waitFor([&] { return got.all.size() >= 2; }));
    EXPECT_EQ(got.all.size(), 2);
    EXPECT_NEAR(got.all[0].z, -1, 1e-9);
    EXPECT_NEAR(got.all[1].x, 0.25, 1e-9);
    EXPECT_NEAR(got.all[1].y, -0.5, 1e-9);
    sensor.stop();
    // Stopping restores the earlier state instead of clearing everything: y goes back to off,
    // while the timestamp that was on before start remains on.
    EXPECT_EQ(read(dev + "buffer/enable"), "0") << "the buffer is switched off again";
    EXPECT_EQ(read(scan + "in_accel_y_en"), "0") << "its channels as they were";
    EXPECT_EQ(read(scan + "in_timestamp_en"), "1");
}

TEST(MotionSensorIio, ABufferThatWillNotStartLeavesItsChannelsAsTheyWere) {
    QTemporaryDir root;
    const QString dev = root.filePath("sys/bus/iio/devices/iio:device0/");
    for (const char* a : {"x", "y", "z"}) write(dev + "in_accel_" + a + "_raw", "0");
    write(dev + "in_accel_scale", "1");
    const QString scan = dev + "scan_elements/";
    int index = 0;
    for (const char* a : {"x", "y", "z"}) {
        // The x channel begins switched on, so the final checks distinguish restoring the old
        // values from simply writing 0 to every channel. The std::string makes this a comparison
        // of text, not of pointers.
        write(scan + "in_accel_" + a + "_en", a == std::string("x") ? "1" : "0");
        write(scan + "in_accel_" + a + "_index", QByteArray::number(index++));
        write(scan + "in_accel_" + a + "_type", "le:s16/16>>0");
    }
    // No buffer/enable: the buffer cannot be switched on (as without a trigger).
    QDir().mkpath(root.filePath("dev"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("dev/iio:device0")).constData(), 0600), 0);
    MotionSensor sensor(root.path());
    // Failing to enable the buffer does not fail the start, because the raw files can still be
    // polled.
    ASSERT_TRUE(sensor.start());
    EXPECT_EQ(sensor.kind(), MotionSensor::Kind::IioPolled);
    EXPECT_EQ(read(scan + "in_accel_x_en"), "1");
    EXPECT_EQ(read(scan + "in_accel_y_en"), "0");
    EXPECT_EQ(read(scan + "in_accel_z_en"), "0");
}

TEST(MotionSensorIio, ABufferThatCannotBeSwitchedOnFallsBackToPolling) {
    QTemporaryDir root;
    const QString dev = root.filePath("sys/bus/iio/devices/iio:device0/");
    for (const char* a : {"x", "y", "z"}) write(dev + "in_accel_" + a + "_raw", "0");
    write(dev + "in_accel_scale", "1");
    // No scan elements and no enable file, as when this user may not write them.
    QDir().mkpath(root.filePath("dev"));
    // The device node exists, which shows that its presence alone does not select the buffer
    // reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("dev/iio:device0")).constData(), 0600), 0);
    MotionSensor sensor(root.path());
    ASSERT_TRUE(sensor.start());
    EXPECT_EQ(sensor.kind(), MotionSensor::Kind::IioPolled);
}

TEST(MotionSensorEvdev, RecordsFromAPipeBecomeSamplesAtEachReport) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    MotionSensor sensor;
    Collected got(sensor);
    // The three numbers are counts per g for x, y and z. With them -512 on z is -1 g and 128 on y
    // is 0.5 g.
    sensor.readEvents(fds[0], {256, 256, 512});
    EXPECT_EQ(sensor.kind(), MotionSensor::Kind::Evdev);
    // Builds one record in the kernel's own struct layout. The time fields stay zero.
    const auto event = [](quint16 type, quint16 code, qint32 value) {
        input_event e{};
        e.type = type;
        e.code = code;
        e.value = value;
        return QByteArray(reinterpret_cast<const char*>(&e), sizeof e);
    };
    // The second report sends only y, as evdev passes on just the axes that changed, so z has to
    // be carried over from the first. The button event in between must not produce a sample or
    // disturb the axes.
    QByteArray stream = event(EV_ABS, ABS_X, 0) + event(EV_ABS, ABS_Y, 0) + event(EV_ABS, ABS_Z, -512) +
                        event(EV_SYN, SYN_REPORT, 0) + event(EV_ABS, ABS_Y, 128) + event(EV_KEY, BTN_0, 1) +
                        event(EV_SYN, SYN_REPORT, 0);
    // Cutting the first record in half makes the reader keep an incomplete one until the rest
    // arrives.
    const int half = int(sizeof(input_event)) / 2;
    ASSERT_EQ(::write(fds[1], stream.constData(), half), half);
    ASSERT_EQ(::write(fds[1], stream.constData() + half, stream.size() - half), stream.size() - half);
    ::close(fds[1]);
    ASSERT_TRUE(got.waitFor([&] { return got.all.size() >= 2; }));
    // Two SYN_REPORT events give exactly two samples, however many axis events come before each.
    ASSERT_EQ(got.all.size(), 2);
    EXPECT_DOUBLE_EQ(got.all[0].z, -1);
    EXPECT_DOUBLE_EQ(got.all[0].y, 0);
    EXPECT_DOUBLE_EQ(got.all[1].y, 0.5) << "an axis keeps its last value until it changes";
    EXPECT_DOUBLE_EQ(got.all[1].z, -1);
}

TEST(MotionSensorNone, WithoutAnySensorItSaysWhy) {
    QTemporaryDir root;
    // An ordinary file under an event device's name must be rejected, not taken for a sensor.
    write(root.filePath("dev/input/event0"), "not a device");
    MotionSensor sensor(root.path());
    QString why;
    EXPECT_FALSE(sensor.start(&why));
    // Both kinds of source are named in the reason, since both were tried.
    EXPECT_TRUE(why.contains("IIO") && why.contains("evdev")) << why.toStdString();
    EXPECT_FALSE(sensor.running());
}

TEST(IioFormat, TypesAndValues) {
    struct Case {
        const char* type;
        QByteArray bytes;
        std::optional<qint64> value;
    };
    // The type reads as byte order, sign, value bits, storage bits and right shift. Bytes 18 fc in
    // little-endian order are 0xfc18, which is 64536 unsigned or 64536 - 65536 = -1000 signed. For
    // 12 bits shifted by 4, 0x8000 becomes 0x800, whose top bit is the sign, giving -2048. Types
    // are refused when the value does not fit its storage: 16 bits in 12, or 12 bits shifted by 8
    // in 16. A 24-bit storage size is refused as well.
    const Case cases[] = {
        {"le:s16/16>>0", QByteArray("\x18\xfc", 2), -1000},
        {"be:s16/16>>0", QByteArray("\xfc\x18", 2), -1000},
        {"le:u16/16>>0", QByteArray("\x18\xfc", 2), 0xfc18},
        {"be:s12/16>>4", QByteArray("\xff\xf0", 2), -1},
        {"le:s12/16>>4", QByteArray("\x00\x80", 2), -2048},
        {"le:s32/32>>0", QByteArray("\xff\xff\xff\x7f", 4), 0x7fffffff},
        {"le:s64/64>>0", QByteArray("\xfe\xff\xff\xff\xff\xff\xff\xff", 8), -2},
        {"le:s16/12>>0", {}, std::nullopt},
        {"le:s16/24>>0", {}, std::nullopt},
        {"le:s12/16>>8", {}, std::nullopt},
        {"middle:s16/16>>0", {}, std::nullopt},
        {"", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<IioFormat::Channel> ch = IioFormat::parseType(c.type);
        ASSERT_EQ(ch.has_value(), c.value.has_value()) << c.type;
        if (!ch) continue;
        // decode gets only a pointer and no length, so the case must supply as many bytes as the
        // storage size calls for.
        ASSERT_EQ(c.bytes.size(), ch->storageBits / 8) << c.type;
        EXPECT_EQ(IioFormat::decode(reinterpret_cast<const uchar*>(c.bytes.constData()), *ch), *c.value) << c.type;
    }
}

} // namespace
