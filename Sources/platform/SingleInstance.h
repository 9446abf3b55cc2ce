#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running copy per user. The first copy holds a lock file and listens on a local socket, both
// named "lumbra-<uid>" in $XDG_RUNTIME_DIR (else in a private folder of that name in the temp
// folder). A later copy hands over with one short line, "reopen" or "url <text>", and exits.
// Only peers of the same user are heard, and a connection gets kMaxMessageBytes and 2 s to say its line.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxMessageBytes = 128 * 1024; // newline included
    static constexpr double kConnectionSeconds = 2.0;

    // An empty directory means the default one. A directory that is not private to this user
    // (owned by someone else, or writable by others) is never used.
    explicit SingleInstance(const QString& directory = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False only when another live copy of this user holds the lock. True when this copy is the
    // primary, and also when there is no usable place for the lock: then it runs on alone, unheard.
    // A lock or socket left by a copy that died is taken over.
    bool tryBecomePrimary();
    // Whether hand-overs can reach this copy.
    bool isListening() const;

    // The second copy's hand-over: sends one line and waits for the primary's answer. False, with
    // the reason in `why`, when the message is not one line of at most kMaxMessageBytes, or no primary
    // of this user took it in time. Blocks up to timeoutMs; the primary must be another process.
    static bool sendToPrimary(const QString& message, int timeoutMs, const QString& directory = {},
                              QString* why = nullptr);

    // "lumbra-<uid>".
    static QString instanceName();
    // $XDG_RUNTIME_DIR, else the private temp folder (created); empty when neither is usable.
    static QString defaultDirectory();

    // Whether the process at the other end of a connected local socket is this user.
    static bool peerAllowed(int socketDescriptor);
    static bool uidAllowed(uid_t peer, uid_t self);

signals:
    void reopenRequested();
    void urlReceived(const QString& url);

private:
    void acceptPending();
    void serve(QLocalSocket* socket);

    QString m_directory;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
