#pragma once

#include "platform/system/NetCounters.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class NetworkManager;
class UrlLoader;
class Defaults;

// Wi-Fi details, the local and public addresses, the speed test and the daily traffic totals under
// "net.days". Wi-Fi comes from NetworkManager's cache, so polling never waits on the bus.
class Net : public QObject {
    Q_OBJECT
public:
    // What the model reads; tests replace parts.
    struct Sources {
        std::function<std::optional<NetCounters::Counters>()> counters;
        std::function<std::optional<QString>()> localIP;
        // Whether localIP is read on a worker: the system's listing of interfaces can block the
        // main thread for milliseconds (the first read builds its netlink tables).
        bool localIPOnWorker = false;
        // dBm by interface
        std::function<QHash<QString, int>()> wirelessLevels;
        NetworkManager* wifi = nullptr; // none: no Wi-Fi facts
        UrlLoader* loader = nullptr;    // none: the shared one
        Defaults* defaults = nullptr;   // none: the shared store
        QString speedTestProgram = QStringLiteral("speedtest-cli");
        static Sources standard();
    };
    struct Totals {
        quint64 down = 0;
        quint64 up = 0;
        bool operator==(const Totals&) const = default;
    };
    struct Day {
        quint64 down = 0;
        quint64 up = 0;
        bool operator==(const Day&) const = default;
    };
    using Days = QMap<QString, Day>;

    static Net& shared();
    explicit Net(Sources sources, QObject* parent = nullptr);

    // Published; `changed` follows any change.
    std::optional<QString> ssid() const { return m_ssid; }
    std::optional<int> rssi() const { return m_rssi; }
    std::optional<double> rate() const { return m_rate; } // Mbit/s
    std::optional<QString> band() const { return m_band; }
    std::optional<QString> security() const { return m_security; }
    std::optional<QString> localIP() const { return m_localIP; }
    std::optional<QString> publicIP() const { return m_publicIP; }
    std::optional<QString> speed() const { return m_speed; }
    bool testing() const { return m_testing; }
    const Days& days() const { return m_days; }

    // Reads the Wi-Fi cache and the local address, and fetches the public address the first time.
    void poll();
    // Adds the traffic since the last sample to today's totals while "network.history" is on.
    void sample();
    // The bytes of the current "Today", "This Week", "This Month" or (any other text) year.
    Totals totals(const QString& period) const;
    // Runs speedtest-cli in the background; returns at once.
    void speedTest();
    // Asks the echo host for the public address; returns at once.
    void fetchPublicIP();
    // The diagnostic modes' public address; the echo host is never asked afterwards.
    void showSamplePublicIP(const QString& address);
    // Forgets every day and removes "net.days".
    void clearHistory();

    // The day text of a moment, "yyyy-MM-dd" in local time.
    static QString dayText(const QDateTime& moment);
    static QDate readDay(const QString& text);
    // The sums of the days in the same period as `today`; weeks start on the locale's first day.
    static Totals totalsOf(const Days& days, const QString& period, const QDate& today, const QLocale& locale);
    // "net.days" as stored; entries that are not two numbers are left out.
    static Days readDays(const QVariant& stored);
    static QVariantMap storedDays(const Days& days);

    static QString securityText(quint32 flags, quint32 wpaFlags, quint32 rsnFlags);
    static std::optional<QString> bandText(quint32 megahertz);
    // The echo host's answer when it is an address; else "—".
    static QString echoText(bool ok, const QByteArray& body);
    // speedtest-cli's JSON; "Failed" without a download figure.
    static QString speedText(const QByteArray& output);

signals:
    void changed();

private:
    void readWifi();
    void setLocalIP(const std::optional<QString>& local);
    Defaults& store() const;

    Sources m_sources;
    std::optional<QString> m_ssid;
    std::optional<int> m_rssi;
    std::optional<double> m_rate;
    std::optional<QString> m_band;
    std::optional<QString> m_security;
    std::optional<QString> m_localIP;
    std::optional<QString> m_publicIP;
    std::optional<QString> m_speed;
    bool m_testing = false;
    std::optional<NetCounters::Counters> m_lastCounters;
    Days m_days;
    quint64 m_fetch = 0; // the newest public-address request
    bool m_readingLocalIP = false;
    bool m_samplePublicIP = false;
};
