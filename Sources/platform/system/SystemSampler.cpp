/*
 * Builds one statistics sample from proc and sysfs text, file system calls and the SMC sensors.
 * take() calls the static parsers and readers, then compares the processor ticks and network
 * counters with those it stored on an earlier call. The first sample therefore has no processor
 * share and no network speeds. A source that cannot be read leaves its own fields empty while the
 * others are still filled.
 */
#include "platform/system/SystemSampler.h"

#include "platform/system/KernelNumber.h"
#include "platform/system/SMC.h"
#include "platform/system/SysFiles.h"
#include "platform/system/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sys/statvfs.h>

namespace {

struct Space {
    double free = 0;
    double total = 0;
};

std::optional<Space> space(const QString& path) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(path).constData(), &s) != 0) return std::nullopt;
    // Block counts are in units of f_frsize; f_bsize stands in where the file system leaves that
    // at zero.
    const double unit = double(s.f_frsize ? s.f_frsize : s.f_bsize);
    // f_bavail leaves out the blocks reserved for root, so free space is what ordinary users can
    // still write.
    return Space{double(s.f_bavail) * unit, double(s.f_blocks) * unit};
}

// A drive on a USB, memory-card or virtual (loop image) path is removable; one on the machine's
// own buses is internal.
bool internalDevice(const QString& sysRoot, const QString& device) {
    // Sources such as tmpfs or a network share have no device node and count as not internal.
    if (!device.startsWith(QLatin1String("/dev/"))) return false;
    // The entry in class/block is a link into the device tree, and only its resolved path names
    // the buses the device hangs on.
    const QString real =
        QFileInfo(sysRoot + QStringLiteral("/class/block/") + device.section('/', -1)).canonicalFilePath();
    if (real.isEmpty()) return false;
    return !real.contains(QLatin1String("/usb")) && !real.contains(QLatin1String("/mmc")) &&
           !real.contains(QLatin1String("/virtual/"));
}

} // namespace

SystemSampler::SystemSampler() : SystemSampler(Roots{}) {}

// The sensors take their folder from m_roots, which is declared first and so already holds the
// moved value; the parameter is empty by then.
SystemSampler::SystemSampler(Roots roots) : m_roots(std::move(roots)), m_sensors(std::make_shared<SMC>(m_roots.sys)) {}

std::optional<SystemSampler::CpuTicks> SystemSampler::parseCpu(const QByteArray& stat) {
    const QByteArray line = stat.left(stat.indexOf('\n'));
    const QList<QByteArray> f = line.simplified().split(' ');
    // At least user, nice, system and idle must be there. The exact match refuses the lines of
    // single processors, such as cpu0.
    if (f.size() < 5 || f[0] != "cpu") return std::nullopt;
    // user nice system idle iowait irq softirq steal (guest time is already inside user and nice)
    CpuTicks t;
    // Stopping after steal keeps guest time from being counted twice. "cpu 100 0 50 800 50 0 0 0"
    // gives a total of 1000 and 150 busy.
    for (qsizetype i = 1; i < std::min<qsizetype>(f.size(), 9); ++i) {
        const auto v = kernelNumber<quint64>(f[i]);
        if (!v) return std::nullopt;
        // Counters whose sum wraps were never written by a kernel; the busy share is part of it.
        if (*v > std::numeric_limits<quint64>::max() - t.total) return std::nullopt;
        t.total += *v;
        if (i != 4 && i != 5) t.busy += *v; // idle and iowait are not busy
    }
    return t;
}

std::optional<double> SystemSampler::cpuShare(const CpuTicks& before, const CpuTicks& after) {
    // The counters are unsigned, so a step backwards must be caught before the subtraction. From
    // 150 busy of 1000 to 200 of 1200 the share is 50 / 200 = 0.25.
    if (after.total <= before.total || after.busy < before.busy) return std::nullopt;
    const double total = double(after.total - before.total);
    // If idle or iowait falls between the readings, busy can grow by more than the total, hence
    // the clamp.
    return std::clamp(double(after.busy - before.busy) / total, 0.0, 1.0);
}

std::optional<SystemSampler::Memory> SystemSampler::parseMemory(const QByteArray& meminfo) {
    std::optional<quint64> total, available;
    for (const QByteArray& line : meminfo.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // "MemTotal:       16000000 kB": a whole count of KiB, nothing else.
        if (f.size() != 3 || f[2] != "kB") continue;
        if (f[0] == "MemTotal:")
            total = kernelNumber<quint64>(f[1]);
        else if (f[0] == "MemAvailable:")
            available = kernelNumber<quint64>(f[1]);
    }
    // The kernel never reports more memory available than there is.
    if (!total || !available || *total == 0 || *available > *total) return std::nullopt;
    // With 16000000 kB in total and 12000000 kB available, 4000000 KiB are used, or 4096000000
    // bytes.
    return Memory{double(*total - *available) * 1024, double(*total) * 1024};
}

double SystemSampler::rate(quint64 before, quint64 after, double seconds) {
    if (seconds <= 0) return 0;
    // From 1000 to 300 in two seconds counts as 300 new bytes, so 150 per second, where a plain
    // unsigned difference would be enormous.
    const quint64 bytes = after >= before ? after - before : after;
    return double(bytes) / seconds;
}

