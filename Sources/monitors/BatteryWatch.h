#pragma once

#include "core/SummaryCard.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Battery;
class BatteryDevices;
class Defaults;
class NotchModel;

// The once-a-minute battery checks. While a system battery runs the machine it finds programs that
// keep the processor busy for three checks in a row and names the one draining the battery on a
// summary island; it warns when a Bluetooth accessory's battery runs low; it refreshes the battery
// status item.
namespace BatteryWatch {

// What the checks read and where they report.
struct Sources {
    Battery& battery;
    BatteryDevices& devices;
    NotchModel& island;
    Defaults& defaults;
    // Blocking, on a worker: "percent path" lines, busiest first, for the time since the last call.
    std::function<QString()> processes;
    // Shows a drain card and arms its dismissal.
    std::function<void(const SummaryCard&)> present;
    // Redraws the battery status item.
    std::function<void()> updateMenu;
};

class Watch : public QObject {
    Q_OBJECT
public:
    explicit Watch(Sources sources, QObject* parent = nullptr);

    // The minute check; main thread.
    void minute();
    // Starts the busy-program check on a worker; returns at once.
    void drain();
    // True, and records now under the key, when the last warning under it is more than that many
    // seconds ago or there is none.
    bool once(const QString& key, double seconds);

    // Consecutive busy checks per application key.
    const QHash<QString, int>& hot() const { return m_hot; }

signals:
    // A busy-program check has been applied (tests wait for it).
    void drained();

private:
    void apply(const QHash<QString, double>& busy);

    Sources m_sources;
    QHash<QString, int> m_hot;
    QHash<QString, QDateTime> m_warned;
};

// The watch on the shared models; the presenter and menu hook come from setHooks.
Watch& shared();
void setHooks(std::function<void(const SummaryCard&)> present, std::function<void()> updateMenu);
void minute();

// The process list's text ("percent path" per line, busiest first) as summed percent per
// application key: the first 15 lines, 5 % or more each, the system's own programs skipped.
QHash<QString, double> busyApps(const QString& text);
// A program path cut after its first ".app" folder, so a bundle's helpers count under it.
QString key(const QString& path);
// An application key's plain name: the bundle's name without ".app", else the last component.
QString baseName(const QString& key);
// The name shown: a bundle's plain name; else the desktop entry's name for the program, else the
// last component. Reads the desktop entries (cached after the first call).
QString name(const QString& key);
// The drain summary for an application key, its summed percent and its busy minutes.
SummaryCard card(const QString& path, double cpu, int minutes, const Battery& battery);
SummaryCard card(const QString& path, double cpu, int minutes);

// The per-minute processor sampler over /proc: each call measures since the previous one (the first
// measures nothing and gives no lines).
class ProcessSampler {
public:
    explicit ProcessSampler(QString procRoot = QStringLiteral("/proc"));
    ~ProcessSampler();
    QString lines();
    // With the time passed given (tests).
    QString lines(double seconds);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace BatteryWatch
