#include "platform/session/Announcer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QVariantMap>

namespace {
Announcer* g_installed = nullptr;
constexpr int kAskTimeoutMs = 3000;
// Texts waiting while the bus is looked for; more are dropped, oldest first.
constexpr int kMaxWaiting = 8;
// What an assistive technology reads out is short; a longer text is cut.
constexpr int kMaxText = 4000;
} // namespace

Announcer& Announcer::current() {
    if (g_installed) return *g_installed;
    static auto* desktop = new AtspiAnnouncer(QDBusConnection::sessionBus());
    return *desktop;
}

void Announcer::install(Announcer* announcer) { g_installed = announcer; }

AtspiAnnouncer::AtspiAnnouncer(QDBusConnection session, QObject* parent)
    : QObject(parent), m_session(std::move(session)) {}

AtspiAnnouncer::~AtspiAnnouncer() {
    if (m_a11y) QDBusConnection::disconnectFromBus(m_name);
}

bool AtspiAnnouncer::connected() const { return m_a11y && m_a11y->isConnected(); }

void AtspiAnnouncer::announce(const QString& text, Priority priority) {
    const Pending p{text.left(kMaxText), priority};
    if (p.text.isEmpty()) return;
    if (m_looked) {
        if (connected()) send(p);
        return;
    }
    m_waiting << p;
    while (m_waiting.size() > kMaxWaiting) m_waiting.removeFirst();
    find();
}

// Asked once, on the first announcement: a desktop without the bus costs nothing more.
void AtspiAnnouncer::find() {
    if (m_looking || m_looked) return;
    const auto done = [this](bool found) {
        m_looking = false;
        m_looked = true;
        const QList<Pending> waiting = std::exchange(m_waiting, {});
        if (found)
            for (const Pending& p : waiting) send(p);
        emit looked(found);
    };
    if (!m_session.isConnected()) {
        done(false);
        return;
    }
    if (!m_watcher) {
        // A launcher that comes or goes later (a screen reader turned on) is looked for again at
        // the next announcement.
        m_watcher = new QDBusServiceWatcher(QLatin1String(kLauncher), m_session,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
            if (m_looking) return;
            m_looked = false;
            if (m_a11y) QDBusConnection::disconnectFromBus(m_name);
            m_a11y.reset();
        });
    }
    m_looking = true;
    QDBusMessage ask = QDBusMessage::createMethodCall(kLauncher, QStringLiteral("/org/a11y/bus"), kLauncher,
                                                      QStringLiteral("GetAddress"));
    ask.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_session.asyncCall(ask, kAskTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, done] {
        watcher->deleteLater();
        const QDBusPendingReply<QString> reply = *watcher;
        const QString address = reply.isError() ? QString() : reply.value();
        // Only a bus on this computer: a Unix socket, never a TCP address handed over the bus.
        if (!address.startsWith(QLatin1String("unix:"))) {
            done(false);
            return;
        }
        m_name = QStringLiteral("lumbra-a11y-%1").arg(quintptr(this), 0, 16);
        QDBusConnection bus = QDBusConnection::connectToBus(address, m_name);
        if (!bus.isConnected()) {
            QDBusConnection::disconnectFromBus(m_name);
            done(false);
            return;
        }
        m_a11y = bus;
        done(true);
    });
}

void AtspiAnnouncer::send(const Pending& p) {
    // An object event: no detail, the politeness (1 polite, 2 assertive), the text, no properties.
    QDBusMessage event =
        QDBusMessage::createSignal(QLatin1String(kRootPath), kEventInterface, QStringLiteral("Announcement"));
    event << QString() << int(p.priority == Priority::Assertive ? 2 : 1) << 0
          << QVariant::fromValue(QDBusVariant(p.text)) << QVariantMap();
    m_a11y->send(event);
}
