#pragma once

#include "platform/system/NetCounters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class SMC;

// The reads behind one statistics sample: /proc/stat, /proc/meminfo, /proc/net/dev, the sensor
// keys of the hwmon and thermal folders (SMC), the drm folder of sysfs and the mounted file
// systems. It keeps the previous processor and network counters between samples, so one sampler
// serves one thread at a time.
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
        bool drivesRead = false; // false: volumes and gpu were not read
    };

    SystemSampler();
    explicit SystemSampler(Roots roots);
    // Blocking. Without `drivesAndGPU` the mounted file systems and the graphics card's load are
    // left out (the slowest reads: every mount is asked for its space and label).
    Sample take(bool drivesAndGPU = true);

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

    // Sensors: mean CPU and GPU temperatures and the fans' speeds (°C, rpm), in fan order.
    struct Sensors {
        std::optional<double> cpuTemp, gpuTemp;
        QList<double> fans;
    };
    static Sensors readSensors(const SMC& smc);
    // The processor's temperature keys ("Tp", "Te") and the graphics card's ("Tg"), in key order.
    static QStringList cpuKeys(const QStringList& keys);
    static QStringList gpuKeys(const QStringList& keys);
    // Fans beyond this many are not read.
    static constexpr int kMaxFans = 64;
    // The sensor keys of this sampler's sysfs folder.
    const SMC& sensors() const { return *m_sensors; }
    static std::optional<double> readGPUBusy(const QString& sysRoot);
    // The root file system and the drives mounted under /media and /run/media.
    static QList<Drive> readVolumes(const QString& procRoot, const QString& sysRoot);

private:
    Roots m_roots;
    std::shared_ptr<const SMC> m_sensors;
    std::optional<CpuTicks> m_prevCpu;
    std::optional<NetCounters::Counters> m_prevNet;
    QElapsedTimer m_netClock;
};
