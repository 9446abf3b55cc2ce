#pragma once

#include "core/BatterySample.h"
#include "platform/base/LoadGeneration.h"
#include "platform/system/PowerSupply.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <functional>
#include <optional>

class NotchModel;
class PowerEvents;
struct HUD;

// Whether a battery that drains while on the charger is due a warning: once draining has lasted
// 30 s, then at most every 15 minutes while it goes on.
struct DrainWatch {
    std::optional<QDateTime> since;
    std::optional<QDateTime> warned;

    // True when a warning is due now.
    bool update(bool draining, const QDateTime& now);
};

// The internal battery and the power source, read from /sys/class/power_supply on a worker and
// published on the main thread. Without a system battery nothing is published and `available`
// stays false. The model polls once when it is made; that first poll warns of nothing and calls
// no listener.
class Battery : public QObject {
    Q_OBJECT
public:
    // Charge level and whether external power is connected.
    struct Reading {
        int percent = 0;
        bool plugged = false;
        bool operator==(const Reading&) const = default;
    };
    using Sample = BatterySample;

    // Where announcements and warnings go: the program's own unless replaced (tests).
    struct Outlets {
        std::function<void(const QString& sound)> play;
        std::function<void(const QColor&)> glow;
        NotchModel* island = nullptr; // the shared island when unset
    };

    static Battery& shared();
    // A model on another supply folder (tests). `watchUPower` also asks UPower for its time
    // estimates, which describe the machine's own battery only.
    explicit Battery(QString root = PowerSupply::kRoot, QObject* parent = nullptr, bool watchUPower = false);

    // Published; `changed` follows any real change.
    bool available() const { return m_available; }
    int percent() const { return m_percent; }
    bool charging() const { return m_charging; }
    bool plugged() const { return m_plugged; }
    std::optional<int> minutesLeft() const { return m_minutesLeft; }
    std::optional<int> minutesToFull() const { return m_minutesToFull; }
    bool draining() const { return m_draining; }
    std::optional<int> health() const { return m_health; }
    std::optional<int> cycles() const { return m_cycles; }
    std::optional<double> temperature() const { return m_temperature; }
    // The level samples of the last 30 days, oldest first.
    const QList<Sample>& history() const { return m_history; }
    // Not published: the charger's wattage where it reports one.
    std::optional<int> adapterWatts() const { return m_adapterWatts; }
    // The identifier of the last charging pill.
    std::optional<QUuid> chargePill() const { return m_chargePill; }

    // Called after every poll but the first with the previous and the new reading.
    std::function<void(Reading previous, Reading current)> onChange;

    void setOutlets(Outlets outlets) { m_outlets = std::move(outlets); }

    // Sounds and island messages for plugging, unplugging, low and full charge.
    void announce(Reading previous, Reading current);
    // Reads the power source on a worker and publishes what changed; returns at once.
    void poll();
    // Whether the service tick still has to poll: not when UPower reports the changes, nor without
    // a battery while the kernel reports supplies coming and going.
    bool needsPolling() const;
    // Reads cycle count, health and temperature on a worker; a value the battery does not report
    // keeps what it was. Returns at once.
    void readHealth();
    // Appends the current level to the history kept under "battery.history", drops samples older
    // than 30 days and stores the list. Nothing is recorded before a battery has been read.
    void recordSample();

    // Publishes a reading as a poll would, over any read still on its way (the snapshot scenes'
    // sample battery).
    void applySources(const PowerSupply::Sources& sources);
    void applyHealth(const QVariantMap& smart);
    // Replaces the history in memory only (the snapshot scenes).
    void showHistory(QList<Sample> samples);

    QString symbol() const { return symbol(m_percent, m_charging, m_plugged); }
    QColor tint() const { return tint(m_percent); }
    QString detail() const;
    QString chargeText() const { return chargeText(m_percent, m_charging, m_minutesToFull, m_draining); }
    QString statusLine() const;

    static QString symbol(int percent, bool charging, bool plugged);
    // Green, or by level while "ui.colorCodedLevels" is on.
    static QColor tint(int percent);
    static QString detail(bool plugged, bool draining, bool charging, int percent, std::optional<int> adapterWatts,
                          std::optional<int> minutesLeft);
    // The charging pill's text.
    static QString chargeText(int percent, bool charging, std::optional<int> minutesToFull, bool draining);
    static QString statusLine(bool plugged, bool draining, int percent, const QString& detail);
    // Minutes to full charge from the battery's own report: its charging current, remaining and
    // full charge. None unless it takes more than 50 mA and is not full.
    static std::optional<int> estimateToFull(const QVariantMap& smart);
    // The warning that the charger cannot keep up; a tap shows the battery page of `island`.
    static HUD drainHUD(NotchModel& island);

    // The history's stored form: a JSON array of {"date": seconds since 2001-01-01 UTC, "percent"}.
    static QList<Sample> decodeHistory(const QVariant& stored);
    static QByteArray encodeHistory(const QList<Sample>& samples);
    static constexpr double kHistorySeconds = 2592000; // 30 days

signals:
    void changed();

private:
    void apply(const PowerSupply::Sources& s);
    NotchModel& island() const;
    void play(const QString& key, const QString& fallback);
    void glow(const QColor& color);
    void keepChargePill();

    QString m_root;
    bool m_upower = false;
    PowerEvents* m_events = nullptr;
    Outlets m_outlets;
    LoadGeneration m_polls, m_healthReads;
    bool m_polling = false, m_pollAgain = false;
    bool m_first = true;
    bool m_available = false;
    int m_percent = 100;
    bool m_charging = false;
    bool m_plugged = false;
    std::optional<int> m_minutesLeft, m_minutesToFull;
    bool m_draining = false;
    std::optional<int> m_health, m_cycles;
    std::optional<double> m_temperature;
    std::optional<int> m_adapterWatts;
    DrainWatch m_drainWatch;
    std::optional<QUuid> m_chargePill;
    QList<Sample> m_history;
};
