// The settings window of the real program on a private X server with openbox: a second launch
// brings it forward as an ordinary window with a taskbar entry, Ctrl+W closes it, a later launch
// brings back the same window and Ctrl+Q quits the program.
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// The program with a home of its own on the private display; sound server and session bus out of reach.
QProcessEnvironment programEnvironment(const QTemporaryDir& home, const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.insert("DISPLAY", display);
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
    env.insert("PULSE_SERVER", "unix:" + home.filePath("no-sound"));
    return env;
}

QString utf8Property(X11Probe& probe, xcb_window_t w, const char* name) {
    auto* reply = xcb_get_property_reply(
        probe.c, xcb_get_property(probe.c, 0, w, probe.atom(name), probe.atom("UTF8_STRING"), 0, 1024), nullptr);
    QString out;
    if (reply)
        out = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                xcb_get_property_value_length(reply));
    std::free(reply);
    return out;
}

// The managed window of the process titled so, or 0.
xcb_window_t clientTitled(X11Probe& probe, qint64 pid, const QString& title) {
    for (uint32_t w : probe.cardinals(probe.root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        const QList<uint32_t> owner = probe.cardinals(w, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!owner.isEmpty() && owner.first() == uint32_t(pid) && utf8Property(probe, w, "_NET_WM_NAME") == title)
            return w;
    }
    return 0;
}

bool hasState(X11Probe& probe, xcb_window_t w, const char* state) {
    return probe.cardinals(w, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(probe.atom(state));
}

xcb_window_t active(X11Probe& probe) {
    const QList<uint32_t> a = probe.cardinals(probe.root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return a.isEmpty() ? 0 : a.first();
}

// A later copy of the program: it hands over and ends.
int launchAgain(const QString& program, const QProcessEnvironment& env, QString* output) {
    QProcess again;
    again.setProcessEnvironment(env);
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(program, {});
    if (!again.waitForFinished(20000)) {
        again.kill();
        again.waitForFinished();
        return -1;
    }
    *output = QString::fromUtf8(again.readAll());
    return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
}

} // namespace

TEST(PeerSettingsX11, ALaterLaunchBringsTheWindowForwardAndItsKeysWork) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    XvfbSession x;
    LUMBRA_REQUIRE_XVFB(x);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char* sub : {".config", ".local/share", ".cache", "runtime"}) QDir().mkpath(home.filePath(sub));
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Not a first launch: the feature tour stays away.
    QDir().mkpath(home.filePath(".config/Lumbra"));
    {
        QFile conf(home.filePath(".config/Lumbra/Lumbra.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[General]\ntour.seen=true\n");
    }
    const QProcessEnvironment env = programEnvironment(home, x.display());
    const QString program = QCoreApplication::applicationDirPath() + "/Lumbra";

    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const auto log = [&] { return (first.readAll()).toStdString(); };
    // Up once it takes hand-overs.
    const QString socket = home.filePath(QString("runtime/lumbra-%1").arg(::geteuid()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket); }, 20000)) << log();

    QString said;
    EXPECT_EQ(launchAgain(program, env, &said), 0) << said.toStdString();
    xcb_window_t window = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (window = clientTitled(probe, first.processId(), "General")) && probe.viewable(window); }, 20000))
        << log();
    // An ordinary window: listed in the taskbar, in front and given the keyboard.
    EXPECT_FALSE(hasState(probe, window, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return active(probe) == window; }, 10000)) << log();
    // Centred on the 1920 × 1080 screen, the content 700 × 697 under its menu bar.
    const QRect frame = probe.rootGeometry(window);
    EXPECT_LE(std::abs(frame.center().x() - 960), 2) << frame.x() << "," << frame.y();
    EXPECT_LE(std::abs(frame.center().y() - 540), 30) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.width(), 700);
    EXPECT_GT(frame.height(), 697);

    // Ctrl+W closes it; the program goes on.
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+w"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !probe.viewable(window); }, 10000)) << log();
    EXPECT_EQ(first.state(), QProcess::Running);

    // Launched again: the same window comes back.
    EXPECT_EQ(launchAgain(program, env, &said), 0) << said.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.viewable(window) && active(probe) == window; }, 10000)) << log();
    EXPECT_EQ(clientTitled(probe, first.processId(), "General"), window);

    // Ctrl+Q quits the program the normal way.
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+q"}), 0);
    EXPECT_TRUE(first.waitForFinished(15000)) << log();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0) << log();
    if (first.state() != QProcess::NotRunning) {
        first.kill();
        first.waitForFinished();
    }
}
