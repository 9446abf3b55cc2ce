#pragma once

#include <sys/inotify.h>
#include <unistd.h>

// Hands each event waiting on a non-blocking inotify descriptor to `each`, until none is left.
template <class Each> void readInotifyEvents(int fd, Each each) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            each(*event);
        }
    }
}
