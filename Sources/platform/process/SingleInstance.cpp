#include "platform/process/SingleInstance.h"

#include "platform/base/Clock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kAnswerOk = "ok\n";
const QByteArray kAnswerUnknown = "unknown\n";

// A folder fit for the lock and the socket: a real folder of this user that nobody else can write.
bool privateFolder(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Our folder `name` in `parent`, made 0700 when missing. Refused when it is a link, not a folder,
// someone else's or open to others' writes, and when the parent lets others swap it after our checks.
QString ownFolder(const QString& parent, const QString& name) {
    if (parent.isEmpty() || !QDir::isAbsolutePath(parent) || !QDir().mkpath(parent)) return {};
    struct stat up {};
    if (::stat(QFile::encodeName(parent).constData(), &up) != 0) return {};
    if ((up.st_uid != ::geteuid() && up.st_uid != 0) || ((up.st_mode & (S_IWGRP | S_IWOTH)) && !(up.st_mode & S_ISVTX)))
        return {};
    const QString path = QDir::cleanPath(parent) + '/' + name;
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    // Checked without following links: whatever stood there before us must be our own folder.
    return privateFolder(path) ? path : QString();
}

QString usableDirectory(const QString& requested) {
    if (requested.isEmpty()) return SingleInstance::defaultDirectory();
    return privateFolder(requested) ? requested : QString();
}

// The abstract names the copies meet at, in the order they are tried. Anyone may bind a name
// there, so a stranger who took the first must not keep us from running: the next is tried, and
// the listener's user tells whether a name's holder is a copy of ours.
constexpr int kAbstractNames = 4;

QStringList abstractNames(const SingleInstance::Place& place) {
    const QString base = place.abstractName.isEmpty() ? SingleInstance::instanceName() : place.abstractName;
    QStringList names{base};
    for (int i = 1; i < kAbstractNames; ++i) names << base + u'-' + QString::number(i);
    return names;
}

enum class Holder { Nobody, Us, Stranger };

// Who listens at the abstract name: the listener's user as the kernel recorded it at listen().
Holder holderOf(const QString& name) {
    QLocalSocket probe;
    probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    probe.connectToServer(name);
    if (!probe.waitForConnected(500)) {
        const auto e = probe.error();
        return e == QLocalSocket::ServerNotFoundError || e == QLocalSocket::ConnectionRefusedError ? Holder::Nobody
                                                                                                   : Holder::Stranger;
    }
    const bool ours = SingleInstance::peerAllowed(int(probe.socketDescriptor()));
    probe.abort();
    return ours ? Holder::Us : Holder::Stranger;
}

QString atNames(const QStringList& names) { return u'@' + names.join(QStringLiteral(", @")); }

void tell(QString* why, const QString& text) {
    if (why) *why = text;
}

} // namespace

SingleInstance::SingleInstance(const Place& place, QObject* parent) : QObject(parent), m_place(place) {}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close();
}

QString SingleInstance::instanceName() { return QStringLiteral("lumbra-%1").arg(::geteuid()); }

QString SingleInstance::defaultDirectory() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (privateFolder(runtime)) return runtime;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
    return ownFolder(cache, instanceName());
}

bool SingleInstance::uidAllowed(uid_t peer, uid_t self) { return peer == self; }

bool SingleInstance::peerAllowed(int socketDescriptor) {
    if (socketDescriptor < 0) return false;
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
        return false;
    return uidAllowed(cred.uid, ::geteuid());
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

bool SingleInstance::tryBecomePrimary() {
    if (m_lock || m_server) return true;
    const QString dir = usableDirectory(m_place.directory);
    if (dir.isEmpty()) {
        qWarning("SingleInstance: no private folder for the instance lock");
        return listenAtAbstractName();
    }
    const QString base = dir + '/' + instanceName();
    auto lock = std::make_unique<QLockFile>(base + ".lock");
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) return false;
        qWarning("SingleInstance: the instance lock cannot be written in %s", qPrintable(dir));
        return listenAtAbstractName();
    }
    m_lock = std::move(lock);
    // Holding the lock, any socket file there is a dead copy's leftover.
    QLocalServer::removeServer(base);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptPending);
    if (!m_server->listen(base))
        qWarning("SingleInstance: cannot listen for hand-overs: %s", qPrintable(m_server->errorString()));
    return true;
}

