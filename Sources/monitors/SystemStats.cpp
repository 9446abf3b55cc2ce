/*
 * Samples the system on worker threads and publishes the results from continuations that run on
 * this object's thread. poll() keeps one sample in flight and folds further requests into one
 * more, and apply() copies what was read into the fields. loadProcesses() goes its own way, with
 * its own generation counter, through ranked(). The rest are static helpers that rank processes
 * and format figures, some of them following the user's settings.
 */
#include "monitors/SystemStats.h"

#include "platform/base/SerialQueue.h"
#include "platform/files/Defaults.h"
#include "platform/system/Processes.h"
#include "platform/system/SystemSampler.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Samples share the sampler's previous counters, so they run one after another.
QThreadPool& sampleQueue() {
    static QThreadPool* pool = newSerialQueue();
    return *pool;
}

std::atomic<int> g_processIntervalMs{500};

// Each wake-up takes a core out of its idle state and keeps it from the deeper, thriftier ones for
// a while; counted as this much busy time, so 20 wake-ups a second weigh as 1 % of a core.
constexpr double kWakeupCostMs = 0.5;

// Tells whether the field really changed, so callers can gather the results and emit `changed`
// once.
template <class T> bool assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

SystemStats& SystemStats::shared() {
    // Made on first use and never deleted, so its destructor does not run at exit.
    static SystemStats* instance = new SystemStats;
    return *instance;
}

SystemStats::SystemStats(QObject* parent) : SystemStats(QStringLiteral("/proc"), QStringLiteral("/sys"), parent) {}

// Members are initialised in the order of their declaration: m_procRoot must copy the path before
// the sampler's roots move it away, so it has to stay declared first.
SystemStats::SystemStats(QString procRoot, QString sysRoot, QObject* parent)
    : QObject(parent), m_procRoot(procRoot),
      m_sampler(std::make_shared<SystemSampler>(SystemSampler::Roots{std::move(procRoot), std::move(sysRoot)})) {}

SystemStats::~SystemStats() = default;

int SystemStats::processIntervalMs() { return g_processIntervalMs; }

void SystemStats::setProcessIntervalMs(int ms) { g_processIntervalMs = std::max(1, ms); }

void SystemStats::poll(bool drivesAndGPU) {
    // A slow sample (a drive that takes long to answer) is not queued behind: one more follows it.
    if (m_polling) {
        // However many calls arrive during a sample, they make one more, and it reads the drives
        // and graphics if any of them asked for that.
        m_pollAgain = true;
        m_againDrives |= drivesAndGPU;
        return;
    }
    m_polling = true;
    const quint64 run = m_polls.begin();
    // The worker holds the sampler by shared pointer and never touches this object, so it can
    // finish after the model is gone.
    QtConcurrent::run(&sampleQueue(), [sampler = m_sampler, drivesAndGPU] {
        return sampler->take(drivesAndGPU);
    }).then(this, [this, run](const SystemSampler::Sample& s) {
        m_polling = false;
        if (m_polls.publish(run)) {
            apply(s);
            emit sampled();
        }
        // Both flags are reset before the new poll starts, so requests made during it are gathered
        // from a clean state.
        if (std::exchange(m_pollAgain, false)) poll(std::exchange(m_againDrives, false));
    });
}

// Temperatures and fans are assigned even when empty, so a sensor that stops answering loses its
// value. The other figures keep the last one when the sample lacks them. `|=` does not
// short-circuit, so each assignment runs whatever came before.
template <class Sample> void SystemStats::apply(const Sample& s) {
    bool moved = false;
    moved |= assign(m_cpuTemp, s.cpuTemp);
    moved |= assign(m_gpuTemp, s.gpuTemp);
    moved |= assign(m_fans, s.fans);
    if (s.netDown) moved |= assign(m_netDown, *s.netDown);
    if (s.netUp) moved |= assign(m_netUp, *s.netUp);
    if (s.cpu) moved |= assign(m_cpu, *s.cpu);
    if (s.memory) moved |= assign(m_memory, *s.memory);
    if (s.memoryUsed) moved |= assign(m_memoryUsed, *s.memoryUsed);
    if (s.drivesRead) moved |= assign(m_volumes, s.volumes);
    if (s.gpu) {
        moved |= assign(m_gpu, *s.gpu);
        moved |= assign(m_hasGPU, true);
    }
    if (s.disk) moved |= assign(m_disk, *s.disk);
    if (moved) emit changed();
}

