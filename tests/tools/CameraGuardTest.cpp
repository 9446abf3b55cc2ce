// The camera guard: what a change of the camera state shows, plays and offers, and a real child
// process holding a stand-in device lighting it.
#include "tools/CameraGuard.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "island/PillButton.h"
#include "platform/camera/CameraUsage.h"
#include "platform/files/Defaults.h"
#include "platform/x11/X11.h"
#include "support/RecordingSounds.h"
#include "support/TestFiles.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace {

using App = CameraGuard::App;
using Sighting = CameraGuard::Sighting;

const App kBrowser{4100, "Browser", {0x1e00007}};
const App kCall{5200, "Video Call", {0x2a00003, 0x2a00009}};
// Holds the camera but has no window to close, so Block cannot offer to quit it.
const App kNoWindow{6300, "Recorder", {}};

// A guard with both of its ends replaced: each look takes the next sighting from the script, and a
// quit request is only recorded. The guard is declared last, so it is destroyed first, while the
// lists its callbacks reach through this still exist.
struct Guard {
    QList<Sighting> script; // one per poll
    QList<App> quitted;
    // A used-up script answers with a default sighting, the same value the table calls off.
    CameraGuard guard{{[this] { return script.isEmpty() ? Sighting{} : script.takeFirst(); },
                       [this](const App& app) { quitted << app; }}};

    void pollOnce() {
        // The spy has to exist before poll(), or a signal sent early would be missed. The ASSERT
        // leaves only this helper, not the test that called it.
        QSignalSpy looked(&guard, &CameraGuard::looked);
        guard.poll();
        ASSERT_TRUE(looked.wait(5000));
    }
};

struct Case {
    const char* name;
    bool armed;
    QString action;
    std::optional<QString> sound; // "sound.other"; none: never set
    QList<Sighting> polls;
    QString text; // the last HUD's text; empty: none
    QString icon;
    NamedColor tint;
    QStringList played; // sound names
    bool live;          // after the last poll
    // The application a click on the message must hand to the quit callback; none means the
    // message must carry no action.
    std::optional<App> clickQuits;
};

} // namespace

