/*
 * Runs PackageKit requests over D-Bus without blocking the caller. updates(), installed() and
 * update() go through transaction(), which asks the service for a transaction path, attaches a
 * PackageKitTransaction to it and only then calls the method. Results arrive as signals on that
 * path, are gathered in the transaction object and are handed to the callback once by end(), which
 * failures and the timeout reach as well. probe() finds out separately whether the service is
 * running or can be started.
 */
#include "platform/session/PackageKit.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace {

// PackageKit's exit value of a transaction that did what it was asked.
constexpr uint kExitSuccess = 1;
// Filter bits: none, and installed packages only.
constexpr qulonglong kFilterNone = 1 << 1;
// As sent, "none" is 2 and "installed" is 4. The 64-bit unsigned type matters, because QtDBus
// derives the argument's signature from it.
constexpr qulonglong kFilterInstalled = 1 << 2;
// A transaction that says nothing for this long is given up (an update may wait on a password).
constexpr int kTransactionTimeoutMs = 30 * 60 * 1000;

// Calls a method and hands its reply to the callback on the main thread.
void callAsync(QDBusConnection bus, const QDBusMessage& message, QObject* context,
               std::function<void(const QDBusMessage&)> done, int timeoutMs = 25000) {
    // The watcher is a child of the context, which also guards the connection, so the callback
    // never runs once the context is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)](QDBusPendingCallWatcher*) {
                         const QDBusMessage reply = watcher->reply();
                         watcher->deleteLater();
                         // Errors and timeouts arrive here as well, so callbacks have to look at
                         // the reply's type before using its arguments.
                         done(reply);
                     });
}

} // namespace

// An id is fields joined by semicolons, name and version first: "foo;1.2;x86_64;repo" gives "foo"
// and "1.2". value() yields an empty string for a missing field, so "foo" alone has an empty
// version. The full id is kept because update() needs it.
PackageKit::Package PackageKit::fromId(const QString& packageId) {
    const QStringList parts = packageId.split(';');
    return {packageId, parts.value(0), parts.value(1)};
}

PackageKit::PackageKit(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) { probe(); }

void PackageKit::probe() {
    if (!m_bus.isConnected()) {
        // No signal here: probe() runs from the constructor, before anyone could have connected to
        // it.
        m_probed = true;
        return;
    }
    const auto finish = [this](bool available) {
        m_probed = true;
        m_available = available;
        // Emitted for a negative answer too, so listeners learn that the probe is over.
        emit availabilityChanged();
    };
    QDBusMessage has = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "NameHasOwner");
    has << QString::fromLatin1(kService);
    callAsync(m_bus, has, this, [this, finish](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool()) {
            finish(true);
            return;
        }
        // Having no owner is not the end of it: D-Bus can start the service on demand, so a name
        // that is merely activatable counts as available.
        const QDBusMessage list = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                                 "org.freedesktop.DBus", "ListActivatableNames");
        callAsync(m_bus, list, this, [finish](const QDBusMessage& names) {
            finish(names.type() == QDBusMessage::ReplyMessage &&
                   names.arguments().value(0).toStringList().contains(QString::fromLatin1(kService)));
        });
    });
}

void PackageKit::updates(Listed done) {
    transaction(QStringLiteral("GetUpdates"), {QVariant::fromValue(kFilterNone)}, false, std::move(done));
}

void PackageKit::installed(const QStringList& names, Listed done) {
    if (names.isEmpty()) {
        // Runs the callback before installed() returns, unlike the other outcomes, which come
        // later from the event loop.
        done(true, {});
        return;
    }
    transaction(QStringLiteral("Resolve"), {QVariant::fromValue(kFilterInstalled), names}, false, std::move(done));
}

void PackageKit::update(const QString& packageId, Done done) {
    // No transaction flags: a real update, not a simulation or download only.
    transaction(QStringLiteral("UpdatePackages"), {QVariant::fromValue(qulonglong(0)), QStringList{packageId}}, true,
                [done = std::move(done)](bool ok, const QList<Package>&) { done(ok); });
}

