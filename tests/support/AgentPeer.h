#pragma once

// The coding agent's end of one hook connection, for tests of the agent bridge's dispatcher: the
// event is handed over as the socket's pool hands it on, and the test reads what comes back.
#include "agents/AgentHook.h"
#include "platform/net/UnixConnection.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

class Agent {
public:
    explicit Agent(int fd) : m_fd(fd) {}
    ~Agent() { closeNow(); }
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;
    void closeNow() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    void send(const QByteArray& bytes) { (void)::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // What has come back so far, and whether the bridge has closed the connection.
    struct Seen {
        QByteArray bytes;
        bool closed = false;
    };
    Seen seen() {
        Seen s;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                s.bytes.append(buffer, n);
                continue;
            }
            s.closed = n == 0;
            return s;
        }
    }

    // Delivers the event to the bridge over a fresh socket pair; returns the agent's end.
    static std::unique_ptr<Agent> deliver(AgentHook& to, const QByteArray& body,
                                          std::optional<RunningApps::App> owner = std::nullopt) {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        AgentHook::Arrival arrival;
        arrival.body = body;
        arrival.owner = std::move(owner);
        arrival.connection = std::make_unique<UnixConnection>(fds[0]);
        to.received(std::move(arrival));
        return std::make_unique<Agent>(fds[1]);
    }

    // Bytes that wait unread on a descriptor.
    static int waiting(int fd) {
        int n = 0;
        ::ioctl(fd, FIONREAD, &n);
        return n;
    }

private:
    int m_fd;
};
