/*
 * Gets a position from GeoClue and reports it as located() or failed(). The blocking D-Bus calls
 * run as jobs on a one-thread pool, and then() brings their results back to this object's thread.
 * locate() creates and configures a client on first use, subscribes to it and sends Start; the
 * position comes later through LocationUpdated, whose slot queues a second job that reads the
 * coordinates and sends Stop. m_client keeps the client's path between requests, and jobs work on
 * a captured copy of it.
 */
#include "platform/session/GeoClue.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QPointer>
#include <QtConcurrent>

namespace {

const QString kService = QStringLiteral("org.freedesktop.GeoClue2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/GeoClue2/Manager");
const QString kManager = QStringLiteral("org.freedesktop.GeoClue2.Manager");
const QString kClient = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString kLocation = QStringLiteral("org.freedesktop.GeoClue2.Location");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Applies to each call, not to a whole job: a first locate() makes four calls, so slow replies can
// occupy the queue for about 40 seconds.
constexpr int kTimeoutMs = 10000;
constexpr quint32 kCityAccuracy = 4; // GClueAccuracyLevel

// Blocks the calling thread until a reply, an error or the timeout, so it is called only from
// inside the queue's jobs.
QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, kTimeoutMs);
}

bool isError(const QDBusMessage& reply) { return reply.type() != QDBusMessage::ReplyMessage; }

// A refusal (the agent, the user, the configuration) or no service at all is "location off".
GeoClue::Failure failure(const QDBusMessage& reply) {
    // An empty name means the message was no D-Bus error, such as a GetClient reply without
    // arguments, and counts as Off. A timeout has a name of its own that is not listed here, so it
    // becomes Failed.
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
        name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") || name.isEmpty())
        return GeoClue::Failure::Off;
    return GeoClue::Failure::Failed;
}

// Returns nullopt rather than 0 on failure, because 0 is a real coordinate: the equator or the
// prime meridian.
std::optional<double> number(const QDBusConnection& bus, const QString& path, const QString& name) {
    const QDBusMessage reply = call(bus, path, kProperties, QStringLiteral("Get"), {kLocation, name});
    if (isError(reply) || reply.arguments().isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = reply.arguments().constFirst().value<QDBusVariant>().variant().toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// What a locate() job hands back, so that m_client is written on the owner's thread and not by the
// job.
struct Outcome {
    QString client;
    std::optional<GeoClue::Failure> failure;
};

} // namespace

GeoClue& GeoClue::shared() {
    static GeoClue* instance = new GeoClue(std::nullopt);
    return *instance;
}

GeoClue::GeoClue(std::optional<QDBusConnection> bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_queue(std::make_unique<QThreadPool>()) {
    // One thread runs the jobs one after another, so the Stop of one request cannot overlap the
    // Start of another.
    m_queue->setMaxThreadCount(1);
}

// Jobs hold a raw this and read m_bus, so they must end before the members are destroyed. This can
// block for as long as the calls still pending.
GeoClue::~GeoClue() { m_queue->waitForDone(); }

QDBusConnection GeoClue::bus() const { return m_bus.value_or(QDBusConnection::systemBus()); }

void GeoClue::locate() {
    QtConcurrent::run(m_queue.get(), [this, client = m_client] {
        Outcome out;
        QDBusConnection c = bus();
        if (!c.isConnected()) {
            out.failure = Failure::Off;
            return out;
        }
        out.client = client;
        if (out.client.isEmpty()) {
            const QDBusMessage made = call(c, kManagerPath, kManager, QStringLiteral("GetClient"));
            if (isError(made) || made.arguments().isEmpty()) {
                out.failure = failure(made);
                return out;
            }
            out.client = made.arguments().constFirst().value<QDBusObjectPath>().path();
            if (out.client.isEmpty()) {
                out.failure = Failure::Failed;
                return out;
            }
            // These must be set before Start, as GeoClue decides by the desktop id whether the
            // client may run. Set takes a D-Bus variant, hence the QDBusVariant around each value.
            for (const auto& [name, value] :
                 {std::pair<QString, QVariant>{QStringLiteral("DesktopId"), QString::fromLatin1(kDesktopId)},
                  {QStringLiteral("RequestedAccuracyLevel"), QVariant::fromValue(kCityAccuracy)}}) {
                const QDBusMessage set = call(c, out.client, kProperties, QStringLiteral("Set"),
                                              {kClient, name, QVariant::fromValue(QDBusVariant(value))});
                if (isError(set)) {
                    out.failure = failure(set);
                    return out;
                }
            }
            // Subscribed before Start, so an answer that comes with it is not missed.
            c.connect(kService, out.client, kClient, QStringLiteral("LocationUpdated"), this,
                      SLOT(onLocationUpdated(QDBusMessage)));
        }
        // Sent for a kept client too, since the previous answer ended with Stop.
        const QDBusMessage started = call(c, out.client, kClient, QStringLiteral("Start"));
        if (isError(started)) out.failure = failure(started);
        return out;
    }).then(this, [this](const Outcome& out) {
        if (!out.client.isEmpty()) m_client = out.client;
        // Success emits nothing here: Start only begins the search, and the position follows
        // through onLocationUpdated().
        if (out.failure) emit failed(*out.failure);
    });
}

void GeoClue::onLocationUpdated(const QDBusMessage& message) {
    if (message.arguments().size() < 2) return;
    // The signal carries the old path, then the new one. A new path of "/" means there is no
    // location, so nothing is emitted and a later update can still answer.
    const QString location = message.arguments().at(1).value<QDBusObjectPath>().path();
    if (location.isEmpty() || location == QLatin1String("/")) return;
    QtConcurrent::run(m_queue.get(), [this, location, client = m_client] {
        const QDBusConnection c = bus();
        const auto lat = number(c, location, QStringLiteral("Latitude"));
        const auto lon = number(c, location, QStringLiteral("Longitude"));
        // One answer is all a forecast needs: let the service rest until the next ask.
        if (!client.isEmpty()) call(c, client, kClient, QStringLiteral("Stop"));
        // Both or nothing: a latitude without a longitude gives nullopt, which is reported as
        // Failed.
        return lat && lon ? std::optional<std::pair<double, double>>({*lat, *lon}) : std::nullopt;
    }).then(this, [this](const std::optional<std::pair<double, double>>& where) {
        if (where)
            emit located(where->first, where->second);
        else
            emit failed(Failure::Failed);
    });
}
