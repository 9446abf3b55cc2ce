#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running copy per user. The first copy holds a lock file and listens on a local socket, both
// named "lumbra-<uid>", in $XDG_RUNTIME_DIR or else in a private folder of that name in the user's
// cache folder. When neither can be had, the copies meet at a name in the abstract socket namespace
// instead: whoever binds it first is the primary, and it is free again when that copy is gone. Any
// user can bind such a name, so a name whose listener is another user is passed over for the next
// of a short series ("lumbra-<uid>-1" ...).
// A later copy hands over with one line, "reopen" or "url <text>", and exits. Only peers of the same
// user are heard, and a connection gets kMaxMessageBytes and 2 s to say its line.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxMessageBytes = 128 * 1024; // newline included
    static constexpr double kConnectionSeconds = 2.0;

    // Where the copies meet. An empty directory means the default one; a directory that is not
    // private to this user (someone else's, a link, or writable by others) is never used, and the
    // copies meet at the abstract name instead (empty: instanceName()).
    struct Place {
        Place() = default;
        Place(const QString& directory, const QString& abstractName = {}) // implicit: a folder is a place
            : directory(directory), abstractName(abstractName) {}
        QString directory;
        QString abstractName;
    };

    explicit SingleInstance(const Place& place = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another live copy of this user holds the lock or an abstract name this copy had
    // to fall back on, and when other users hold every one of those names (refusal() then says
    // so). True when this copy is the primary. A lock or socket left by a copy that died is taken
    // over.
    bool tryBecomePrimary();
    // Why this copy may not run although no copy of this user runs; empty otherwise.
    QString refusal() const { return m_refusal; }
    // Whether hand-overs can reach this copy.
    bool isListening() const;

    // The second copy's hand-over: sends one line and waits for the primary's answer. False, with
    // the reason in `why`, when the message is not one line of at most kMaxMessageBytes, or no primary
    // of this user took it in time. Blocks up to timeoutMs; the primary must be another process.
    static bool sendToPrimary(const QString& message, int timeoutMs, const Place& place = {}, QString* why = nullptr);

    // "lumbra-<uid>".
    static QString instanceName();
    // $XDG_RUNTIME_DIR, else "lumbra-<uid>" in the cache folder (created 0700); empty when
    // neither is a private folder of this user. Never the shared temp folder, where another user
    // could take the name first.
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
    bool listenAtAbstractName();

    Place m_place;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QString m_refusal;
};
