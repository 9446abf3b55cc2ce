#pragma once

#include "platform/NetCounters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <optional>

// The reads behind one statistics sample: /proc/stat, /proc/meminfo, /proc/net/dev, the hwmon,
// thermal and drm folders of sysfs and the mounted file systems. It keeps the previous processor
// and network counters between samples, so one sampler serves one thread at a time.
class SystemSampler {
public:
    struct Roots {
        QString proc = QStringLiteral("/proc");
        QString sys = QStringLiteral("/sys");
    };
    // A mounted file system with its space in bytes.
    struct Drive {
        QString path;
        QString name;
        double free = 0;
        double total = 0;
        bool isInternal = false;
        bool operator==(const Drive&) const = default;
    };
    struct Sample {
        std::optional<double> cpu;
        std::optional<double> memory, memoryUsed;
        std::optional<double> gpu;
        std::optional<double> disk;
        std::optional<double> cpuTemp, gpuTemp;
        QList<double> fans;
        std::optional<double> netDown, netUp;
        QList<Drive> volumes;
    };

    SystemSampler();
    explicit SystemSampler(Roots roots);
    // Blocking.
    Sample take();

    struct CpuTicks {
        quint64 busy = 0;
        quint64 total = 0;
    };
    // The first line of /proc/stat, summed over all processors; none when a field is no counter
    // or the counters' sum would wrap.
    static std::optional<CpuTicks> parseCpu(const QByteArray& stat);
    // Busy share between two readings; none when no time passed.
    static std::optional<double> cpuShare(const CpuTicks& before, const CpuTicks& after);
    // Used (total − available) and total bytes; none unless both are whole KiB counts with
    // available no more than total.
    struct Memory {
        double used = 0;
        double total = 0;
    };
    static std::optional<Memory> parseMemory(const QByteArray& meminfo);
    // Bytes per second; counters that went backwards (a card reset) count from zero.
    static double rate(quint64 before, quint64 after, double seconds);

    // Sensors: mean CPU and GPU temperatures and the fans, from the hwmon folders (°C, rpm).
    struct Sensors {
        std::optional<double> cpuTemp, gpuTemp;
        QList<double> fans;
    };
    static Sensors readSensors(const QString& sysRoot);
    // The mean of the readings between 10 and 125 °C; none without any.
    static std::optional<double> plausibleMean(const QList<double>& celsius);
    static std::optional<double> readGPUBusy(const QString& sysRoot);
    // The root file system and the drives mounted under /media and /run/media.
    static QList<Drive> readVolumes(const QString& procRoot, const QString& sysRoot);

private:
    Roots m_roots;
    std::optional<CpuTicks> m_prevCpu;
    std::optional<NetCounters::Counters> m_prevNet;
    QElapsedTimer m_netClock;
};
