/*
 * Runs each GET around one piece of state, a Transfer, which the reply's signal handlers share.
 * The URL is checked before anything is sent, and each redirect before it is followed. A broken
 * limit, be it size, redirect target or time, records its reason and aborts the reply; the abort
 * brings on the finished handler, the one place that builds the response of a started request and
 * hands it to the caller.
 */
#include "platform/net/UrlLoader.h"

#include "platform/base/Clock.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <atomic>
#include <memory>

namespace {

constexpr int kMaxRedirects = 5;

std::atomic<bool> onlyThisMachine{false};

// What a request or a redirect may reach in this process.
bool reachable(const QUrl& url, bool allowPlainHttp) {
    return UrlLoader::permitted(url, allowPlainHttp) && (!onlyThisMachine || UrlLoader::loopback(url));
}

// The bookkeeping of one request in flight.
struct Transfer {
    QPointer<QObject> context;
    UrlLoader::Done done;
    qint64 maxBytes = 0;
    bool allowPlainHttp = false;
    QByteArray body;
    QString failure; // set when we cut the transfer short
    DelayedWorkHandle deadline;
    bool finished = false;

    void finish(UrlLoader::Response response) {
        if (finished) return;
        finished = true;
        if (deadline) deadline->cancel();
        if (context) done(response);
    }
};

// Errors that only say what the HTTP status said; the body is still whole.
bool answered(QNetworkReply::NetworkError e) {
    // A 404 comes as ContentNotFoundError and a 400 as ProtocolInvalidOperationError, so both
    // count as answered; a refused connection or a body cut off midway does not.
    return e == QNetworkReply::NoError ||
           (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           e == QNetworkReply::ProtocolInvalidOperationError ||
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

} // namespace

UrlLoader& UrlLoader::shared() {
    // Never deleted, so no network object is torn down during static destruction at exit.
    static UrlLoader* instance = new UrlLoader;
    return *instance;
}

UrlLoader::UrlLoader(QObject* parent) : QObject(parent) {}

bool UrlLoader::loopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void UrlLoader::keepToThisMachine() { onlyThisMachine = true; }

bool UrlLoader::keptToThisMachine() { return onlyThisMachine; }

bool UrlLoader::permitted(const QUrl& url, bool allowPlainHttp) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && (allowPlainHttp || loopback(url));
}

void UrlLoader::get(const Request& request, QObject* context, Done done) {
    auto transfer = std::make_shared<Transfer>();
    transfer->context = context ? context : this;
    transfer->done = std::move(done);
    transfer->maxBytes = request.maxBytes;
    transfer->allowPlainHttp = request.allowPlainHttp;

    if (!reachable(request.url, request.allowPlainHttp)) {
        // Queued, so done does not run inside get; the captured pointer keeps the transfer alive
        // until then.
        QMetaObject::invokeMethod(
            this,
            [transfer] {
                transfer->finish({false, 0, {}, QStringLiteral("refused")});
            },
            Qt::QueuedConnection);
        return;
    }

    QNetworkRequest req(request.url);
    if (request.followRedirects) {
        // With this policy Qt waits at each redirect for redirectAllowed, which the handler below
        // emits only after checking the target.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        req.setMaximumRedirectsAllowed(kMaxRedirects);
    } else {
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    }
    for (const auto& [name, value] : request.headers) req.setRawHeader(name, value);
    QNetworkReply* reply = m_manager.get(req);

    const auto cut = [transfer, reply](const QString& why) {
        // The first reason stands. It is stored before abort, because abort emits finished and
        // that handler reads it.
        if (!transfer->failure.isEmpty() || transfer->finished) return;
        transfer->failure = why;
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, reply, [transfer, reply, cut](const QUrl& to) {
        if (reachable(to, transfer->allowPlainHttp))
            emit reply->redirectAllowed();
        else
            cut(QStringLiteral("refused redirect"));
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer, reply, cut] {
        // A declared length ends an oversized transfer early: 3,000,000 against the default cap of
        // 2,097,152 stops here. The length may be absent, so arriving bytes are counted as well.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > transfer->maxBytes) cut(QStringLiteral("too large"));
    });
    connect(reply, &QNetworkReply::readyRead, reply, [transfer, reply, cut] {
        if (!transfer->failure.isEmpty()) return;
        transfer->body += reply->readAll();
        if (transfer->body.size() > transfer->maxBytes) {
            transfer->body.clear();
            cut(QStringLiteral("too large"));
        }
    });
    connect(reply, &QNetworkReply::finished, reply, [transfer, reply] {
        // Not deleted outright: finished can be emitted from inside abort, while a handler of this
        // same reply is still running.
        reply->deleteLater();
        Response response;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        response.status = status.isValid() ? status.toInt() : 0;
        if (!transfer->failure.isEmpty()) {
            response.error = transfer->failure;
        } else if (response.status == 0 || !answered(reply->error())) {
            // No HTTP answer, or the connection broke off before the body was whole.
            response.error = reply->errorString();
        } else {
            // The status is the server's business; a whole body is what counts.
            transfer->body += reply->readAll();
            // Tested again, since the bytes just read did not pass through the readyRead check.
            if (transfer->body.size() > transfer->maxBytes) {
                response.error = QStringLiteral("too large");
            } else {
                response.ok = true;
                response.body = std::move(transfer->body);
            }
        }
        transfer->finish(std::move(response));
    });
    // Covers the whole transfer, redirects included; finish cancels it.
    transfer->deadline = Clock::current().after(request.timeout, reply, [cut] { cut(QStringLiteral("timeout")); });
}
