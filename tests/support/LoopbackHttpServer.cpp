/*
 * Accepts connections on a loopback port, cuts the incoming bytes into requests, records the
 * well-formed ones and answers from the handler or the route table. Bytes that do not yet make a
 * whole request head wait in a "buffer" property on their socket, so connections do not mix.
 * Everything runs from socket signals on the owner's thread, which is why the routes and the
 * request list have no lock.
 */
#include "support/LoopbackHttpServer.h"

#include <QTcpSocket>
#include <QUrl>

namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

QString LoopbackHttpServer::Request::value(const QString& key) const {
    // Works on the raw target because QUrlQuery leaves "+" as it is. The plus signs are replaced
    // before percent-decoding, so an encoded plus survives: "/s?q=a+b%2Bc" gives "a b+c" for "q".
    // The first matching pair wins, and a pair without "=" has an empty value.
    const qsizetype mark = target.indexOf('?');
    if (mark < 0) return {};
    for (const QByteArray& pair : target.mid(mark + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        QByteArray name = pair.left(eq < 0 ? pair.size() : eq);
        QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        name.replace('+', ' ');
        v.replace('+', ' ');
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(name)) == key)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(v));
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_accepted;
            // A socket deletes itself after it disconnects; the QPointer then turns null, so the
            // destructor can skip it.
            m_sockets << socket;
            socket->setProperty("buffer", QByteArray());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // abort() closes at once without waiting for unsent data, which also ends the connections left
    // hanging.
    for (const QPointer<QTcpSocket>& s : m_sockets)
        if (s) s->abort();
}

// Port 0 lets the system pick a free port, so port() and base() are of use only after this has
// succeeded.
bool LoopbackHttpServer::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

QString LoopbackHttpServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void LoopbackHttpServer::route(const QString& path, Reply reply) { m_routes.insert(path, std::move(reply)); }

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requestsFor(const QString& path) const {
    QList<Request> out;
    for (const Request& r : m_requests)
        if (r.path == path) out << r;
    return out;
}

void LoopbackHttpServer::readFrom(QTcpSocket* socket) {
    // A head may arrive in several pieces: what earlier calls left over comes first, then the new
    // bytes.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // Keep-alive connections may carry several requests; GETs have no bodies.
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QByteArray head = buffer.left(end);
        // Taken out before the request is handled, with the four bytes of the blank line. The
        // "continue" for a hanging reply relies on it: otherwise the loop would find the same head
        // again without end.
        buffer.remove(0, end + 4);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        if (requestLine.size() < 2) {
            socket->abort();
            return;
        }
        Request request;
        request.method = requestLine[0];
        request.target = requestLine[1];
        const QUrl url(QString::fromLatin1("http://127.0.0.1" + request.target));
        request.path = url.path();
        request.query = QUrlQuery(url);
        // Splitting at "\n" leaves a "\r" on the lines, which trimmed() removes. A header sent
        // twice keeps its last value, as insert() replaces.
        for (const QByteArray& line : head.split('\n').mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        m_requests << request;

        Reply reply;
        if (m_handler)
            reply = m_handler(request);
        else if (m_routes.contains(request.path))
            reply = m_routes.value(request.path);
        else
            reply = Reply::withStatus(404, "not found");
        // The request is already recorded, so a test can see that it came. The connection stays
        // open, and later requests on it are still answered.
        if (reply.hang) continue;

        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        if (reply.untilClose) {
            out += "Connection: close\r\n";
        } else {
            // Zero counts as a declared length; only a negative one falls back to the body's size.
            // With a body of 5 bytes and a declared 10, the client is told 10 and gets 5.
            const qint64 length = reply.declaredLength >= 0 ? reply.declaredLength : reply.body.size();
            out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
        out += "\r\n" + reply.body;
        socket->write(out);
        if (reply.untilClose) {
            // Sends what is still queued before closing, unlike abort(). Requests left in the
            // buffer are dropped.
            socket->disconnectFromHost();
            return;
        }
    }
    socket->setProperty("buffer", buffer);
}