// Without a lock file, binding an abstract name is the lock: it cannot be taken twice, and the
// kernel frees it when we are gone. A name held by another user is passed over; one held by a copy
// of ours means we are the second copy.
bool SingleInstance::listenAtAbstractName() {
    const QStringList names = abstractNames(m_place);
    QStringList strangers;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        if (!server->listen(name)) {
            delete server;
            const Holder holder = holderOf(name);
            if (holder == Holder::Us) {
                qWarning("SingleInstance: a copy of yours listens at @%s; not running a second copy", qPrintable(name));
                return false;
            }
            if (holder == Holder::Stranger) strangers << name;
            continue;
        }
        // A copy of ours may have taken a later name while a stranger held this one: it goes on.
        for (qsizetype j = 0; j < names.size(); ++j) {
            if (j == i || holderOf(names[j]) != Holder::Us) continue;
            delete server;
            qWarning("SingleInstance: a copy of yours listens at @%s; not running a second copy", qPrintable(names[j]));
            return false;
        }
        if (!strangers.isEmpty())
            qWarning("SingleInstance: passed over %s, held by another user's program", qPrintable(atNames(strangers)));
        qWarning("SingleInstance: other copies are kept out through the name @%s", qPrintable(name));
        m_server = server;
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptPending);
        return true;
    }
    m_refusal = QStringLiteral("no private folder for the instance lock, and the names %1 are held by other users' "
                               "programs")
                    .arg(atNames(strangers.isEmpty() ? names : strangers));
    qWarning("SingleInstance: %s", qPrintable(m_refusal));
    return false;
}

void SingleInstance::acceptPending() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerAllowed(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket) {
    QPointer<QLocalSocket> guard(socket);
    const auto drop = [guard] {
        if (!guard) return;
        guard->abort();
        guard->deleteLater();
    };
    Clock::current().after(kConnectionSeconds, socket, drop);
    struct Pending {
        QByteArray buffer;
        bool answered = false;
    };
    auto pending = std::make_shared<Pending>();
    auto read = [this, guard, pending, drop] {
        if (!guard || pending->answered) return;
        QLocalSocket* s = guard.data();
        while (s->bytesAvailable() > 0) {
            const qsizetype before = pending->buffer.size();
            pending->buffer += s->read(kMaxMessageBytes - before);
            const qsizetype newline = pending->buffer.indexOf('\n', before);
            if (newline < 0) {
                if (pending->buffer.size() >= kMaxMessageBytes) return drop();
                continue;
            }
            const QByteArray line = pending->buffer.left(newline);
            pending->answered = true;
            const bool reopen = line == "reopen";
            const QString url = line.startsWith("url ") ? QString::fromUtf8(line.mid(4)) : QString();
            s->write(reopen || !url.isEmpty() ? kAnswerOk : kAnswerUnknown);
            s->disconnectFromServer();
            // Answer first: a receiver may open a dialog, and the other copy is waiting to exit.
            if (reopen) QMetaObject::invokeMethod(this, &SingleInstance::reopenRequested, Qt::QueuedConnection);
            if (!url.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, url] { emit urlReceived(url); }, Qt::QueuedConnection);
            return;
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    read();
}

bool SingleInstance::sendToPrimary(const QString& message, int timeoutMs, const Place& place, QString* why) {
    const QByteArray line = message.toUtf8() + '\n';
    if (message.isEmpty() || line.indexOf('\n') != line.size() - 1 || line.contains('\r')) {
        tell(why, QStringLiteral("the message is not one line"));
        return false;
    }
    if (line.size() > kMaxMessageBytes) {
        tell(why, QStringLiteral("the message is longer than %1 bytes").arg(kMaxMessageBytes));
        return false;
    }
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    const auto remaining = [&] { return int(qMax<qint64>(0, deadline.remainingTime())); };
    QLocalSocket socket;
    const QString dir = usableDirectory(place.directory);
    bool connected = false;
    if (!dir.isEmpty()) {
        socket.connectToServer(dir + '/' + instanceName());
        connected = socket.waitForConnected(remaining());
    }
    // The listener must be this user too, or the URL would go to a stranger.
    if (connected && !peerAllowed(int(socket.socketDescriptor()))) {
        tell(why, QStringLiteral("the copy listening there belongs to another user"));
        return false;
    }
    // A primary that could not write its lock in the folder waits at one of the abstract names;
    // those held by other users are passed over.
    QStringList strangers;
    for (const QString& name : abstractNames(place)) {
        if (connected) break;
        socket.abort();
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(name);
        connected = socket.waitForConnected(remaining());
        if (connected && !peerAllowed(int(socket.socketDescriptor()))) {
            strangers << name;
            connected = false;
        }
    }
    if (!connected) {
        tell(why, strangers.isEmpty() ? QStringLiteral("no running copy answers")
                                      : QStringLiteral("no running copy answers (%1 held by another user's program)")
                                            .arg(atNames(strangers)));
        return false;
    }
    socket.write(line);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remaining())) {
            tell(why, QStringLiteral("the running copy did not take the message in time"));
            return false;
        }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 32) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining())) break;
        answer += socket.read(32 - answer.size());
    }
    if (answer == kAnswerOk) return true;
    tell(why, answer.isEmpty() ? QStringLiteral("the running copy did not answer in time")
                               : QStringLiteral("the running copy did not understand the message"));
    return false;
}
