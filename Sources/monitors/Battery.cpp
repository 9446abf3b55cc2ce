#include "monitors/Battery.h"

#include "platform/Defaults.h"
#include "platform/SerialQueue.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// Reads of the supply folder, one after another.
QThreadPool& queue() {
    static QThreadPool* pool = newSerialQueue();
    return *pool;
}

} // namespace

Battery& Battery::shared() {
    static Battery* instance = new Battery;
    return *instance;
}

Battery::Battery(QString root, QObject* parent) : QObject(parent), m_root(std::move(root)) {}

namespace {
template <class T> bool assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}
} // namespace

void Battery::announce(Reading, Reading) {}

void Battery::poll() {
    // One read at a time; asking meanwhile asks for one more after it.
    if (m_polling) {
        m_pollAgain = true;
        return;
    }
    m_polling = true;
    const quint64 run = m_polls.begin();
    QtConcurrent::run(&queue(), [root = m_root] {
        return PowerSupply::read(root);
    }).then(this, [this, run](const std::optional<PowerSupply::Reading>& r) {
        m_polling = false;
        // No battery: nothing changes.
        if (m_polls.publish(run) && r) apply(*r);
        if (std::exchange(m_pollAgain, false)) poll();
    });
}

void Battery::apply(const PowerSupply::Reading& r) {
    const Reading previous{m_percent, m_plugged};
    bool moved = assign(m_available, true);
    moved |= assign(m_percent, r.percent);
    moved |= assign(m_plugged, r.plugged);
    moved |= assign(m_charging, r.charging);
    moved |= assign(m_minutesLeft, r.minutesLeft);
    moved |= assign(m_minutesToFull, r.minutesToFull);
    m_adapterWatts = r.adapterWatts;
    moved |= assign(m_draining, r.draining);
    if (moved) emit changed();
    if (!std::exchange(m_first, false) && onChange) onChange(previous, Reading{m_percent, m_plugged});
}

void Battery::readHealth() {
    const quint64 run = m_healthReads.begin();
    QtConcurrent::run(&queue(), [root = m_root] {
        return PowerSupply::read(root);
    }).then(this, [this, run](const std::optional<PowerSupply::Reading>& r) {
        if (!m_healthReads.publish(run) || !r) return;
        applyHealth(*r);
    });
}

void Battery::applyHealth(const PowerSupply::Reading& r) {
    bool moved = assign(m_available, true);
    moved |= assign(m_cycles, r.cycles);
    if (r.health) moved |= assign(m_health, r.health);
    if (r.temperature) moved |= assign(m_temperature, r.temperature);
    if (moved) emit changed();
}

// No reading to record; an empty sample would spoil the history.
void Battery::recordSample() {}

QString Battery::symbol(int percent, bool charging, bool plugged) {
    if (charging || plugged) return QStringLiteral("battery.100percent.bolt");
    const int level = percent >= 88 ? 100 : percent >= 63 ? 75 : percent >= 38 ? 50 : percent >= 13 ? 25 : 0;
    return QStringLiteral("battery.%1percent").arg(level);
}

QColor Battery::tint(int percent) {
    if (!Defaults::shared().boolValue(QStringLiteral("ui.colorCodedLevels"))) return Look::named(NamedColor::Green);
    if (percent <= 20) return Look::named(NamedColor::Red);
    if (percent <= 40) return Look::named(NamedColor::Orange);
    return Look::named(NamedColor::Green);
}

QString Battery::detail() const {
    return detail(m_plugged, m_draining, m_charging, m_percent, m_adapterWatts, m_minutesLeft);
}

QString Battery::detail(bool plugged, bool draining, bool charging, int percent, std::optional<int> adapterWatts,
                        std::optional<int> minutesLeft) {
    if (plugged) {
        if (draining) {
            const QString charger =
                adapterWatts ? QStringLiteral("the %1 W charger").arg(*adapterWatts) : QStringLiteral("the charger");
            return QStringLiteral("Draining: ") + charger + QStringLiteral(" can't keep up");
        }
        if (charging) return QStringLiteral("Charging");
        return percent < 100 ? QStringLiteral("On power adapter") : QStringLiteral("Fully charged");
    }
    if (!minutesLeft) return QStringLiteral("Calculating…");
    if (*minutesLeft < 60) return QStringLiteral("%1 min").arg(*minutesLeft);
    return QStringLiteral("%1 hr %2 min").arg(*minutesLeft / 60).arg(*minutesLeft % 60);
}