void PackageKit::transaction(const QString& method, const QVariantList& arguments, bool interactive, Listed done) {
    if (!m_bus.isConnected()) {
        // Deferred to the event loop, so the callback does not run inside the caller's own call.
        QTimer::singleShot(0, this, [done] { done(false, {}); });
        return;
    }
    const QDBusMessage create =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), "CreateTransaction");
    QDBusConnection bus = m_bus;
    callAsync(m_bus, create, this, [this, bus, method, arguments, interactive, done](const QDBusMessage& reply) {
        const QString path = reply.type() == QDBusMessage::ReplyMessage
                                 ? reply.arguments().value(0).value<QDBusObjectPath>().path()
                                 : QString();
        // Covers both an error reply and one without a usable object path.
        if (path.isEmpty()) {
            done(false, {});
            return;
        }
        // The parent is only a fallback owner: the transaction deletes itself in end().
        auto* t = new PackageKitTransaction(bus, path, done, this);
        // The signals are subscribed before the method is called, otherwise an early Package or
        // Finished would be lost. A failed subscription goes through fail(), so the callback still
        // gets its answer.
        if (!t->listen()) {
            t->fail();
            return;
        }
        const auto start = [this, bus, t, path, method, arguments] {
            QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), path,
                                                               QString::fromLatin1(kTransaction), method);
            call.setArguments(arguments);
            callAsync(bus, call, t, [t](const QDBusMessage& answer) {
                // A normal reply only means that the request was accepted; the result comes with
                // Finished.
                if (answer.type() == QDBusMessage::ErrorMessage) t->fail();
            });
        };
        if (!interactive) {
            start();
            return;
        }
        // Lets polkit ask for a password instead of refusing at once.
        QDBusMessage hints = QDBusMessage::createMethodCall(QString::fromLatin1(kService), path,
                                                            QString::fromLatin1(kTransaction), "SetHints");
        hints << QStringList{QStringLiteral("interactive=true")};
        // The method waits for the reply to SetHints, so the hint is in place first, but it starts
        // whatever that reply says: a refused hint does not stop the update.
        callAsync(bus, hints, t, [start](const QDBusMessage&) { start(); });
    });
}

PackageKitTransaction::PackageKitTransaction(QDBusConnection bus, QString path, PackageKit::Listed done,
                                             QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_path(std::move(path)), m_done(std::move(done)) {
    // Counted once from construction and not restarted by signals, so 30 minutes is the limit for
    // the whole transaction. If end() has run by then, the object and its timer are gone.
    QTimer::singleShot(kTransactionTimeoutMs, this, [this] { end(false); });
}

bool PackageKitTransaction::listen() {
    const QString service = QString::fromLatin1(PackageKit::kService);
    const QString iface = QString::fromLatin1(PackageKit::kTransaction);
    // Stops at the first failure and may leave earlier subscriptions in place; end() removes them,
    // and disconnecting one that was never made does no harm.
    return m_bus.connect(service, m_path, iface, "Package", this, SLOT(onPackage(uint, QString, QString))) &&
           m_bus.connect(service, m_path, iface, "ErrorCode", this, SLOT(onErrorCode(uint, QString))) &&
           m_bus.connect(service, m_path, iface, "Finished", this, SLOT(onFinished(uint, uint)));
}

void PackageKitTransaction::fail() { end(false); }

void PackageKitTransaction::onPackage(uint, const QString& packageId, const QString&) {
    m_packages << PackageKit::fromId(packageId);
}

// Only remembered here, so that Finished still closes the transaction, now as a failure even with
// a successful exit value.
void PackageKitTransaction::onErrorCode(uint, const QString&) { m_error = true; }

void PackageKitTransaction::onFinished(uint exit, uint) { end(exit == kExitSuccess && !m_error); }

void PackageKitTransaction::end(bool ok) {
    // Finished, an error reply and the timeout can each lead here, and deleteLater() leaves the
    // object alive for a while, so only the first call counts.
    if (m_ended) return;
    m_ended = true;
    const QString service = QString::fromLatin1(PackageKit::kService);
    const QString iface = QString::fromLatin1(PackageKit::kTransaction);
    m_bus.disconnect(service, m_path, iface, "Package", this, SLOT(onPackage(uint, QString, QString)));
    m_bus.disconnect(service, m_path, iface, "ErrorCode", this, SLOT(onErrorCode(uint, QString)));
    m_bus.disconnect(service, m_path, iface, "Finished", this, SLOT(onFinished(uint, uint)));
    const PackageKit::Listed done = std::move(m_done);
    // A failure drops what was gathered: three packages followed by an error give false and an
    // empty list.
    const QList<PackageKit::Package> packages = ok ? m_packages : QList<PackageKit::Package>{};
    // Only schedules the deletion, which happens once control is back in the event loop. The
    // callback uses locals, so it does not depend on this object any more.
    deleteLater();
    if (done) done(ok, packages);
}
