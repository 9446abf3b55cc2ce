#pragma once

#include <QByteArray>
#include <QString>

// The folder where the user's sound server makes its socket, watched (inotify) so that a server
// that starts or comes back is joined when its socket appears rather than looked for on a timer.
// Only for the default address: a server that PULSE_SERVER names may live anywhere. Not a QObject:
// the sound server's own thread waits on the descriptor. One thread at a time.
class PulseSocketWatch {
public:
    // $PULSE_RUNTIME_PATH, else $XDG_RUNTIME_DIR/pulse; empty when PULSE_SERVER is set or no
    // runtime folder is known.
    static QString defaultFolder();

    explicit PulseSocketWatch(const QString& folder);
    ~PulseSocketWatch();
    PulseSocketWatch(const PulseSocketWatch&) = delete;
    PulseSocketWatch& operator=(const PulseSocketWatch&) = delete;

    // -1 when neither the folder nor the one above it can be watched.
    int fd() const { return m_fd; }
    // Reads what the kernel reported; true when the socket was made, replaced or given new
    // permissions, or the folder itself appeared with a socket already in it.
    bool takeEvents();

private:
    void watchFolder();

    QByteArray m_folder;
    QByteArray m_name; // the folder's own name in its parent
    int m_fd = -1;
    int m_parentWatch = -1;
    int m_folderWatch = -1;
};
