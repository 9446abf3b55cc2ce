/*
 * Supervises one ffmpeg child through QProcess signals. start() launches what command returns, and
 * the outcome arrives through started, failed or finished. stop() begins a chain of ever harder
 * requests, and ended() cancels what is left of it. m_process is set while a recording is under
 * way, and the handlers check it before acting.
 */
#include "platform/process/ScreenRecorder.h"

#include <QStandardPaths>

ScreenRecorder& ScreenRecorder::shared() {
    // Never deleted, so it takes no part in static destruction at exit.
    static ScreenRecorder* instance = new ScreenRecorder;
    return *instance;
}

ScreenRecorder::ScreenRecorder(QObject* parent) : QObject(parent), command(&ScreenRecorder::ffmpeg) {}

ScreenRecorder::~ScreenRecorder() {
    if (m_process) {
        // Disconnected before the kill, so ended() cannot run on an object being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

// A 1281 by 721 area at 10,20 on :0 gives size 1280x720 and input :0+10,20. With -n ffmpeg exits
// when the path exists and does not overwrite it.
std::pair<QString, QStringList> ScreenRecorder::ffmpeg(const QRect& area, const QString& path) {
    // Even sizes: the 4:2:0 encoder needs them.
    const int w = area.width() & ~1, h = area.height() & ~1;
    const QString display = qEnvironmentVariable("DISPLAY", ":0");
    return {QStandardPaths::findExecutable("ffmpeg"),
            {"-hide_banner", "-nostats",
             "-loglevel",    "error",
             "-f",           "x11grab",
             "-framerate",   "30",
             "-video_size",  QString("%1x%2").arg(w).arg(h),
             "-i",           QString("%1+%2,%3").arg(display).arg(area.x()).arg(area.y()),
             "-c:v",         "libx264",
             "-preset",      "veryfast",
             "-pix_fmt",     "yuv420p",
             "-n",           path}};
}

bool ScreenRecorder::start(const QRect& area, const QString& path) {
    if (m_process) return false;
    const auto [program, arguments] = command(area, path);
    if (program.isEmpty()) {
        emit failed(QStringLiteral("ffmpeg is not installed"));
        return false;
    }
    auto* p = new QProcess(this);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    connect(p, &QProcess::finished, this, &ScreenRecorder::ended);
    // Set before p->start, which may report an error while it is still running; the handlers below
    // compare against it.
    m_process = p;
    m_path = path;
    m_stopping = false;
    m_started = false;
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        // Only FailedToStart is handled here, because no finished signal follows it. Other errors,
        // such as a crash, reach ended().
        if (e != QProcess::FailedToStart || m_process != p) return;
        m_process = nullptr;
        p->deleteLater();
        emit failed(QStringLiteral("ffmpeg could not be started"));
    });
    connect(p, &QProcess::started, this, [this, p] {
        if (m_process != p) return;
        m_started = true;
        emit started(m_path);
    });
    p->start(program, arguments);
    return true;
}

void ScreenRecorder::stop() {
    if (!m_process || m_stopping) return;
    m_stopping = true;
    QPointer<QProcess> p = m_process;
    p->write("q");
    p->closeWriteChannel();
    // Counted from the "q", SIGTERM comes at 5 s and SIGKILL at 8 s. The QPointer turns null if
    // the child object is deleted meanwhile.
    m_term = Clock::current().after(kQuitSeconds, this, [this, p] {
        if (!p) return;
        p->terminate();
        m_kill = Clock::current().after(kTermSeconds, this, [p] {
            if (p) p->kill();
        });
    });
}

void ScreenRecorder::ended(int exitCode, QProcess::ExitStatus status) {
    QProcess* p = m_process;
    if (!p) return;
    if (m_term) m_term->cancel();
    if (m_kill) m_kill->cancel();
    m_process = nullptr;
    p->deleteLater();
    const bool completed = status == QProcess::NormalExit && exitCode == 0;
    // Copied because a receiver of failed may call start(), which is allowed again by now and
    // overwrites m_path.
    const QString path = m_path;
    if (!m_stopping && !completed)
        // It ended before anyone asked: it never recorded (no display, a bad area, a full disk).
        emit failed(QStringLiteral("ffmpeg stopped with status %1").arg(exitCode));
    // Follows failed as well, so an early end with an error gives both signals, this one with
    // completed false.
    emit finished(path, completed);
}
