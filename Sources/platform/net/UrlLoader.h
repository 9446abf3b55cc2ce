#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <type_traits>
#include <utility>

// The one loader of outside web resources. GETs with the platform's default headers and any the
// request adds; each
// request has a deadline for the whole transfer and a cap on its body. Only https is spoken to
// other hosts (plain http only to loopback, or where a request allows it); redirects must keep to
// the same rules. Use it from the main thread; answers come back there.
class UrlLoader : public QObject {
    Q_OBJECT
public:
    struct Request {
        QUrl url;
        double timeout = 15;               // seconds for the whole transfer
        qint64 maxBytes = qint64(2) << 20; // a longer body is refused
        bool allowPlainHttp = false;       // http to any host (artwork links of players)
        // Extra header fields. They are never logged; a request carrying a secret should also set
        // followRedirects to false so the secret cannot be sent on elsewhere.
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool followRedirects = true; // false: a 3xx answer is the response, its Location unvisited
    };
    struct Response {
        bool ok = false; // a whole body arrived, whatever the HTTP status
        int status = 0;  // HTTP status when one came
        QByteArray body;
        QString error; // why not ok
    };
    using Done = std::function<void(const Response&)>;

    static UrlLoader& shared();
    explicit UrlLoader(QObject* parent = nullptr);

    // Starts the request; done runs once on the main thread, later (never inside this call),
    // unless context is destroyed first. Without a context the loader is the context.
    void get(const Request& request, QObject* context, Done done);

    // The same with the answer decoded on the thread pool; done gets the decoded value on the
    // main thread. decode must not touch shared state.
    template <class Decode, class Finish>
    void get(const Request& request, QObject* context, Decode decode, Finish done) {
        using Value = std::invoke_result_t<Decode&, const Response&>;
        QPointer<QObject> target(context ? context : this);
        get(request, target, [target, decode = std::move(decode), done = std::move(done)](const Response& r) mutable {
            if (!target) return;
            QtConcurrent::run([decode, r] {
                return decode(r);
            }).then(target.data(), [done = std::move(done)](Value value) mutable { done(std::move(value)); });
        });
    }

    static bool permitted(const QUrl& url, bool allowPlainHttp);
    static bool loopback(const QUrl& url);
    // From now on, for the rest of the process, every loader asks only this computer: a request or
    // redirect to any other host is refused before its name is looked up. The diagnostic modes and
    // the tests run this way.
    static void keepToThisMachine();
    static bool keptToThisMachine();

private:
    QNetworkAccessManager m_manager;
};
