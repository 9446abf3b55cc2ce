#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>

// Input for peer tests inside an X session (DISPLAY set by the parent's XvfbSession).

// Taps of one key straight through XTest, each press and release sent together, so a busy machine
// cannot stretch a tap past a hold limit between them (as a helper program's own pause can).
inline bool tapKeycode(uint8_t keycode, int taps = 1) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    for (int i = 0; i < taps; ++i) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // A round trip, so the server has taken the keys before the connection goes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

// Runs a helper program (xdotool, xmodmap) while the event loop keeps turning; false when it is
// not installed, failed or hung.
inline bool runX11Tool(const QString& name, const QStringList& args) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) return false;
    QProcess p;
    p.start(program, args);
    if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 10000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