TEST(CameraGuard, ReactsOnlyToTheCameraComingOnWhileArmed) {
    const Sighting off{};
    // The holder and the front application differ on purpose: the alert text must name Browser,
    // the Block text Video Call. Mixing up the two would show in either message.
    const Sighting browserInFront{true, kCall, kBrowser};
    const Case cases[] = {
        {"not armed: only the symbol changes",
         false,
         "Alert Me",
         std::nullopt,
         {browserInFront},
         "",
         "",
         {},
         {},
         true,
         {}},
        {"armed, alert names the application in front",
         true,
         "Alert Me",
         std::nullopt,
         {browserInFront},
         "Camera turned on · Browser is in front",
         "video.fill",
         NamedColor::Green,
         {"Funk"},
         true,
         {}},
        {"armed, nothing in front",
         true,
         "Alert Me",
         "Glass",
         {{true, kCall, std::nullopt}},
         "Camera turned on",
         "video.fill",
         NamedColor::Green,
         {"Glass"},
         true,
         {}},
        {"a sound set to None plays nothing",
         true,
         "Alert Me",
         "None",
         {browserInFront},
         "Camera turned on · Browser is in front",
         "video.fill",
         NamedColor::Green,
         {},
         true,
         {}},
        {"block names the holder, not the front application",
         true,
         "Block",
         std::nullopt,
         {browserInFront},
         "Camera on · click to quit Video Call",
         "video.slash.fill",
         NamedColor::Red,
         {"Funk"},
         true,
         kCall},
        {"block with a nameless holder",
         true,
         "Block",
         std::nullopt,
         {{true, App{7, "", {0x300001}}, kBrowser}},
         "Camera on · click to quit the app",
         "video.slash.fill",
         NamedColor::Red,
         {"Funk"},
         true,
         App{7, "", {0x300001}}},
        {"block without a holder to close falls back to the alert",
         true,
         "Block",
         std::nullopt,
         {{true, kNoWindow, kBrowser}},
         "Camera turned on · Browser is in front",
         "video.fill",
         NamedColor::Green,
         {"Funk"},
         true,
         {}},
        {"block with no holder found",
         true,
         "Block",
         std::nullopt,
         {{true, std::nullopt, std::nullopt}},
         "Camera turned on",
         "video.fill",
         NamedColor::Green,
         {"Funk"},
         true,
         {}},
        {"an action other than exactly Block alerts",
         true,
         "block",
         std::nullopt,
         {browserInFront},
         "Camera turned on · Browser is in front",
         "video.fill",
         NamedColor::Green,
         {"Funk"},
         true,
         {}},
        {"a camera that stays on alerts once",
         true,
         "Alert Me",
         std::nullopt,
         {browserInFront, {true, kCall, std::nullopt}},
         "",
         "",
         {},
         {},
         true,
         {}},
        {"going off is silent", true, "Alert Me", std::nullopt, {browserInFront, off}, "", "", {}, {}, false, {}},
        {"off, on again alerts again",
         true,
         "Alert Me",
         std::nullopt,
         {browserInFront, off, {true, kCall, kCall}},
         "Camera turned on · Video Call is in front",
         "video.fill",
         NamedColor::Green,
         {"Funk"},
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings and the model are shared by the whole process, so each row writes what it
        // depends on instead of inheriting it from the row before.
        Defaults& d = Defaults::shared();
        d.set("cameraGuard", c.armed);
        d.set("cameraGuard.action", c.action);
        // Removing the key matters as much as setting it: after the row that stores None, the next
        // row expects the default Funk again.
        if (c.sound)
            d.set("sound.other", *c.sound);
        else
            d.remove("sound.other");
        NotchModel& model = NotchModel::shared();
        model.setHUD(std::nullopt);
        RecordingSounds sounds;
        // A new guard for each row starts with the camera off, so the first live sighting counts
        // as coming on.
        Guard g;
        g.script = c.polls;
        // What the polls before the last one showed is not this row's business.
        for (int i = 0; i + 1 < c.polls.size(); ++i) g.pollOnce();
        // Wipes what the earlier polls left behind. For the camera that stays on, the first poll's
        // alert and sound go here, so finding neither afterwards shows that the second poll added
        // nothing.
        model.setHUD(std::nullopt);
        sounds.played.clear();
        g.pollOnce();

        EXPECT_EQ(g.guard.live(), c.live);
        // The table lists sound names but the recorder holds events, so each name is translated
        // first. A name without an event adds nothing to the expected list.
        QStringList expected;
        for (const QString& name : c.played)
            if (const auto event = Sounds::eventFor(name)) expected << *event;
        EXPECT_EQ(sounds.played, expected);

        const std::optional<HUD>& hud = model.hud();
        if (c.text.isEmpty()) {
            EXPECT_FALSE(hud.has_value());
            // A silent row ends here, as the checks below read through the message.
            continue;
        }
        ASSERT_TRUE(hud.has_value());
        EXPECT_EQ(hud->text.value_or(""), c.text);
        EXPECT_EQ(hud->icon, c.icon);
        EXPECT_EQ(hud->tint, NamedColors::color(c.tint));
        // The action is compared as present or absent first; only a Block message with something
        // to close has one.
        EXPECT_EQ(bool(hud->action), c.clickQuits.has_value());
        if (hud->action) {
            hud->action();
            // Must hold before the first element is read. It also shows that one click asks for
            // one quit.
            ASSERT_EQ(g.quitted.size(), 1);
            // The process id and the windows are both compared, since they tell which program
            // would be closed.
            EXPECT_EQ(g.quitted[0].pid, c.clickQuits->pid);
            EXPECT_EQ(g.quitted[0].windows, c.clickQuits->windows);
        }
    }
}

// The look blocks on the semaphore until the test releases it, so poll() has to return without
// running the look to its end. The counter is atomic because the look may run on another thread.
TEST(CameraGuard, APollWhileALookRunsIsDropped) {
    std::atomic<int> looks{0};
    QSemaphore release;
    CameraGuard guard{{[&] {
                           ++looks;
                           release.acquire();
                           return Sighting{true, {}, {}};
                       },
                       {}}};
    QSignalSpy looked(&guard, &CameraGuard::looked);
    guard.poll();
    guard.poll();
    guard.poll();
    // One permit for each poll. Had the second and third polls started looks of their own, those
    // could finish too and would show in the count instead of hanging.
    release.release(3);
    ASSERT_TRUE(looked.wait(5000));
    EXPECT_EQ(looks.load(), 1);
    EXPECT_TRUE(guard.live());
}

TEST(CameraGuard, ArmingTwiceReturnsToTheStartAndSaysBoth) {
    // Starts from a known state, because both calls below flip the stored flag rather than set it.
    Defaults::shared().set("cameraGuard", false);
    NotchModel& model = NotchModel::shared();
    PillButtons::run(PillButton::Camera); // the header's button
    // The title offers the opposite of the current state, so once armed it reads as disarming.
    EXPECT_EQ(PillButtons::title(PillButton::Camera), "Disarm Camera Guard");
    ASSERT_TRUE(model.hud());
    EXPECT_EQ(model.hud()->text.value_or(""), "Camera Guard armed");
    EXPECT_TRUE(Defaults::shared().boolValue("cameraGuard"));
    // Called directly this time, so the button and the function are both shown to work on the same
    // stored flag.
    CameraGuard::toggleArmed();
    EXPECT_EQ(model.hud()->text.value_or(""), "Camera Guard off");
    EXPECT_FALSE(Defaults::shared().boolValue("cameraGuard"));
}

TEST(CameraGuard, AChildHoldingTheConfiguredDeviceLightsIt) {
    QTemporaryDir dir;
    const QString device = dir.path() + "/video0";
    writeFile(device, "");
    CameraUsage::Options options;
    // Narrows the search to this one plain file, so a real camera in use on the machine cannot
    // change the result.
    options.devicePattern = device;
    // Live as soon as anything holds the file; the holder and the front application stay empty
    // because this test looks only at the light.
    CameraGuard guard{{[options] { return Sighting{!CameraUsage::holders(options).isEmpty(), {}, {}}; }, {}}};
    // Polls again and again until the guard reports the wanted state or 8 seconds have passed.
    // Each try makes a fresh spy before its poll, so it reads live() only after a look has
    // finished.
    const auto settle = [&guard](bool want) {
        return QTest::qWaitFor(
            [&] {
                QSignalSpy looked(&guard, &CameraGuard::looked);
                guard.poll();
                return looked.wait(5000) && guard.live() == want;
            },
            8000);
    };
    EXPECT_TRUE(settle(false));

    QProcess child;
    // With -c, the shell takes the next argument as $0, here the device path. It opens the file on
    // descriptor 3 before printing ready, so output from the child means the device is held. The
    // exec then turns the shell into sleep under the same process id with descriptor 3 still open,
    // so killing the child also lets go of the device.
    child.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", device});
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForReadyRead(5000));
    EXPECT_TRUE(settle(true));
    child.kill();
    child.waitForFinished(5000);
    EXPECT_TRUE(settle(false));
}

