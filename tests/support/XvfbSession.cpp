/*
 * Starts a private X server and a window manager, waits until both are usable and runs single
 * tests against them in a child process. Each stage of start() needs the one before: the display
 * number read from the server's pipe, the manager launched on it, its selection owned, and its
 * answer to a frame-extents request. DISPLAY changes only after the last stage, so a failed start
 * leaves the environment alone, and the destructor ends whatever did start.
 */
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Asks politely first and kills after two seconds. The last wait lets QProcess collect the ended
// program before the object is deleted. An empty pointer is fine, as after a start() that failed
// early.
void stop(std::unique_ptr<QProcess>& p) {
    if (!p) return;
    p->terminate();
    if (!p->waitForFinished(2000)) p->kill();
    p->waitForFinished(1000);
    p.reset();
}

// True once a window manager owns WM_S0 on the display.
bool managed(const QByteArray& display) {
    // Each call opens and closes its own connection, so it can be repeated before anything else is
    // connected to the display.
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(c)) {
        const char name[] = "WM_S0";
        auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            // The reply arrives even when nobody owns the selection; its owner is then 0.
            owned = owner && owner->owner;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return owned;
}

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    std::free(r);
    return a;
}

} // namespace

WindowManagerEcho::WindowManagerEcho(xcb_connection_t* c) : m_c(c) {
    // On a broken connection m_window stays 0, which turns ask() and the destructor into no-ops
    // and makes answered() false.
    if (xcb_connection_has_error(c)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    m_extents = intern(c, "_NET_FRAME_EXTENTS");
    m_window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    m_root = screen->root;
    m_request = intern(c, "_NET_REQUEST_FRAME_EXTENTS");
    // Comes last because the request needs the window, the root and the atoms set above. The
    // window is never mapped; the request is meant for windows not yet shown.
    ask();
}

void WindowManagerEcho::ask() {
    if (!m_window) return;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = m_window;
    m.type = m_request;
    // Sent to the root with the substructure masks, which is how a client message reaches the
    // window manager: it is the one client that holds the redirect mask there.
    xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(m_c);
}

WindowManagerEcho::~WindowManagerEcho() {
    if (!m_window) return;
    xcb_destroy_window(m_c, m_window);
    xcb_flush(m_c);
}

bool WindowManagerEcho::answered() {
    if (!m_window) return false;
    auto* r =
        xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, m_window, m_extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    // The answer is four 32-bit numbers, one per side, hence 16 bytes. Nothing deletes the
    // property afterwards, so an object that has been answered stays so, and a later question
    // needs a new one.
    const bool there = r && r->format == 32 && xcb_get_property_value_length(r) == 16;
    std::free(r);
    return there;
}

XvfbSession::~XvfbSession() {
    // The window manager goes first, while the server it is connected to still runs.
    stop(m_wm);
    stop(m_server);
    // m_display is set only by a start() that succeeded, so DISPLAY is put back only if it was
    // changed.
    if (!m_display.isEmpty()) {
        if (m_hadPrevious)
            qputenv("DISPLAY", m_previous);
        else
            qunsetenv("DISPLAY");
    }
}

// `why` must not be null: the failure paths write to it unchecked.
bool XvfbSession::start(QString* why, QSize size, QSize second) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        *why = xvfb.isEmpty() ? "Xvfb is not installed" : "openbox is not installed";
        return false;
    }
    m_server = std::make_unique<QProcess>();
    // Standard output carries the display number, so the server's messages are kept apart on
    // standard error, which is quoted if no number comes.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd: the server takes the first free display number and writes it to our pipe once it
    // accepts connections.
    QStringList args{"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(size.width()).arg(size.height())};
    if (second.isValid())
        args << "-screen"
             << "1" << QString("%1x%2x24").arg(second.width()).arg(second.height());
    // -noreset keeps the server from resetting when its last client leaves, which the short
    // connections of managed() could otherwise cause while openbox is still starting.
    m_server->start(xvfb, args + QStringList{"-nolisten", "tcp", "-noreset"});
    if (!m_server->waitForStarted(3000)) {
        *why = "Xvfb did not start: " + m_server->errorString();
        return false;
    }
    QByteArray line;
    // The number may come in pieces, so reading goes on until the newline; the ten seconds apply
    // to each wait. "99\n" becomes ":99".
    while (!line.contains('\n')) {
        if (!m_server->waitForReadyRead(10000)) {
            *why = "Xvfb reported no display: " + QString::fromUtf8(m_server->readAllStandardError()).trimmed();
            return false;
        }
        line += m_server->readAllStandardOutput();
    }
    const QByteArray display = ":" + line.left(line.indexOf('\n')).trimmed();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(display));
    m_wm = std::make_unique<QProcess>();
    m_wm->setProcessEnvironment(env);
    m_wm->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_wm->setStandardOutputFile(QProcess::nullDevice());
    m_wm->start(openbox, {"--sm-disable"});
    if (!m_wm->waitForStarted(3000)) {
        *why = "openbox did not start: " + m_wm->errorString();
        return false;
    }
    // Owning the display comes early in openbox's start-up; windows mapped before the rest of it is
    // done wait for it, longer than a test waits on a loaded machine. It is ready once it answers.
    const QDeadlineTimer deadline(30000);
    while (!managed(display)) {
        if (deadline.hasExpired() || m_wm->state() != QProcess::Running) {
            *why = "openbox did not take the display";
            return false;
        }
        QThread::msleep(20);
    }
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    bool ready = false;
    {
        // Asked again now and then: openbox owns the display a moment before it listens to it, and a
        // question sent in between reaches no one.
        WindowManagerEcho echo(c);
        // Shares its deadline with the loop above, so both waits together get 30 seconds. The
        // question is repeated every tenth step, about every 200 ms.
        for (int step = 1; !(ready = echo.answered()) && !deadline.hasExpired() && m_wm->state() == QProcess::Running;
             ++step) {
            QThread::msleep(20);
            if (step % 10 == 0) echo.ask();
        }
    }
    // The inner block has already ended echo, whose destructor still uses this connection.
    xcb_disconnect(c);
    if (!ready) {
        *why = "openbox took the display but never answered";
        return false;
    }
    m_display = QString::fromLatin1(display);
    // The earlier value is saved before it is overwritten, with a flag that tells an unset DISPLAY
    // from an empty one.
    m_hadPrevious = qEnvironmentVariableIsSet("DISPLAY");
    m_previous = qgetenv("DISPLAY");
    qputenv("DISPLAY", display);
    return true;
}

XvfbSession::Child XvfbSession::runChild(const QString& testName, int timeoutMs) const {
    Child result;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    // Replaces the offscreen platform the child would otherwise inherit from this process.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LUMBRA_X11_PEER", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=" + testName});
    result.finished = child.waitForFinished(timeoutMs);
    // After the kill, a short wait lets the output written so far be read; `finished` stays false
    // to mark the timeout.
    if (!result.finished) child.kill(), child.waitForFinished(1000);
    // A crashed or killed child has no exit code of its own and reports -1.
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromUtf8(child.readAll());
    return result;
}
