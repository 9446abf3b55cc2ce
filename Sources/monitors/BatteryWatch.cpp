/*
 * Turns a periodic process sample and the accessory levels into warnings, each limited in how
 * often it repeats. minute decides which checks run; drain samples and filters on a worker, then
 * hands the result back to the Watch's own thread, where apply counts streaks and presents cards.
 * The streaks in m_hot and the warning times in m_warned are touched on that thread alone and need
 * no lock, while the sampler guards its own state with a mutex. Cards and menu redraws from the
 * shared watch go through hooks, and nothing is shown for a hook that is not set.
 */
#include "monitors/BatteryWatch.h"

#include "core/Motion.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "monitors/Battery.h"
#include "monitors/BatteryDevices.h"
#include "platform/apps/RunningApps.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/system/Processes.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QMutex>
#include <QSet>
#include <QtConcurrent>

#include <cmath>

namespace BatteryWatch {

namespace {
// The floor applies to one process line, the busy limit to an application's sum. The two intervals
// are in seconds: half an hour between drain cards for one program, six hours between warnings for
// one accessory.
constexpr int kMaxLines = 15;
constexpr double kFloor = 5;
constexpr double kBusy = 60;
constexpr int kBusyChecks = 3;
constexpr double kDrainEvery = 1800;
constexpr double kDeviceEvery = 21600;
constexpr int kLowAccessory = 20;

// The system's own busy programs: the window servers, this program, kernel workers.
bool skipped(const QString& name) {
    static const QSet<QString> names{"kernel_task", "WindowServer", "Lumbra",  "mds_stores",
                                     "backupd",     "Xorg",         "Xwayland"};
    return names.contains(name) || name.startsWith(QLatin1String("kworker"));
}

struct Hooks {
    std::function<void(const SummaryCard&)> present;
    std::function<void()> updateMenu;
};
Hooks& hooks() {
    static Hooks h;
    return h;
}

// An absolute path is loaded as a file, another name is looked up in the icon theme. An empty or
// unknown name falls back to the generic program icon, and without that the result is a null
// image, which card leaves out.
QImage iconImage(const QString& iconName) {
    QIcon icon;
    if (!iconName.isEmpty()) icon = iconName.startsWith('/') ? QIcon(iconName) : QIcon::fromTheme(iconName);
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (icon.isNull()) return {};
    return icon.pixmap(QSize(100, 100)).toImage();
}

// The lookup works on windows, so a stand-alone program is posed as a window whose instance is its
// file name.
RunningApps::Naming naming(const QString& key) {
    RunningApps::Window w;
    w.instance = baseName(key);
    return RunningApps::name(w, w.instance);
}
} // namespace

// Keeps the ".app" itself: "/opt/A.app/Contents/B.app/b" becomes "/opt/A.app", so nested bundles
// count under the outer one. A path without ".app/" is its own key.
QString key(const QString& path) {
    const qsizetype at = path.indexOf(QLatin1String(".app/"));
    if (at < 0) return path;
    return path.left(at + 4);
}

QString baseName(const QString& key) {
    QString last = key.section('/', -1);
    if (key.endsWith(QLatin1String(".app"))) last.remove(QLatin1String(".app"));
    return last;
}

QString name(const QString& key) {
    if (key.endsWith(QLatin1String(".app"))) return baseName(key);
    const RunningApps::Naming n = naming(key);
    return n.name.isEmpty() ? baseName(key) : n.name;
}

// Lines are cut to the first 15 before any filtering, so skipped programs use up places too. The
// floor is tested before summing: helpers of one bundle at 40, 25 and 4 give 65, not 69.
QHash<QString, double> busyApps(const QString& text) {
    QHash<QString, double> sums;
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(0, kMaxLines)) {
        const QString trimmed = line.trimmed();
        // Splitting at the first space leaves spaces inside the path intact.
        const qsizetype space = trimmed.indexOf(' ');
        if (space < 0) continue;
        const QString path = trimmed.mid(space + 1).trimmed();
        if (path.isEmpty()) continue;
        bool ok = false;
        const double percent = trimmed.left(space).toDouble(&ok);
        if (!ok || !std::isfinite(percent) || percent < kFloor) continue;
        const QString k = key(path);
        // Kernel workers read "kworker/3:1" in a process list, which is no path.
        if (skipped(baseName(k)) || skipped(k)) continue;
        sums[k] += percent;
    }
    return sums;
}

