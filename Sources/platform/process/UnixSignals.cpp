/*
 * Turns termination signals into a normal end of the event loop. The handler writes one byte to a
 * socket pair, and a notifier on the other end drains it and calls quit(), which could not run
 * inside a handler.
 */
#include "platform/process/UnixSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here.
    [[maybe_unused]] auto n = ::write(g_pipe[1], &byte, 1);
}
} // namespace

void UnixSignals::quitOnTermination() {
    if (g_pipe[0] >= 0) return;
    // Non-blocking on both ends: a full buffer cannot stall the handler, and the draining loop
    // ends once nothing is left to read.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buf[16];
        while (::read(g_pipe[0], buf, sizeof buf) > 0) {}
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}
