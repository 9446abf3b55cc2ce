// The built-in backlight: which device is driven and its level, over a fake sysfs tree, and the
// write through a mock logind session on a private bus.
#include "platform/system/Backlight.h"

#include "support/OffMain.h"
#include "support/PrivateBus.h"
#include "support/TestFiles.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A throwaway sysfs root, removed when the struct is destroyed. Code under test receives its path
// in place of the real /sys.
struct Tree {
    QTemporaryDir dir;
    // Values are passed as text, not numbers, so a case can supply an empty or non-numeric file.
    // The added newline imitates what sysfs attributes end with.
    void device(const QString& name, const QByteArray& type, const QByteArray& max, const QByteArray& actual) {
        const QString folder = dir.path() + "/class/backlight/" + name;
        writeFile(folder + "/type", type + "\n");
        writeFile(folder + "/max_brightness", max + "\n");
        writeFile(folder + "/actual_brightness", actual + "\n");
    }
};

TEST(Backlight, PicksFirmwareThenPlatformThenRaw) {
    struct Case {
        QList<std::pair<QString, QByteArray>> devices; // name, type
        QString picked;
    };
    const Case cases[] = {
        {{{"intel_backlight", "raw"}, {"acpi_video0", "firmware"}, {"dell_backlight", "platform"}}, "acpi_video0"},
        {{{"intel_backlight", "raw"}, {"dell_backlight", "platform"}}, "dell_backlight"},
        {{{"intel_backlight", "raw"}, {"amdgpu_bl0", "raw"}}, "amdgpu_bl0"}, // by name within a type
        {{{"odd", "unknown"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps the devices of earlier cases out of the choice.
        Tree t;
        for (const auto& [name, type] : c.devices) t.device(name, type, "100", "50");
        const auto d = Backlight::device(t.dir.path());
        // No device is compared as an empty name, which is how the last two cases expect nothing
        // to be picked.
        EXPECT_EQ(d ? d->name : QString(), c.picked) << c.picked.toStdString();
    }
}

TEST(Backlight, Levels) {
    struct Case {
        QByteArray max, actual;
        std::optional<double> level;
    };
    // The level is actual divided by maximum, so 468 of 937 gives about 0.4995. A zero maximum or
    // unreadable number gives no level at all, rather than a level of 0.
    const Case cases[] = {
        {"937", "468", 468.0 / 937}, {"100", "100", 1.0},
        {"100", "250", 1.0},      // held to 1
        {"0", "0", std::nullopt}, // an unusable device
        {"100", "", std::nullopt},   {"100", "bright", std::nullopt},
    };
    for (const Case& c : cases) {
        Tree t;
        t.device("intel_backlight", "raw", c.max, c.actual);
        const auto level = Backlight::level(t.dir.path());
        // Whether a level exists must agree before the values are compared, since the next line
        // dereferences both.
        ASSERT_EQ(level.has_value(), c.level.has_value()) << c.max.data() << " " << c.actual.data();
        if (level) { EXPECT_DOUBLE_EQ(*level, *c.level); }
    }
    QTemporaryDir none;
    EXPECT_FALSE(Backlight::level(none.path()).has_value());
}

TEST(Backlight, RawValues) {
    // The product is rounded to the nearest step: 0.5 * 937 = 468.5 becomes 469. Levels outside 0
    // to 1 are held to the ends, so 1.4 gives 100 and -0.2 gives 0, and NaN gives 0 too.
    const std::tuple<double, int, quint32> cases[] = {{0.5, 937, 469}, {0, 937, 0},    {1, 937, 937},
                                                      {1.4, 100, 100}, {-0.2, 100, 0}, {std::nan(""), 100, 0}};
    for (const auto& [level, max, raw] : cases) EXPECT_EQ(Backlight::rawValue(level, max), raw) << level;
}

const QString kLogind = "org.freedesktop.login1";
const QString kSession = "/org/freedesktop/login1/session/auto";

// Runs a python-dbusmock process in logind's place on a private bus. The connection starts as an
// unconnected placeholder and becomes usable only in SetUp.
struct BacklightWrite : ::testing::Test {
    PrivateBus bus;
    QProcess mock;
    QDBusConnection conn{QString()};
    Tree tree;

    // The order matters: the bus must run before anything connects, and the mock must own its name
    // before a method can be added to it. A skip or failed assertion here bypasses the test body,
    // but TearDown still runs.
    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        // A Python that cannot be started also gives a nonzero result, so that case skips as well.
        if (QProcess::execute("/usr/bin/python3", {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "backlight-test");
        ASSERT_TRUE(conn.isConnected());
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start("/usr/bin/python3",
                   {"-m", "dbusmock", "--session", kLogind, kSession, "org.freedesktop.login1.Session"});
        ASSERT_TRUE(mock.waitForStarted(5000));
        // A started process has not necessarily claimed its bus name yet. Calling AddMethod before
        // it does could find no service to answer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(kLogind).value(); }, 10000));
        QDBusMessage add = QDBusMessage::createMethodCall(kLogind, kSession, "org.freedesktop.DBus.Mock", "AddMethod");
        // "ssu" declares two strings and an unsigned 32-bit number as input. The two empty strings
        // mean no return value and no code to run, so the mock just records the call.
        add.setArguments({"org.freedesktop.login1.Session", "SetBrightness", "ssu", "", ""});
        ASSERT_EQ(conn.call(add, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    }
    void TearDown() override {
        // SetUp may have ended before the mock was started, hence the state check.
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            if (!mock.waitForFinished(3000)) mock.kill();
        }
        QDBusConnection::disconnectFromBus("backlight-test");
    }
    // The arguments of each SetBrightness the mock was sent, as text.
    QStringList calls() {
        QDBusMessage get =
            QDBusMessage::createMethodCall(kLogind, kSession, "org.freedesktop.DBus.Mock", "GetMethodCalls");
        get.setArguments({"SetBrightness"});
        const QDBusMessage reply = conn.call(get, QDBus::Block, 5000);
        QStringList out;
        if (reply.type() != QDBusMessage::ReplyMessage) return out;
        const QDBusArgument arg = reply.arguments().value(0).value<QDBusArgument>();
        arg.beginArray();
        // Reading moves a cursor through the reply, so each structure has to be opened, read in
        // field order and closed before the next. The time is extracted only to reach the
        // arguments behind it.
        while (!arg.atEnd()) {
            quint64 time = 0;
            QVariantList args;
            arg.beginStructure();
            arg >> time >> args;
            arg.endStructure();
            QStringList parts;
            for (const QVariant& v : args) parts << v.toString();
            out << parts.join(' ');
        }
        arg.endArray();
        return out;
    }
};

TEST_F(BacklightWrite, AsksTheSessionForTheRawValue) {
    // Half of 937 rounds to 469, the number expected in the recorded call.
    tree.device("intel_backlight", "raw", "937", "100");
    EXPECT_TRUE(offMain([&] { return Backlight::set(0.5, conn, tree.dir.path()).result(); }));
    EXPECT_EQ(calls(), QStringList{"backlight intel_backlight 469"});
}

TEST_F(BacklightWrite, WithoutADeviceNothingIsAsked) {
    // The tree has no devices here. The empty call list shows that the failure was decided before
    // the session was asked.
    EXPECT_FALSE(offMain([&] { return Backlight::set(0.5, conn, tree.dir.path()).result(); }));
    EXPECT_TRUE(calls().isEmpty());
}

} // namespace
