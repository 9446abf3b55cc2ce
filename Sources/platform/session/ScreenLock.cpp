/*
 * Combines four signs of a locked screen, namely logind's LockedHint, two screen saver services
 * and the lockers' windows, into locked() and unlocked(). A worker thread runs subscribe(), which
 * makes the blocking D-Bus calls, connects the slots and queues the first readings to this
 * object's thread. Slots and first readings all end in apply(), which stores one state per source
 * and emits only when isLocked() changes. ready() is queued last, after the first readings.
 */
#include "platform/session/ScreenLock.h"

#include "platform/x11/LockerWindows.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QThread>
#include <QtConcurrent>

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The screen saver services use one string as both service and interface name, so subscribe()
// passes it twice.
const QString kSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// GNOME's shell announces its lock screen under a name of its own.
const QString kGnomeSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString kGnomeSaverPath = QStringLiteral("/org/gnome/ScreenSaver");
// Applies to each call separately: readLockedHint() makes two and may block for up to 10 seconds.
constexpr int kCallTimeoutMs = 5000;
} // namespace

ScreenLock& ScreenLock::shared() {
    static ScreenLock* instance = [] {
        auto* lock = new ScreenLock(nullptr);
        // The lockers' windows are followed on the thread of Qt's X connection.
        QCoreApplication* app = QCoreApplication::instance();
        // The first caller may be on any thread. The object has to be moved before subscribe()
        // starts, because queued calls and D-Bus signals are delivered on the thread it belongs
        // to, and followLockers() is queued so that it runs there as well.
        if (app && QThread::currentThread() != app->thread()) {
            lock->moveToThread(app->thread());
            QMetaObject::invokeMethod(lock, &ScreenLock::followLockers, Qt::QueuedConnection);
        } else {
            lock->followLockers();
        }
        // Connecting to the buses waits on their daemons: never on the main thread.
        lock->m_setup = QtConcurrent::run([lock] {
            const QString session = qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto"));
            lock->subscribe({QDBusConnection::systemBus(), QDBusConnection::sessionBus(), session});
        });
        return lock;
    }();
    return *instance;
}

ScreenLock::ScreenLock(QObject* parent) : QObject(parent) {}

void ScreenLock::followLockers() {
    // Lockers that tell no service are seen by their windows.
    auto* windows = new LockerWindows(this);
    // The windows present now only set the starting state, so they emit nothing; later changes
    // count as signals.
    setLockerShown(windows->present(), false);
    connect(windows, &LockerWindows::changed, this, [this](bool shown) { setLockerShown(shown); });
}