void SystemStats::loadProcesses() {
    // These loads use the global thread pool and may overlap, unlike the polls; the run number
    // lets the answer drop a load that has been overtaken.
    const quint64 run = m_loads.begin();
    const bool energy = byEnergy();
    const int interval = processIntervalMs();
    QtConcurrent::run([energy, interval, root = m_procRoot] {
        return ranked(Processes::sample(interval, root, energy), energy);
    }).then(this, [this, run](const QList<Proc>& top) {
        if (!m_loads.publish(run)) return;
        if (assign(m_processes, top)) emit changed();
    });
}

bool SystemStats::byEnergy() {
    return Defaults::shared().stringOr(QStringLiteral("stats.rankBy"), QString()) == QLatin1String("Energy");
}

// By energy, the estimate takes the place of `cpu`, so one sort serves both rankings. A process
// without a wake-up count is taken to have none.
QList<SystemStats::Proc> SystemStats::ranked(const QList<Processes::Process>& processes, bool energy) {
    QList<Proc> all;
    all.reserve(processes.size());
    for (const Processes::Process& p : processes)
        all << Proc{p.pid, p.name, energy ? energyImpact(p.cpu, p.wakeups.value_or(0)) : p.cpu, p.memMB, p.startTime};
    return ranked(std::move(all));
}

QString SystemStats::energyNote() { return QStringLiteral("Estimated from CPU time and wake-ups"); }

double SystemStats::energyImpact(double cpuPercent, double wakeupsPerSecond) {
    // Ten busy milliseconds in a second are 1 % of a core, hence the division: 12 % with 20
    // wake-ups a second gives 12 + 20 × 0.5 / 10 = 13. Negative figures, and NaN, count as 0.
    return std::max(0.0, cpuPercent) + std::max(0.0, wakeupsPerSecond) * kWakeupCostMs / 10;
}

QList<SystemStats::Proc> SystemStats::ranked(QList<Proc> processes) {
    // The listing's order first (by pid), so equal figures stay in it.
    std::stable_sort(processes.begin(), processes.end(), [](const Proc& a, const Proc& b) { return a.id < b.id; });
    std::stable_sort(processes.begin(), processes.end(), [](const Proc& a, const Proc& b) { return a.cpu > b.cpu; });
    if (processes.size() > 8) processes.resize(8);
    return processes;
}

QString SystemStats::valueText(const Proc& p) {
    if (!std::isfinite(p.cpu)) return QStringLiteral("—");
    if (byEnergy()) return QString::asprintf("%.1f", p.cpu);
    return QString::number(std::llround(p.cpu)) + '%';
}

// Converts before rounding: 21.5 °C is 70.7 °F and shows as 71, where rounding to 22 first would
// give 72.
QString SystemStats::temp(std::optional<double> celsius) {
    if (!celsius || !std::isfinite(*celsius)) return QStringLiteral("—");
    if (Defaults::shared().boolValue(QStringLiteral("stats.fahrenheit")))
        return QString::number(std::llround(*celsius * 9 / 5 + 32)) + QStringLiteral("°F");
    return QString::number(std::llround(*celsius)) + QStringLiteral("°C");
}

QMap<qint32, double> SystemStats::parseTop(const QString& text) {
    QMap<qint32, double> out;
    // Every sample starts its header on a new line: the last one begins after the last "\nPID".
    const qsizetype last = text.lastIndexOf(QLatin1String("\nPID"));
    // The + 1 steps over the newline, so the piece starts with the header line that is removed
    // below. With no such match the whole text is one sample.
    const QString sample = last < 0 ? text : text.mid(last + 1);
    QStringList lines = sample.split(u'\n', Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst(); // the column header
    for (const QString& line : lines) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 2) continue;
        bool idOk = false, valueOk = false;
        const qint32 id = fields[0].toInt(&idOk, 10);
        const double value = fields[1].toDouble(&valueOk);
        if (idOk && valueOk && std::isfinite(value)) out.insert(id, value);
    }
    return out;
}
