#include "clipboard/ClipboardClear.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/ScreenLock.h"
#include "platform/x11/Pasteboard.h"

#include <optional>

namespace ClipboardClear {

namespace {

struct Seen {
    qint64 count = 0;
    QDateTime changedAt;
};
std::optional<Seen> g_seen;

// Both values begin at their first use.
Seen& seen() {
    if (!g_seen) g_seen = Seen{Pasteboard::changeCount(), now()};
    return *g_seen;
}

QString mode() { return Defaults::shared().stringOr("clipboard.autoClear", QString()); }

} // namespace

void start() { follow(ScreenLock::shared()); }

void follow(ScreenLock& lock) {
    QObject::connect(&lock, &ScreenLock::locked, &lock, [] {
        if (mode() == QLatin1String("On Lock")) clear();
    });
}

void tick() {
    Seen& s = seen();
    const qint64 count = Pasteboard::changeCount();
    if (count != s.count) {
        s.count = count;
        s.changedAt = now();
    }
    if (mode() != QLatin1String("After Idle Time")) return;
    if (Pasteboard::isEmpty()) return;
    const double minutes = Defaults::shared().doubleValue("clipboard.clearAfter");
    const double limit = minutes >= 1 ? minutes * 60 : 60;
    if (s.changedAt.msecsTo(now()) >= qint64(limit * 1000)) clear();
}

void clear() {
    Seen& s = seen();
    s.count = Pasteboard::clear();
    s.changedAt = now();
}

void reset() { g_seen.reset(); }

} // namespace ClipboardClear
