/*
 * Reads time estimates from UPower's display device and tells listeners when the power state may
 * have changed. displayTimes is a single blocking query that keeps no state. PowerEvents picks one
 * source in start, UPower first and the kernel's events second, and forwards both as the same
 * changed signal, which carries no values.
 */
#include "platform/session/UPower.h"

#include "platform/system/KernelEvents.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace UPower {

namespace {

const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
constexpr int kCallTimeoutMs = 500;

// Seconds as whole minutes; 0 is UPower's "no estimate".
std::optional<int> minutes(const QVariant& seconds) {
    bool ok = false;
    const qint64 s = seconds.toLongLong(&ok);
    // Anything under a minute counts as no estimate, as does a missing property, whose invalid
    // variant fails the conversion. 59 gives none, 119 gives 1; the cap keeps huge values within
    // int.
    if (!ok || s < 60) return std::nullopt;
    return int(std::min<qint64>(s / 60, 100000));
}

} // namespace

std::optional<Times> displayTimes(const QDBusConnection& bus) {
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kDisplayDevice, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << kDeviceInterface;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // A timeout or a D-Bus error arrives as a message of another type, so this check covers both.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariantMap props = qdbus_cast<QVariantMap>(reply.arguments().first());
    // A display device that is no battery (a desktop) has nothing to say.
    if (!props.value(QStringLiteral("IsPresent")).toBool()) return std::nullopt;
    return Times{minutes(props.value(QStringLiteral("TimeToEmpty"))),
                 minutes(props.value(QStringLiteral("TimeToFull")))};
}

} // namespace UPower

PowerEvents::PowerEvents(QObject* parent) : QObject(parent) {}

PowerEvents::~PowerEvents() = default;

PowerEvents::Source PowerEvents::start(const QDBusConnection& bus) {
    // Once a source is set, further calls change nothing, which prevents double subscriptions. If
    // neither source worked it stays None and a later call tries again.
    if (m_source != Source::None) return m_source;
    bool there = false;
    if (bus.isConnected() && bus.interface()) {
        QDBusConnectionInterface* names = bus.interface();
        there = names->isServiceRegistered(UPower::kService).value();
        if (!there) {
            // UPower may be installed but not running yet; the bus lists it as activatable, and
            // the subscription can be made before it starts.
            const QDBusReply<QStringList> activatable = names->call(QStringLiteral("ListActivatableNames"));
            there = activatable.isValid() && activatable.value().contains(UPower::kService);
        }
    }
    if (there && watchUPower(bus)) return m_source;
    watchKernel();
    return m_source;
}

bool PowerEvents::watchUPower(const QDBusConnection& bus) {
    // Bound to the name: QtDBus passes on only what its present owner sends.
    QDBusConnection connection(bus);
    if (!connection.connect(UPower::kService, UPower::kDisplayDevice, QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), this, SLOT(displayDeviceChanged())))
        return false;
    m_source = Source::UPower;
    return true;
}

void PowerEvents::displayDeviceChanged() { emit changed(); }

bool PowerEvents::watchKernel() {
    auto* kernel = new KernelEvents(QByteArrayLiteral("power_supply"), this);
    // An object that is not listening would never signal, so it is dropped and the source is left
    // as it was.
    if (!kernel->listening()) {
        delete kernel;
        return false;
    }
    connect(kernel, &KernelEvents::changed, this, &PowerEvents::changed);
    m_source = Source::Kernel;
    return true;
}
