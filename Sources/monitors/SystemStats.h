#pragma once

#include "platform/base/LoadGeneration.h"
#include "platform/system/Processes.h"
#include "platform/system/SystemSampler.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// Processor, memory, graphics and disk use, temperatures and fans, network rates, mounted volumes
// and the busiest processes. Every read of /proc and sysfs runs on a worker; results are published
// on the main thread, and a slower, older run never overwrites a newer one.
class SystemStats : public QObject {
    Q_OBJECT
public:
    struct Proc {
        qint32 id = 0;
        QString name;
        double cpu = 0;        // processor percent of one core (may exceed 100)
        double memMB = 0;      // resident MiB
        quint64 startTime = 0; // with the id, the process's identity
        bool operator==(const Proc&) const = default;
    };
    using Volume = SystemSampler::Drive;

    static SystemStats& shared();
    explicit SystemStats(QObject* parent = nullptr);
    // A model on other /proc and /sys folders (tests).
    SystemStats(QString procRoot, QString sysRoot, QObject* parent = nullptr);
    ~SystemStats() override;

    // Published; `changed` follows any real change.
    double cpu() const { return m_cpu; }
    double memory() const { return m_memory; }
    double memoryUsed() const { return m_memoryUsed; }
    double gpu() const { return m_gpu; }
    // Whether the graphics card reports its use at all; without it `gpu` means nothing.
    bool hasGPU() const { return m_hasGPU; }
    double disk() const { return m_disk; }
    std::optional<double> cpuTemp() const { return m_cpuTemp; }
    std::optional<double> gpuTemp() const { return m_gpuTemp; }
    QList<double> fans() const { return m_fans; }
    double netDown() const { return m_netDown; }
    double netUp() const { return m_netUp; }
    QList<Volume> volumes() const { return m_volumes; }
    QList<Proc> processes() const { return m_processes; }

    // One sample of everything but the processes, taken on a worker; returns at once. `sampled`
    // follows once it is published. Without `drivesAndGPU` the drives and the graphics load keep
    // their last values.
    void poll(bool drivesAndGPU = true);
    // The temperature and fan sensors the samples read.
    const SMC& sensors() const { return m_sampler->sensors(); }
    // Lists the busiest processes on a worker and publishes the first eight; returns at once.
    void loadProcesses();

    // The interval over which processor use of each process is measured.
    static int processIntervalMs();
    static void setProcessIntervalMs(int ms);

    // "stats.rankBy" is "Energy". Linux keeps no energy figure per process: that ranking uses an
    // estimate from processor time and wake-ups, which the views say beside it.
    static bool byEnergy();
    static QString energyNote();
    // The estimate, in percent of one core: processor use plus the cost of waking up.
    static double energyImpact(double cpuPercent, double wakeupsPerSecond);
    // The busiest first (stable), at most eight.
    static QList<Proc> ranked(QList<Proc> processes);
    // The eight busiest of a listing, by processor use or by the energy estimate.
    static QList<Proc> ranked(const QList<Processes::Process>& processes, bool energy);
    // "%.1f" by energy, else the rounded percent and "%".
    static QString valueText(const Proc& p);
    // "—" without a reading; whole °C, or °F with "stats.fahrenheit".
    static QString temp(std::optional<double> celsius);
    // The energy impact per process id in the output of a two-sample "top" listing sorted by power:
    // only the last sample counts (the first one's figures mean nothing), a later row for the same
    // process wins, and rows that are not an id and a number are skipped.
    static QMap<qint32, double> parseTop(const QString& text);

signals:
    void changed();
    // A poll's sample has been published (whether or not anything changed).
    void sampled();

private:
    template <class Sample> void apply(const Sample& s);

    QString m_procRoot;
    std::shared_ptr<SystemSampler> m_sampler;
    LoadGeneration m_polls, m_loads;
    bool m_polling = false, m_pollAgain = false, m_againDrives = false;
    double m_cpu = 0, m_memory = 0, m_memoryUsed = 0, m_gpu = 0, m_disk = 0, m_netDown = 0, m_netUp = 0;
    bool m_hasGPU = false;
    std::optional<double> m_cpuTemp, m_gpuTemp;
    QList<double> m_fans;
    QList<Volume> m_volumes;
    QList<Proc> m_processes;
};
