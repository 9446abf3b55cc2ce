#include "platform/session/UPower.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace UPower {

namespace {

const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
constexpr int kCallTimeoutMs = 500;

// Seconds as whole minutes; 0 is UPower's "no estimate".
std::optional<int> minutes(const QVariant& seconds) {
    bool ok = false;
    const qint64 s = seconds.toLongLong(&ok);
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
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariantMap props = qdbus_cast<QVariantMap>(reply.arguments().first());
    // A display device that is no battery (a desktop) has nothing to say.
    if (!props.value(QStringLiteral("IsPresent")).toBool()) return std::nullopt;
    return Times{minutes(props.value(QStringLiteral("TimeToEmpty"))),
                 minutes(props.value(QStringLiteral("TimeToFull")))};
}

} // namespace UPower

PowerEvents::PowerEvents(QObject* parent) : QObject(parent) {}

PowerEvents::~PowerEvents() {
    if (m_socket >= 0) ::close(m_socket);
}

PowerEvents::Source PowerEvents::start(const QDBusConnection& bus) {
    if (m_source != Source::None) return m_source;
    bool there = false;
    if (bus.isConnected() && bus.interface()) {
        QDBusConnectionInterface* names = bus.interface();
        there = names->isServiceRegistered(UPower::kService).value();
        if (!there) {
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
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) return false;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 1; // the kernel's own broadcast
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    m_socket = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PowerEvents::readKernel);
    m_source = Source::Kernel;
    return true;
}

void PowerEvents::readKernel() {
    bool power = false;
    char buffer[8192];
    for (;;) {
        sockaddr_nl from{};
        iovec io{buffer, sizeof buffer - 1};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        const ssize_t n = ::recvmsg(m_socket, &message, 0);
        if (n <= 0) break;
        // Only the kernel speaks on this group with port 0; anything else is some process's.
        if (from.nl_pid != 0 || (message.msg_flags & MSG_TRUNC)) continue;
        buffer[n] = '\0';
        // "action@devpath" then NUL-separated KEY=value fields.
        for (ssize_t at = 0; at < n;) {
            const char* field = buffer + at;
            const size_t length = strnlen(field, size_t(n - at));
            if (QByteArrayView(field, qsizetype(length)) == "SUBSYSTEM=power_supply") power = true;
            at += ssize_t(length) + 1;
        }
    }
    if (power) emit changed();
}
