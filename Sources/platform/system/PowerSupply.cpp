#include "platform/system/PowerSupply.h"

#include "platform/system/KernelNumber.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace PowerSupply {

namespace {

// One supply's attribute files.
class Supply {
public:
    explicit Supply(QString path) : m_path(std::move(path)) {}

    QByteArray bytes(const char* name) const {
        QFile f(m_path + '/' + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.read(256).trimmed();
    }
    QString text(const char* name) const { return QString::fromUtf8(bytes(name)); }
    bool has(const char* name) const { return QFile::exists(m_path + '/' + QLatin1String(name)); }
    // Every attribute is a C int in the kernel; it is widened here so sums and products of two
    // never overflow.
    std::optional<qint64> number(const char* name) const {
        const auto v = kernelNumber<int>(bytes(name));
        return v ? std::optional<qint64>(*v) : std::nullopt;
    }
    // An amount of energy or charge, a percent or a count: never below zero.
    std::optional<qint64> amount(const char* name) const {
        const auto v = number(name);
        return v && *v >= 0 ? v : std::nullopt;
    }

private:
    QString m_path;
};

std::optional<int> minutes(double value) {
    if (!std::isfinite(value) || value < 1) return std::nullopt;
    return int(std::min(value, 100000.0));
}

// Minutes from a quantity and a rate in matching units per hour.
std::optional<int> minutesFrom(std::optional<qint64> amount, std::optional<qint64> perHour) {
    if (!amount || !perHour || *perHour <= 0 || *amount < 0) return std::nullopt;
    return minutes(double(*amount) / double(*perHour) * 60);
}

Reading readBattery(const Supply& b, QVariantMap& smart) {
    Reading r;
    const QString status = b.text("status");
    // Energy in µWh with power in µW, or charge in µAh with current in µA.
    const bool energy = b.has("energy_full");
    const auto now = energy ? b.amount("energy_now") : b.amount("charge_now");
    const auto full = energy ? b.amount("energy_full") : b.amount("charge_full");
    const auto design = energy ? b.amount("energy_full_design") : b.amount("charge_full_design");
    auto rate = energy ? b.number("power_now") : b.number("current_now");
    if (rate) rate = std::abs(*rate); // some drivers sign the current

    if (const auto capacity = b.amount("capacity"))
        r.percent = int(std::clamp<qint64>(*capacity, 0, 100));
    else if (now && full && *full > 0)
        r.percent = int(std::clamp<qint64>(*now * 100 / *full, 0, 100));

    r.charging = status == QLatin1String("Charging");
    const bool discharging = status == QLatin1String("Discharging");

    if (const auto seconds = b.number("time_to_empty_now"))
        r.minutesLeft = minutes(double(*seconds) / 60);
    else if (discharging)
        r.minutesLeft = minutesFrom(now, rate);
    if (const auto seconds = b.number("time_to_full_now"))
        r.minutesToFull = minutes(double(*seconds) / 60);
    else if (r.charging && now && full && r.percent < 100)
        r.minutesToFull = minutesFrom(std::max<qint64>(0, *full - *now), rate);

    // Drivers that do not count cycles write 0.
    if (const auto c = b.amount("cycle_count"); c && *c > 0) r.cycles = int(*c);
    if (full && design && *design > 0) r.health = int(std::min<qint64>(100, *full * 100 / *design));
    // Tenths of a degree; nothing is colder than absolute zero.
    if (const auto t = b.number("temp"); t && *t >= -2731) r.temperature = double(*t) / 10;

    // The battery's report in mA and mAh. Energies become charges at the battery's voltage; without
    // one they stand in for charges at one volt, which keeps every ratio taken of them right.
    auto volts = b.amount("voltage_now");
    if (!volts || *volts == 0) volts = b.amount("voltage_min_design");
    const auto charge = [&](std::optional<qint64> value) -> std::optional<qint64> {
        if (!value) return std::nullopt;
        if (!energy) return *value / 1000;
        if (volts && *volts > 0) return qint64(double(*value) / double(*volts) * 1000);
        return *value / 1000;
    };
    if (rate) {
        if (const auto mA = charge(rate)) smart.insert(QStringLiteral("Amperage"), discharging ? -*mA : *mA);
    }
    if (const auto v = charge(now)) smart.insert(QStringLiteral("RemainingCapacity"), *v);
    if (const auto v = charge(full)) {
        smart.insert(QStringLiteral("FullChargeCapacity"), *v);
        smart.insert(QStringLiteral("NominalChargeCapacity"), *v);
    }
    if (const auto v = charge(design)) smart.insert(QStringLiteral("DesignCapacity"), *v);
    if (r.cycles) smart.insert(QStringLiteral("CycleCount"), *r.cycles);
    if (const auto t = b.number("temp"); t && *t >= -2731) smart.insert(QStringLiteral("Temperature"), *t * 10);
    return r;
}

// Minutes the battery reports itself, not worked out here.
std::optional<int> reportedMinutes(const Supply& b, const char* name) {
    const auto seconds = b.number(name);
    return seconds ? minutes(double(*seconds) / 60) : std::nullopt;
}

} // namespace

std::optional<Reading> read(const QString& root) {
    const auto s = readSources(root);
    return s ? std::optional<Reading>(s->reading) : std::nullopt;
}

std::optional<Sources> readSources(const QString& root) {
    const QDir dir(root);
    std::optional<Reading> battery;
    QVariantMap smart;
    std::optional<int> toFull;
    bool anyCharger = false, chargerOnline = false;
    std::optional<int> watts;
    bool discharging = false;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const Supply s(dir.filePath(name));
        const QString type = s.text("type");
        if (type == QLatin1String("Battery")) {
            // Mice, keyboards and headsets report scope "Device"; only the system's own counts.
            if (battery || s.text("scope") == QLatin1String("Device")) continue;
            if (s.number("present") == std::optional<qint64>(0)) continue;
            battery = readBattery(s, smart);
            toFull = reportedMinutes(s, "time_to_full_now");
            discharging = s.text("status") == QLatin1String("Discharging");
            continue;
        }
        if (type.isEmpty()) continue;
        anyCharger = true;
        if (s.number("online").value_or(0) != 1) continue;
        chargerOnline = true;
        // µV × µA: what a Power Delivery charger offers at most.
        const auto volts = s.number("voltage_max"), amps = s.number("current_max");
        if (volts && amps && *volts > 0 && *amps > 0)
            watts = std::max(watts.value_or(0), int(std::lround(double(*volts) * double(*amps) / 1e12)));
    }
    if (!battery) return std::nullopt;
    // Without a charger entry, the battery's own status is all there is to go by.
    battery->plugged = anyCharger ? chargerOnline : !discharging;
    battery->draining = battery->plugged && discharging;
    if (battery->plugged) battery->adapterWatts = watts;

    Sources out{*battery, {}, smart};
    out.description.insert(QStringLiteral("Current Capacity"), battery->percent);
    out.description.insert(QStringLiteral("Power Source State"),
                           battery->plugged ? QStringLiteral("AC Power") : QStringLiteral("Battery Power"));
    out.description.insert(QStringLiteral("Is Charging"), battery->charging);
    if (battery->minutesLeft) out.description.insert(QStringLiteral("Time to Empty"), *battery->minutesLeft);
    if (toFull) out.description.insert(QStringLiteral("Time to Full Charge"), *toFull);
    if (watts) out.smart.insert(QStringLiteral("AdapterDetails"), QVariantMap{{QStringLiteral("Watts"), *watts}});
    return out;
}

} // namespace PowerSupply
