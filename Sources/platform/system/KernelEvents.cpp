/*
 * Listens on a netlink socket for the kernel's device broadcasts and turns them into a Qt signal.
 * The constructor opens and binds the socket, then a notifier calls `read` whenever messages wait.
 * `read` empties the queue, tests messages with `concerns` and emits at most one `changed` per
 * wake-up.
 */
#include "platform/system/KernelEvents.h"

#include <QSocketNotifier>

#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

KernelEvents::KernelEvents(QByteArray subsystem, QObject* parent) : QObject(parent), m_subsystem(std::move(subsystem)) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    // Failure here or in bind leaves `m_socket` at -1, so the object exists but stays silent and
    // `listening` is false.
    if (fd < 0) return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 1; // the kernel's own broadcast
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    m_socket = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KernelEvents::read);
}

KernelEvents::~KernelEvents() {
    if (m_socket >= 0) ::close(m_socket);
}

bool KernelEvents::concerns(QByteArrayView message, QByteArrayView subsystem) {
    for (qsizetype at = 0; at < message.size();) {
        const char* field = message.data() + at;
        // The scan is bounded by the message's end because the last field may lack its NUL.
        const qsizetype length = qsizetype(strnlen(field, size_t(message.size() - at)));
        const QByteArrayView f(field, length);
        // "SUBSYSTEM=" is 10 characters long. The rest must match whole, so "power" does not match
        // "power_supply".
        if (f.startsWith("SUBSYSTEM=") && f.sliced(10) == subsystem) return true;
        at += length + 1;
    }
    return false;
}

void KernelEvents::read() {
    bool ours = false;
    char buffer[8192];
    for (;;) {
        // recvmsg overwrites the address, its length and the flags, so they are set up afresh for
        // each message.
        sockaddr_nl from{};
        iovec io{buffer, sizeof buffer};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        const ssize_t n = ::recvmsg(m_socket, &message, 0);
        // The socket is non-blocking: an empty queue gives -1 and ends the loop.
        if (n <= 0) break;
        // Only the kernel speaks on this group with port 0; anything else is some process's.
        if (from.nl_pid != 0 || (message.msg_flags & MSG_TRUNC)) continue;
        ours = ours || concerns(QByteArrayView(buffer, n), m_subsystem);
    }
    if (ours) emit changed();
}
