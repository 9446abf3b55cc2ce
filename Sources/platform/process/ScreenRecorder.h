#pragma once

#include "platform/base/Clock.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <functional>

// One screen recording at a time: ffmpeg's x11grab of an area, supervised as a child process. Stop
// asks it to finish with "q" on its standard input (so the file is closed properly), then SIGTERM
// after kQuitSeconds, then SIGKILL after kTermSeconds more.
class ScreenRecorder : public QObject {
    Q_OBJECT
public:
    static ScreenRecorder& shared();
    explicit ScreenRecorder(QObject* parent = nullptr);
    ~ScreenRecorder() override;

    static constexpr double kQuitSeconds = 5;
    static constexpr double kTermSeconds = 3;

    // The command for an area in device pixels of the X display; tests put another program here.
    std::function<std::pair<QString, QStringList>(const QRect& area, const QString& path)> command;
    static std::pair<QString, QStringList> ffmpeg(const QRect& area, const QString& path);

    // False, starting nothing, while a recording runs or when the program cannot be started;
    // `failed` tells the reason for the latter.
    bool start(const QRect& area, const QString& path);
    void stop();
    bool running() const { return m_process != nullptr; }
    QString path() const { return m_path; }

signals:
    void started(const QString& path);
    // The child has ended; `completed` when it ended on its own or on "q" with status 0.
    void finished(const QString& path, bool completed);
    void failed(const QString& reason);

private:
    void ended(int exitCode, QProcess::ExitStatus status);

    QPointer<QProcess> m_process;
    QString m_path;
    bool m_stopping = false;
    bool m_started = false;
    DelayedWorkHandle m_term;
    DelayedWorkHandle m_kill;
};