SummaryCard card(const QString& path, double cpu, int minutes) { return card(path, cpu, minutes, Battery::shared()); }

SummaryCard card(const QString& path, double cpu, int minutes, const Battery& battery) {
    SummaryCard c;
    c.header = QStringLiteral("Draining your battery · ") + QString::number(battery.percent()) + '%';
    // The time left is added when the battery has an estimate: 135 minutes reads "2h 15m left".
    if (const auto left = battery.minutesLeft())
        c.header += QStringLiteral(" · ") + QString::number(*left / 60) + "h " + QString::number(*left % 60) + "m left";
    QString iconName;
    // A bundle is named from its key and keeps an empty icon name, so it gets the generic icon.
    if (path.endsWith(QLatin1String(".app"))) {
        c.value = baseName(path);
    } else {
        const RunningApps::Naming n = naming(path);
        c.value = n.name.isEmpty() ? baseName(path) : n.name;
        iconName = n.iconName;
    }
    c.label = QString::number(std::lround(cpu)) + QStringLiteral("% CPU");
    c.detail =
        QStringLiteral("Busy for ") + QString::number(minutes) + QStringLiteral(" min on battery · Click for details");
    c.tint = NamedColors::color(NamedColor::Red);
    if (const QImage image = iconImage(iconName); !image.isNull()) c.image = image;
    c.action = [] {
        NotchModel& island = NotchModel::shared();
        island.open(std::nullopt, false);
        Motion::animate([&island] { island.show(HeaderPage::Stats); });
    };
    return c;
}

Watch::Watch(Sources sources, QObject* parent) : QObject(parent), m_sources(std::move(sources)) {}

// Asking uses up the turn: a true answer records the time, a false one leaves the earlier time
// alone. Callers therefore test it last, after every other condition holds. A gap of exactly the
// given seconds still counts as too soon.
bool Watch::once(const QString& key, double seconds) {
    const QDateTime at = now();
    const auto last = m_warned.constFind(key);
    if (last != m_warned.cend() && double(last->msecsTo(at)) / 1000.0 <= seconds) return false;
    m_warned.insert(key, at);
    return true;
}

void Watch::minute() {
    const Defaults& d = m_sources.defaults;
    // Only a battery that is there and running the machine can be drained.
    if (d.boolValue(QStringLiteral("battery.drainWarnings")) && m_sources.battery.available() &&
        !m_sources.battery.plugged())
        drain();
    else
        m_hot.clear();
    if (d.boolValue(QStringLiteral("battery.accessoriesLow"))) {
        // The refresh runs on a worker; the loop reads the list published so far, and newer levels
        // count from a later check.
        m_sources.devices.refreshIfStale();
        for (const BatteryDevices::Device& device : m_sources.devices.devices()) {
            if (device.percent > kLowAccessory || !once(QStringLiteral("device.") + device.name, kDeviceEvery))
                continue;
            const QString symbol = BatteryDevices::symbol(device.kind, device.name);
            const QString text = device.name + QStringLiteral(" · ") + QString::number(device.percent) + '%';
            m_sources.island.flash(HUD::message(symbol, text, NamedColors::color(NamedColor::Orange)), 5);
        }
    }
    if (m_sources.updateMenu) m_sources.updateMenu();
}

