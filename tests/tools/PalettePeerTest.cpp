// The palette on a real X server with openbox, while another program has the keyboard: the hot key
// opens it with the field focused, typing and Return run an entry, Escape or a click elsewhere
// closes it. The parent test starts Xvfb and openbox and runs the X11 half in a child process.
#include "app/HotKeys.h"
#include "app/PaletteItems.h"
#include "platform/apps/AppIndex.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyPanel.h"
#include "platform/x11/Screens.h"
#include "platform/x11/WindowActivation.h"
#include "platform/x11/X11.h"
#include "settings/SettingsData.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "tools/Palette.h"
#include "tools/PaletteModel.h"
#include "tools/PaletteView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

bool xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }

uint32_t activeWindow() {
    const QList<uint32_t> w = X11::cardinals(X11::rootWindow(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 1);
    return w.isEmpty() ? 0 : w.first();
}

QLineEdit* field() {
    auto* view = Palette::panel() ? Palette::panel()->findChild<PaletteView*>() : nullptr;
    return view ? view->field() : nullptr;
}

// Open, the keyboard in the field and the window manager agreeing that the palette is in front.
bool openWithTheKeyboard() {
    return QTest::qWaitFor(
        [] {
            KeyPanel* panel = Palette::panel();
            return panel && QGuiApplication::focusWindow() == panel->windowHandle() &&
                   QApplication::focusWidget() == field() && activeWindow() == uint32_t(panel->winId());
        },
        10000);
}

} // namespace

TEST(PeerPaletteX11, OpensOverAnotherProgramTakesTypingAndClosesOnEscapeOrAClickElsewhere) {
    for (const char* tool : {"xdotool", "xterm"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerPaletteX11.DISABLED_InsideX");
}

TEST(PeerPaletteX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    registerSettingDefaults();
    Defaults::shared().remove("showOn");
    WindowActivation::watch();
    bool caffeine = false;
    Palette::setProvider([&caffeine] {
        return QList<PaletteItem>{
            PaletteItem("Turn On Caffeine", "cup.and.saucer.fill", [&caffeine] { caffeine = true; }),
            PaletteItem("Clean Keyboard", "keyboard", [] {}),
            PaletteItem("Open Calculator", "plus.forwardslash.minus", [] {})};
    });
    HotKeys::reload();

    // Another program has the keyboard, and the user has just clicked into it.
    QProcess xterm;
    xterm.start("xterm", {"-geometry", "60x10+40+760", "-e", "sleep 60"});
    ASSERT_TRUE(xterm.waitForStarted());
    const auto xtermFront = [] {
        const QList<uint32_t> pid = X11::cardinals(activeWindow(), "_NET_WM_PID", XCB_ATOM_CARDINAL, 1);
        return !pid.isEmpty() && qint64(pid.first()) != QCoreApplication::applicationPid();
    };
    if (!QTest::qWaitFor(xtermFront, 10000)) GTEST_SKIP() << "xterm never came to the front";
    ASSERT_TRUE(xdotool({"mousemove", "120", "800", "click", "1"}));

    ASSERT_TRUE(xdotool({"key", "ctrl+alt+k"}));
    ASSERT_TRUE(openWithTheKeyboard()) << "the hot key opens the palette with the field focused";
    // The request carried the time of the hot key's press, which Qt never saw.
    const uint32_t pressed = WindowActivation::userTime();
    EXPECT_NE(pressed, 0u);
    const auto panelWindow = uint32_t(Palette::panel()->winId());
    const QList<uint32_t> timeWindow = X11::cardinals(panelWindow, "_NET_WM_USER_TIME_WINDOW", XCB_ATOM_WINDOW, 1);
    const uint32_t holder = timeWindow.isEmpty() ? panelWindow : timeWindow.first();
    EXPECT_EQ(X11::cardinals(holder, "_NET_WM_USER_TIME", XCB_ATOM_CARDINAL, 1), QList<uint32_t>{pressed});
    QScreen* screen = Screens::notchScreen(QString());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Palette::panel()->geometry(), QRect(Palette::placement(screen->availableGeometry()), QSize(620, 420)));

    ASSERT_TRUE(xdotool({"type", "--delay", "20", "turn caff"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return field() && field()->text() == "turn caff"; }, 10000));
    ASSERT_EQ(Palette::model()->shown().size(), 1);
    EXPECT_EQ(Palette::model()->shown().first().title, "Turn On Caffeine");
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return caffeine && !Palette::isOpen(); }, 10000));

    ASSERT_TRUE(xdotool({"key", "ctrl+alt+k"}));
    ASSERT_TRUE(openWithTheKeyboard()) << "again, after the entry ran";
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([] { return !Palette::isOpen(); }, 10000)) << "Escape closes";

    ASSERT_TRUE(xdotool({"key", "ctrl+alt+k"}));
    ASSERT_TRUE(openWithTheKeyboard());
    ASSERT_TRUE(xdotool({"mousemove", "120", "800", "click", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([] { return !Palette::isOpen(); }, 10000)) << "a click on the other program closes";
    EXPECT_TRUE(QTest::qWaitFor(xtermFront, 10000));

    // The applications' rows: with the palette's real entries, "xterm" finds XTerm, and Return brings
    // the running one forward (or starts another).
    AppIndex::shared().start();
    ASSERT_TRUE(QTest::qWaitFor([] { return AppIndex::shared().ready(); }, 10000));
    if (!AppIndex::shared().contains("debian-xterm")) GTEST_SKIP() << "no desktop entry for xterm";
    Palette::setProvider(&PaletteItems::items);
    QLineEdit ours;
    ours.setGeometry(900, 700, 300, 40);
    ours.show();
    ours.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == uint32_t(ours.winId()); }, 10000));
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+k"}));
    ASSERT_TRUE(openWithTheKeyboard());
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "xterm"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return field() && field()->text() == "xterm"; }, 10000));
    ASSERT_FALSE(Palette::model()->shown().isEmpty());
    EXPECT_EQ(Palette::model()->shown().first().title, "XTerm");
    EXPECT_EQ(Palette::model()->shown().first().app, "debian-xterm");
    ASSERT_TRUE(xdotool({"key", "Return"}));
    const auto runningXterm = [&xterm] {
        const QList<uint32_t> pid = X11::cardinals(activeWindow(), "_NET_WM_PID", XCB_ATOM_CARDINAL, 1);
        return !pid.isEmpty() && qint64(pid.first()) == xterm.processId();
    };
    EXPECT_TRUE(QTest::qWaitFor(runningXterm, 10000)) << "the running XTerm comes to the front";
    EXPECT_FALSE(Palette::isOpen());

    xterm.kill();
    xterm.waitForFinished();
}