// The privacy watch keeps our own camera open for hours: the guard's own look must not count it,
// or break reminders, which wait while a camera is in use, would never come.
TEST(CameraGuard, OurOwnCameraIsNotLiveButAnotherProgramsIs) {
    QTemporaryDir dir;
    const QString device = dir.path() + "/video0";
    writeFile(device, "");
    CameraUsage::Options options;
    options.devicePattern = device;
    // Uses the guard's standard sources instead of lambdas, since leaving out the own process is
    // their work.
    CameraGuard guard{CameraGuard::standard(options)};
    const auto liveAfterALook = [&guard] {
        QSignalSpy looked(&guard, &CameraGuard::looked);
        guard.poll();
        EXPECT_TRUE(looked.wait(5000));
        return guard.live();
    };
    // Stays open to the end of the test, so the child started below is the only difference between
    // the two answers.
    QFile own(device);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_FALSE(liveAfterALook()) << "held by this process only";

    QProcess child;
    child.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", device});
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForReadyRead(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return liveAfterALook(); }, 8000));
    child.kill();
    child.waitForFinished(5000);
}

// The body is in the DISABLED_ test, which gtest passes over in an ordinary run and which is asked
// for by name inside the X session.
TEST(PeerCameraGuardX11, BlockNamesTheProgramHoldingTheCameraAndAClickClosesIt) {
    LUMBRA_RUN_IN_X11_CHILD("PeerCameraGuardX11.DISABLED_InsideX");
}

