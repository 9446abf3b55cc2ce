/*
 * Finds the preferred backlight device in sysfs, reads its level as a fraction and sets it through
 * logind. level and set both call device afresh, so no choice of device is remembered between
 * calls. Reads run on the caller's thread; writes run on a pool shared by the set calls and report
 * through a future.
 */
#include "platform/system/Backlight.h"

#include "platform/base/SerialQueue.h"
#include "platform/system/SysFiles.h"

#include <QDBusMessage>
#include <QDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace Backlight {

namespace {

// Lower is better; −1 marks a type that device skips.
int rank(const QByteArray& type) {
    if (type == "firmware") return 0;
    if (type == "platform") return 1;
    if (type == "raw") return 2;
    return -1;
}

QThreadPool* writer() {
    static QThreadPool* queue = newSerialQueue();
    return queue;
}

} // namespace

std::optional<Device> device(const QString& sysRoot) {
    const QDir dir(sysRoot + QStringLiteral("/class/backlight"));
    std::optional<Device> best;
    // One past the worst valid rank, so the first usable device is accepted whatever its type.
    int bestRank = 3;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = dir.filePath(name);
        const int r = rank(SysFiles::read(folder + QStringLiteral("/type"), 64).trimmed());
        // Equal ranks are skipped too, so among devices of one type the first by name stays.
        if (r < 0 || r >= bestRank) continue;
        const auto maximum = SysFiles::number(folder + QStringLiteral("/max_brightness"));
        if (!maximum || *maximum < 1) continue;
        best = Device{name, folder, int(*maximum)};
        bestRank = r;
    }
    return best;
}

std::optional<double> level(const QString& sysRoot) {
    const auto d = device(sysRoot);
    if (!d) return std::nullopt;
    const auto actual = SysFiles::number(d->folder + QStringLiteral("/actual_brightness"));
    if (!actual) return std::nullopt;
    // An actual brightness of 300 with a maximum of 1200 gives 0.25.
    return std::clamp(*actual / d->maximum, 0.0, 1.0);
}

quint32 rawValue(double level, int maximum) {
    // NaN and infinities become 0 before rounding, since lround has no defined result for them. A
    // level of 0.5 with maximum 255 is 127.5, which rounds to 128.
    const double held = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
    return quint32(std::lround(held * std::max(maximum, 0)));
}

QFuture<bool> set(double level, const QDBusConnection& bus, const QString& sysRoot) {
    return QtConcurrent::run(writer(), [level, bus, sysRoot] {
        const auto d = device(sysRoot);
        if (!d) return false;
        // "auto" is the caller's own session.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
            QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
        // The brightness must go out as an unsigned 32-bit integer to fit the method's signature,
        // which is why rawValue returns quint32.
        call.setArguments({QStringLiteral("backlight"), d->name, rawValue(level, d->maximum)});
        // Blocks the pool's thread for up to five seconds; an error reply or a timeout makes the
        // future false.
        return QDBusConnection(bus).call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    });
}

QFuture<bool> set(double level, const QString& sysRoot) { return set(level, QDBusConnection::systemBus(), sysRoot); }

} // namespace Backlight
