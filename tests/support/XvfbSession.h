#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

// A private X server (Xvfb on a display number it picks itself) with openbox managing it, for
// peer tests of X11 behaviour. start() sets DISPLAY for this process; both programs end with the
// object. The test process itself stays on the offscreen platform: X11 work runs in a child
// (runChild) that shares the display.
class XvfbSession {
public:
    XvfbSession() = default;
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // False with the reason when the server or the window manager could not start.
    // A `second` size adds a second X screen of that size (only the first is managed).
    bool start(QString* why, QSize size = {1920, 1080}, QSize second = {});
    QString display() const { return m_display; }

    struct Child {
        int exitCode = -1;
        bool finished = false;
        QString output; // standard output and error
    };
    // Runs this test binary again on the display (platform xcb) with only the given test, which
    // must be DISABLED_ so ordinary runs leave it out. LUMBRA_X11_PEER=1 tells it it may act.
    Child runChild(const QString& testName, int timeoutMs = 60000) const;

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_wm;
    QString m_display;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

struct xcb_connection_t;

// A question only a running window manager answers: a frame-extents request for a fresh window of
// connection `c`. The manager handles its events in order, so once the answer is there it has
// handled everything sent to it before the question (a map, a focus change, its own start-up).
class WindowManagerEcho {
public:
    explicit WindowManagerEcho(xcb_connection_t* c);
    ~WindowManagerEcho();
    WindowManagerEcho(const WindowManagerEcho&) = delete;
    WindowManagerEcho& operator=(const WindowManagerEcho&) = delete;
    // Sends the question (again).
    void ask();
    bool answered();

private:
    xcb_connection_t* m_c;
    uint32_t m_root = 0, m_window = 0, m_request = 0, m_extents = 0;
};

// Skips the current test with the reason when the X session cannot start.
#define LUMBRA_REQUIRE_XVFB(session)                                                                                   \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        if (!(session).start(&why_)) GTEST_SKIP() << "no private X session: " << why_.toStdString();                   \
    } while (0)

// Inside the child: skips unless a parent peer test started it.
#define LUMBRA_ONLY_IN_X11_CHILD()                                                                                     \
    do {                                                                                                               \
        if (qgetenv("LUMBRA_X11_PEER") != "1") GTEST_SKIP() << "runs only inside its X11 peer test";                   \
    } while (0)

// Starts a private X session and runs the named hidden test inside it as a child process; the
// child's own skip note ("LUMBRA-SKIP: ...") skips the parent, anything else must pass.
#define LUMBRA_RUN_IN_X11_CHILD(testName)                                                                              \
    do {                                                                                                               \
        XvfbSession x_;                                                                                                \
        LUMBRA_REQUIRE_XVFB(x_);                                                                                       \
        const XvfbSession::Child child_ = x_.runChild(testName);                                                       \
        ASSERT_TRUE(child_.finished) << child_.output.toStdString();                                                   \
        const qsizetype skip_ = child_.output.indexOf("LUMBRA-SKIP: ");                                                \
        if (skip_ >= 0) GTEST_SKIP() << child_.output.mid(skip_).section('\n', 0, 0).toStdString();                    \
        EXPECT_EQ(child_.exitCode, 0) << child_.output.toStdString();                                                  \
        EXPECT_TRUE(child_.output.contains("[  PASSED  ] 1 test")) << child_.output.toStdString();                     \
    } while (0)