QStringList SystemSampler::cpuKeys(const QStringList& keys) {
    QStringList out;
    for (const QString& k : keys)
        if (k.startsWith(QLatin1String("Tp")) || k.startsWith(QLatin1String("Te"))) out << k;
    return out;
}

QStringList SystemSampler::gpuKeys(const QStringList& keys) {
    QStringList out;
    for (const QString& k : keys)
        if (k.startsWith(QLatin1String("Tg"))) out << k;
    return out;
}

SystemSampler::Sensors SystemSampler::readSensors(const SMC& smc) {
    Sensors out;
    const QStringList keys = smc.keys();
    out.cpuTemp = smc.average(cpuKeys(keys));
    out.gpuTemp = smc.average(gpuKeys(keys));
    // A count below one, or none, is no fans.
    const auto count = smc.read(QStringLiteral("FNum"));
    // The limit is applied while the count is still a double, so a huge reading cannot overflow
    // the conversion.
    const qsizetype fans = count && *count >= 1 ? qsizetype(std::min(*count, double(kMaxFans))) : 0;
    // A fan that does not answer is left out, so a place in the list need not equal the fan's
    // number.
    for (qsizetype i = 0; i < fans; ++i)
        if (const auto rpm = smc.read(QStringLiteral("F%1Ac").arg(i))) out.fans << *rpm;
    return out;
}

std::optional<double> SystemSampler::readGPUBusy(const QString& sysRoot) {
    const QDir drm(sysRoot + QStringLiteral("/class/drm"));
    static const QRegularExpression card(QStringLiteral("^card\\d+$"));
    for (const QString& name : SysFiles::numbered(drm, QStringLiteral("card"))) {
        if (!card.match(name).hasMatch()) continue; // connectors are card0-HDMI-A-1 and so on
        // The first card with a readable load answers for the machine; cards without this file are
        // passed over.
        if (const auto percent = SysFiles::number(drm.filePath(name) + QStringLiteral("/device/gpu_busy_percent")))
            return std::clamp(*percent / 100, 0.0, 1.0);
    }
    return std::nullopt;
}

QList<SystemSampler::Drive> SystemSampler::readVolumes(const QString& procRoot, const QString& sysRoot) {
    QList<Drive> out;
    const auto add = [&](const QString& mountPoint, const QString& name, bool internal) {
        const auto s = space(mountPoint);
        // Mounts that cannot be queried or have no size, as pseudo file systems do, are not
        // listed.
        if (!s || s->total <= 0) return;
        out << Drive{mountPoint, name, s->free, s->total, internal};
    };
    const QString rootLabel = QStorageInfo::root().name();
    // The root is added by hand because Volumes::parse() keeps only mounts under /media and
    // /run/media.
    add(QStringLiteral("/"), rootLabel.isEmpty() ? QStringLiteral("/") : rootLabel, true);
    for (const Volume& v : Volumes::parse(SysFiles::read(procRoot + QStringLiteral("/self/mountinfo")))) {
        const QString label = QStorageInfo(v.mountPoint).name();
        add(v.mountPoint, label.isEmpty() ? v.name() : label, internalDevice(sysRoot, v.device));
    }
    return out;
}

SystemSampler::Sample SystemSampler::take(bool drivesAndGPU) {
    Sample s;
    const Sensors sensors = readSensors(*m_sensors);
    s.cpuTemp = sensors.cpuTemp;
    s.gpuTemp = sensors.gpuTemp;
    s.fans = sensors.fans;

    if (const auto counters = NetCounters::read(m_roots.proc, m_roots.sys)) {
        const double seconds = m_netClock.isValid() ? double(m_netClock.nsecsElapsed()) / 1e9 : 0;
        // Very short intervals would give jumpy speeds, so they yield none.
        if (m_prevNet && seconds > 0.2) {
            s.netDown = rate(m_prevNet->down, counters->down, seconds);
            s.netUp = rate(m_prevNet->up, counters->up, seconds);
        }
        // After too short an interval the old baseline and clock stay. With calls 0.15 s apart the
        // second has no speed and the third measures 0.3 s from the first.
        if (!m_prevNet || seconds > 0.2) {
            m_prevNet = counters;
            m_netClock.start();
        }
    }

    if (const auto ticks = parseCpu(SysFiles::read(m_roots.proc + QStringLiteral("/stat"), 4096))) {
        if (m_prevCpu) s.cpu = cpuShare(*m_prevCpu, *ticks);
        // Replaced even when no share came out, so counters that went backwards cost one sample
        // only.
        m_prevCpu = ticks;
    }

    if (const auto mem = parseMemory(SysFiles::read(m_roots.proc + QStringLiteral("/meminfo"), 16384))) {
        // parseMemory() refuses a total of zero, so the division is defined.
        s.memory = mem->used / mem->total;
        s.memoryUsed = mem->used;
    }

    if (drivesAndGPU) {
        s.volumes = readVolumes(m_roots.proc, m_roots.sys);
        s.gpu = readGPUBusy(m_roots.sys);
        s.drivesRead = true;
    }
    // Read on every call, whatever drivesAndGPU says. Blocks reserved for root count as used here.
    if (const auto root = space(QStringLiteral("/")); root && root->total >= 1) s.disk = 1 - root->free / root->total;
    return s;
}