bool ScreenLock::readLockedHint() {
    return readLockedHint(QDBusConnection::systemBus(), qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto")));
}

// False means either unlocked or unknown: no connection, no such session and a failed read all end
// here as false. It blocks, and uses no state of the shared object.
bool ScreenLock::readLockedHint(const QDBusConnection& logind, const QString& session) {
    QDBusConnection bus = logind;
    if (!bus.isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kLogind, "/org/freedesktop/login1",
                                                      "org.freedesktop.login1.Manager", "GetSession");
    get << session;
    const QDBusReply<QDBusObjectPath> path = bus.call(get, QDBus::Block, kCallTimeoutMs);
    if (!path.isValid()) return false;
    QDBusMessage read = QDBusMessage::createMethodCall(kLogind, path.value().path(), kProperties, "Get");
    read << kSessionInterface << QStringLiteral("LockedHint");
    const QDBusReply<QDBusVariant> hint = bus.call(read, QDBus::Block, kCallTimeoutMs);
    return hint.isValid() && hint.value().variant().toBool();
}

ScreenLock::ScreenLock(const Buses& buses, QObject* parent) : QObject(parent) {
    m_setup = QtConcurrent::run([this, buses] { subscribe(buses); });
}

// The worker uses this object through a raw pointer, so destruction has to wait until subscribe()
// has returned. Calls it has queued by then are discarded with the object.
ScreenLock::~ScreenLock() { m_setup.waitForFinished(); }

void ScreenLock::subscribe(Buses buses) {
    // Each subscription names the service, so only its owner's signals count: another program on
    // the bus cannot fake a lock.
    if (buses.logind.isConnected()) {
        QDBusMessage get = QDBusMessage::createMethodCall(kLogind, "/org/freedesktop/login1",
                                                          "org.freedesktop.login1.Manager", "GetSession");
        get << buses.session;
        const QDBusReply<QDBusObjectPath> path = buses.logind.call(get, QDBus::Block, kCallTimeoutMs);
        if (path.isValid()) {
            const QString session = path.value().path();
            // Connected before the hint is read: a lock that happens in between arrives as a
            // signal instead of being lost.
            buses.logind.connect(kLogind, session, kProperties, "PropertiesChanged", this,
                                 SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
            QDBusMessage read = QDBusMessage::createMethodCall(kLogind, session, kProperties, "Get");
            read << kSessionInterface << QStringLiteral("LockedHint");
            const QDBusReply<QDBusVariant> hint = buses.logind.call(read, QDBus::Block, kCallTimeoutMs);
            if (hint.isValid()) {
                const bool value = hint.value().variant().toBool();
                // The state is not touched from the worker. The call is queued so that apply()
                // runs on this object's thread, and needs no lock against the slots.
                QMetaObject::invokeMethod(
                    this, [this, value] { apply(Source::Hint, value, false); }, Qt::QueuedConnection);
            }
        }
    }
    if (buses.screensaver.isConnected()) {
        const auto follow = [&](const QString& service, const QString& path, Source source, const char* slot) {
            // Connected even if the service is absent, so one that starts later is still heard.
            buses.screensaver.connect(service, path, service, "ActiveChanged", this, slot);
            // Only a service that is there is asked: a missing one would cost the call's timeout.
            const QDBusReply<bool> there = buses.screensaver.interface()->isServiceRegistered(service);
            if (!there.isValid() || !there.value()) return;
            const QDBusMessage get = QDBusMessage::createMethodCall(service, path, service, "GetActive");
            const QDBusReply<bool> active = buses.screensaver.call(get, QDBus::Block, kCallTimeoutMs);
            if (active.isValid()) {
                const bool value = active.value();
                QMetaObject::invokeMethod(
                    this, [this, source, value] { apply(source, value, false); }, Qt::QueuedConnection);
            }
        };
        follow(kSaver, kSaverPath, Source::Saver, SLOT(saverActiveChanged(bool)));
        follow(kGnomeSaver, kGnomeSaverPath, Source::Gnome, SLOT(gnomeSaverActiveChanged(bool)));
    }
    // Sent on every path, even if neither bus could be reached, so whoever waits for it is not
    // left hanging. Queued events keep their order, so the readings above are applied first.
    QMetaObject::invokeMethod(this, &ScreenLock::ready, Qt::QueuedConnection);
}

void ScreenLock::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    // The signal covers all interfaces of the session object; only the session's own carries
    // LockedHint.
    if (interface != kSessionInterface) return;
    const auto it = changed.constFind(QStringLiteral("LockedHint"));
    if (it != changed.constEnd()) apply(Source::Hint, it->toBool(), true);
}

// Each service has its own slot, so that one reporting inactive does not overwrite the state of
// the other.
void ScreenLock::saverActiveChanged(bool active) { apply(Source::Saver, active, true); }

void ScreenLock::gnomeSaverActiveChanged(bool active) { apply(Source::Gnome, active, true); }

void ScreenLock::setLockerShown(bool shown, bool fromSignal) { apply(Source::Locker, shown, fromSignal); }

void ScreenLock::apply(Source source, bool value, bool fromSignal) {
    // Both arrays are indexed by the numeric value of Source, so they must stay in the order of
    // its enumerators: hint, saver, gnome, locker.
    bool* states[] = {&m_hint, &m_saver, &m_gnome, &m_locker};
    bool* seens[] = {&m_hintSeen, &m_saverSeen, &m_gnomeSeen, &m_lockerSeen};
    bool& state = *states[static_cast<int>(source)];
    bool& seen = *seens[static_cast<int>(source)];
    if (!fromSignal) {
        // The first read only sets where the state begins, unless a signal already said more.
        if (!seen) state = value;
        seen = true;
        return;
    }
    seen = true;
    // Compared around the assignment because one source's change need not change the whole: if
    // isLocked() gives the same answer before and after, no signal is sent.
    const bool before = isLocked();
    state = value;
    const bool after = isLocked();
    if (before == after) return;
    if (after)
        emit locked();
    else
        emit unlocked();
}
