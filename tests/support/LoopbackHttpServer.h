#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>
#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests of web clients. Each path answers with a scripted
// reply; a reply can hang (accept the request and never answer). Runs on the thread that made it,
// so the test's event loop must turn for it to answer.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool hang = false;          // never answer
        qint64 declaredLength = -1; // a Content-Length other than the body's (-1: the body's)
        bool untilClose = false;    // no Content-Length: the body ends when the connection does
        QList<std::pair<QByteArray, QByteArray>> headers;

        static Reply json(const QByteArray& body) { return withStatus(200, body, "application/json"); }
        static Reply withStatus(int status, const QByteArray& body, const QByteArray& type = "text/plain") {
            Reply r;
            r.status = status;
            r.body = body;
            r.contentType = type;
            return r;
        }
        static Reply redirect(const QByteArray& location) {
            Reply r = withStatus(302, {});
            r.headers.append({"Location", location});
            return r;
        }
        static Reply hanging() {
            Reply r;
            r.hang = true;
            return r;
        }
    };
    struct Request {
        QByteArray method;
        QByteArray target; // as sent: path and raw query
        QString path;      // decoded path without the query
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        // A query value read the way web servers read forms: "+" is a space.
        QString value(const QString& key) const;
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString base() const;

    // The reply for a path (without query); paths without one answer 404.
    void route(const QString& path, Reply reply);
    // Decides every reply; overrides the routes.
    void setHandler(std::function<Reply(const Request&)> handler) { m_handler = std::move(handler); }

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requestsFor(const QString& path) const;
    // Connections accepted so far.
    int accepted() const { return m_accepted; }

private:
    void readFrom(QTcpSocket* socket);

    QTcpServer m_server;
    QMap<QString, Reply> m_routes;
    std::function<Reply(const Request&)> m_handler;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_accepted = 0;
};