void Watch::drain() {
    // The worker gets its own copy of the function and touches no member of the Watch.
    QtConcurrent::run([processes = m_sources.processes] {
        QHash<QString, double> busy = busyApps(processes ? processes() : QString());
        // erase already returns the next entry, so the step forward is taken only for entries that
        // stay.
        for (auto it = busy.begin(); it != busy.end();) {
            if (it.value() < kBusy) {
                it = busy.erase(it);
                continue;
            }
            // Reads the desktop entries here, so naming the card later finds them cached.
            if (!it.key().endsWith(QLatin1String(".app"))) naming(it.key());
            ++it;
        }
        // Passing this as context runs the continuation on the Watch's thread, and not at all once
        // the Watch is gone.
        return busy;
    }).then(this, [this](const QHash<QString, double>& busy) { apply(busy); });
}

void Watch::apply(const QHash<QString, double>& busy) {
    // Programs missing from this check lose their count first, so the streak is unbroken: busy,
    // busy, idle, busy ends at 1, not 3.
    for (auto it = m_hot.begin(); it != m_hot.end();) it = busy.contains(it.key()) ? std::next(it) : m_hot.erase(it);
    for (auto it = busy.cbegin(); it != busy.cend(); ++it) {
        // A new key starts from 0. The count goes on rising after a card, so a later card tells
        // the whole busy stretch.
        const int count = ++m_hot[it.key()];
        if (count < kBusyChecks || !once(QStringLiteral("drain.") + it.key(), kDrainEvery)) continue;
        if (m_sources.present) m_sources.present(card(it.key(), it.value(), count, m_sources.battery));
    }
    emit drained();
}

Watch& shared() {
    static Watch* watch = [] {
        // Copies of the function share this one sampler, because each sample is measured against
        // the previous one.
        auto sampler = std::make_shared<ProcessSampler>();
        return new Watch(Sources{Battery::shared(), BatteryDevices::shared(), NotchModel::shared(), Defaults::shared(),
                                 [sampler] { return sampler->lines(); },
                                 [](const SummaryCard& c) {
                                     // The hook is looked up at each call, so one set after the
                                     // watch was made still takes effect.
                                     if (hooks().present) hooks().present(c);
                                 },
                                 [] {
                                     if (hooks().updateMenu) hooks().updateMenu();
                                 }});
    }();
    return *watch;
}

void setHooks(std::function<void(const SummaryCard&)> present, std::function<void()> updateMenu) {
    hooks() = {std::move(present), std::move(updateMenu)};
}

void minute() { shared().minute(); }

// --- the sampler ---

struct ProcessSampler::State {
    // Set in the constructor and not changed after, so it is read without the lock.
    QString root;
    QMutex lock;
    std::optional<Processes::CpuTimes> previous;
    QElapsedTimer since;
};

ProcessSampler::ProcessSampler(QString procRoot) : m_state(std::make_unique<State>()) {
    m_state->root = std::move(procRoot);
}

ProcessSampler::~ProcessSampler() = default;

QString ProcessSampler::lines() {
    QMutexLocker locker(&m_state->lock);
    const double seconds = m_state->since.isValid() ? double(m_state->since.nsecsElapsed()) / 1e9 : 0;
    // The mutex is not recursive and the overload below locks it again, so holding it here would
    // deadlock.
    locker.unlock();
    return lines(seconds);
}

QString ProcessSampler::lines(double seconds) {
    Processes::CpuTimes times = Processes::cpuTimes(m_state->root);
    QMutexLocker locker(&m_state->lock);
    // The new sample is stored before the early return, so even a call that gives no lines leaves
    // a baseline for the next.
    const std::optional<Processes::CpuTimes> before = std::exchange(m_state->previous, std::move(times));
    m_state->since.start();
    if (!before || seconds <= 0) return {};
    QString out;
    // Writes the form busyApps reads, such as "12.5 /usr/bin/foo".
    for (const auto& [percent, path] : Processes::busiest(*before, *m_state->previous, seconds))
        out += QString::number(percent, 'f', 1) + ' ' + path + '\n';
    return out;
}

} // namespace BatteryWatch