// The other program: this test binary again, with a window and the stand-in camera open, until
// its window is asked to close.
TEST(PeerCameraGuardX11, DISABLED_ClientWindow) {
    // The variable carries the device path from the parent test. Without it there is nothing to
    // hold open, so the run is skipped.
    const QByteArray device = qgetenv("LUMBRA_CAMERA_CLIENT");
    if (device.isEmpty()) GTEST_SKIP() << "started by the peer test only";
    QFile camera(QString::fromLocal8Bit(device));
    ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
    QWidget w;
    w.setWindowTitle("Video Call");
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Printed only once the camera is open and the window is on screen, so the parent cannot look
    // too early. Output to a pipe is buffered, so without the flush the word could stay here while
    // the parent waits.
    std::printf("READY\n");
    std::fflush(stdout);
    // A close request from the window manager closes the window, which ends the run.
    QTest::qWaitFor([&] { return !w.isVisible(); }, 30000);
    std::printf("CLOSED\n");
    std::fflush(stdout);
}

TEST(PeerCameraGuardX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (!X11::available()) {
        std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));
        return;
    }
    QTemporaryDir dir;
    const QString device = dir.path() + "/video0";
    writeFile(device, "");
    QProcess client;
    // Starts from a copy of the current environment, so the client still finds the X display; only
    // the device path is added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMBRA_CAMERA_CLIENT", device);
    client.setProcessEnvironment(env);
    client.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=PeerCameraGuardX11.DISABLED_ClientWindow"});
    ASSERT_TRUE(client.waitForStarted(5000));
    // Output can arrive in pieces, so it is gathered here and the whole text searched. The wait
    // for CLOSED goes on with the same buffer.
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (said += client.readAllStandardOutput()).contains("READY"); }, 15000));

    // Both settings are in place before the first poll. The client already holds the camera, so
    // that first look is the moment it comes on, and a camera that stays on is not announced
    // again.
    Defaults::shared().set("cameraGuard", true);
    Defaults::shared().set("cameraGuard.action", "Block");
    RecordingSounds sounds;
    CameraUsage::Options cameras;
    cameras.devicePattern = device;
    CameraGuard guard(CameraGuard::standard(cameras));
    NotchModel& model = NotchModel::shared();
    model.setHUD(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QSignalSpy looked(&guard, &CameraGuard::looked);
            guard.poll();
            // The message is tested for presence before its action is read.
            return looked.wait(5000) && guard.live() && model.hud() && model.hud()->action;
        },
        15000))
        << "no Block message for the program holding the camera";
    EXPECT_TRUE(model.hud()->text.value_or("").startsWith("Camera on · click to quit "))
        << model.hud()->text.value_or("").toStdString();
    // Does what a click on the message does. The proof comes from the other process, which reports
    // CLOSED.
    model.hud()->action();
    EXPECT_TRUE(QTest::qWaitFor([&] { return (said += client.readAllStandardOutput()).contains("CLOSED"); }, 10000))
        << "the program was not asked to close its window";
    client.kill();
    client.waitForFinished(5000);
}

// With the devices watched, no poll is needed: a program taking the camera lights it and its end
// puts it out, and a camera plugged in after the start counts as well.
TEST(CameraGuard, WatchedDevicesLightItWithoutAPoll) {
    QTemporaryDir dir;
    writeFile(dir.path() + "/video0", "");
    CameraUsage::Options options;
    // The wildcard also covers video3, which does not exist yet when watching starts.
    options.devicePattern = dir.path() + "/video*";
    CameraGuard guard{CameraGuard::standard(options)};
    // This turns the watching on. The test never calls poll(), so a change of live() has to come
    // from the watched devices.
    guard.setWanted(true);
    ASSERT_TRUE(guard.watching());
    // The ASSERTs need a function that returns nothing, and on failure they leave only this
    // helper.
    const auto holdFor = [](QProcess& child, const QString& device) {
        child.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", device});
        ASSERT_TRUE(child.waitForStarted(5000));
        ASSERT_TRUE(child.waitForReadyRead(5000));
    };
    for (const char* name : {"video0", "video3"}) {
        const QString device = dir.path() + '/' + name;
        // In the first round video0 is already there; in the second, video3 is created while the
        // guard is watching, as a camera plugged in later would be.
        if (!QFile::exists(device)) writeFile(device, "");
        QProcess child;
        holdFor(child, device);
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.live(); }, 8000)) << name;
        child.kill();
        child.waitForFinished(5000);
        // The light has to go out before the next round, or video3 would seem to light it at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !guard.live(); }, 8000)) << name;
    }
    guard.setWanted(false);
    EXPECT_FALSE(guard.watching());
}
