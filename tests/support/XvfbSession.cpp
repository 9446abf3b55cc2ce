#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

void stop(std::unique_ptr<QProcess>& p) {
    if (!p) return;
    p->terminate();
    if (!p->waitForFinished(2000)) p->kill();
    p->waitForFinished(1000);
    p.reset();
}

// True once a window manager owns WM_S0 on the display.
bool managed(const QByteArray& display) {
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(c)) {
        const char name[] = "WM_S0";
        auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owned = owner && owner->owner;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return owned;
}

} // namespace

XvfbSession::~XvfbSession() {
    stop(m_wm);
    stop(m_server);
    if (!m_display.isEmpty()) {
        if (m_hadPrevious)
            qputenv("DISPLAY", m_previous);
        else
            qunsetenv("DISPLAY");
    }
}

bool XvfbSession::start(QString* why, QSize size) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        *why = xvfb.isEmpty() ? "Xvfb is not installed" : "openbox is not installed";
        return false;
    }
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd: the server takes the first free display number and writes it to our pipe once it
    // accepts connections.
    m_server->start(xvfb, {"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(size.width()).arg(size.height()),
                           "-nolisten", "tcp", "-noreset"});
    if (!m_server->waitForStarted(3000)) {
        *why = "Xvfb did not start: " + m_server->errorString();
        return false;
    }
    QByteArray line;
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
    const QDeadlineTimer deadline(5000);
    while (!managed(display)) {
        if (deadline.hasExpired() || m_wm->state() != QProcess::Running) {
            *why = "openbox did not take the display";
            return false;
        }
        QThread::msleep(20);
    }
    m_display = QString::fromLatin1(display);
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
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LUMBRA_X11_PEER", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=" + testName});
    result.finished = child.waitForFinished(timeoutMs);
    if (!result.finished) child.kill(), child.waitForFinished(1000);
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromUtf8(child.readAll());
    return result;
}
