/*
 * Gathers network facts from replaceable sources and caches them behind a single change signal. A
 * poll copies the Wi-Fi state, reads the local address and asks for the public one if that was
 * never asked. Slow work, namely the interface listing, the web request and the speed test,
 * finishes in callbacks that store the result and then signal. Separately, sample turns running
 * byte counters into per-day sums, which are written to the settings each time and added up by
 * period on demand.
 */
#include "monitors/Net.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "platform/process/Shell.h"
#include "platform/session/NetworkManager.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtConcurrent>

#include <cmath>

namespace {

const QString kDaysKey = QStringLiteral("net.days");
const QString kEchoDefault = QStringLiteral("https://api.ipify.org");
const QString kDash = QStringLiteral("—");
// An address is a few dozen bytes; a longer answer is a page, never an address.
constexpr qint64 kEchoMaxBytes = 64;
constexpr double kEchoTimeout = 10;
constexpr int kSpeedTestTimeoutMs = 180000;

// NM80211ApFlags and NM80211ApSecurityFlags
constexpr quint32 kPrivacy = 0x1;
constexpr quint32 kPsk = 0x100;
constexpr quint32 k8021X = 0x200;
constexpr quint32 kSae = 0x400;
constexpr quint32 kSuiteB = 0x2000;

// Goes through text, so a count stored as a string and one stored as a whole number both parse. A
// negative, fractional or empty value gives nullopt.
std::optional<quint64> number(const QVariant& v) {
    bool ok = false;
    const quint64 n = v.toString().toULongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

} // namespace

Net::Sources Net::Sources::standard() {
    Sources s;
    s.counters = [] { return NetCounters::read(); };
    s.localIP = [] { return NetCounters::firstIPv4(NetCounters::hardwareInterfaces()); };
    s.localIPOnWorker = true;
    s.wirelessLevels = [] { return NetCounters::wirelessLevels(); };
    s.wifi = &NetworkManager::shared();
    return s;
}

Net& Net::shared() {
    static Net* instance = new Net(Sources::standard());
    return *instance;
}

Net::Net(Sources sources, QObject* parent) : QObject(parent), m_sources(std::move(sources)) {
    // The stored history must be in memory before the first sample, because sample writes the
    // whole map back and would otherwise replace the earlier days.
    m_days = readDays(store().object(kDaysKey));
    if (NetworkManager* wifi = m_sources.wifi) {
        connect(wifi, &NetworkManager::changed, this, &Net::readWifi);
        // Once per run goes stale after a VPN or a network switch: ask again.
        connect(wifi, &NetworkManager::primaryConnectionChanged, this, [this] {
            // Without a value nobody has asked yet, so a network switch before the first poll
            // sends no request.
            if (m_publicIP) fetchPublicIP();
        });
        wifi->start();
    }
}

Defaults& Net::store() const { return m_sources.defaults ? *m_sources.defaults : Defaults::shared(); }

// --- Wi-Fi and addresses ---

QString Net::securityText(quint32 flags, quint32 wpaFlags, quint32 rsnFlags) {
    // The order of the tests decides mixed networks. Enterprise flags in either set win, then SAE,
    // then the older key types. For example, rsnFlags 0x500 has both SAE and PSK set and gives
    // "WPA2/WPA3 Personal", while 0x400 alone gives "WPA3 Personal".
    const quint32 all = wpaFlags | rsnFlags;
    if (all & (k8021X | kSuiteB)) return QStringLiteral("Enterprise");
    if (rsnFlags & kSae)
        return (rsnFlags & kPsk) ? QStringLiteral("WPA2/WPA3 Personal") : QStringLiteral("WPA3 Personal");
    if (rsnFlags & kPsk) return QStringLiteral("WPA2 Personal");
    if (wpaFlags & kPsk) return QStringLiteral("WPA Personal");
    // With no WPA or RSN flags at all, the privacy bit is what separates WEP from an open network.
    if (all == 0) return (flags & kPrivacy) ? QStringLiteral("WEP") : QStringLiteral("Open");
    return kDash; // OWE and the rest
}

std::optional<QString> Net::bandText(quint32 mhz) {
    if (mhz >= 2400 && mhz < 2500) return QStringLiteral("2.4 GHz");
    // The upper bound is exclusive so that 5925 falls to the next band: 5180 gives "5 GHz" and
    // 5955 gives "6 GHz". Frequencies in the gaps, such as 3000, have no text.
    if (mhz >= 4900 && mhz < 5925) return QStringLiteral("5 GHz");
    if (mhz >= 5925 && mhz <= 7125) return QStringLiteral("6 GHz");
    return std::nullopt;
}

void Net::readWifi() {
    // All five start empty, so losing Wi-Fi or the access point clears the old facts instead of
    // leaving them on show.
    std::optional<QString> ssid, band, security;
    std::optional<double> rate;
    std::optional<int> rssi;
    if (m_sources.wifi) {
        const NetworkManager::State s = m_sources.wifi->state();
        if (s.wifi) {
            // NetworkManager reports kbit/s, so 866700 becomes 866.7 Mbit/s.
            rate = s.bitrate / 1000.0;
            if (const auto& ap = s.accessPoint) {
                if (!ap->ssid.isEmpty()) ssid = QString::fromUtf8(ap->ssid);
                band = bandText(ap->frequency);
                security = securityText(ap->flags, ap->wpaFlags, ap->rsnFlags);
            }
            if (m_sources.wirelessLevels && !s.interface.isEmpty()) {
                const QHash<QString, int> levels = m_sources.wirelessLevels();
                // A level of 0 counts as no reading and leaves rssi empty.
                if (const auto it = levels.constFind(s.interface); it != levels.cend() && *it != 0) rssi = *it;
            }
        }
    }
    // Polls repeat, so listeners are told only when one of the five values differs.
    if (ssid == m_ssid && band == m_band && security == m_security && rate == m_rate && rssi == m_rssi) return;
    m_ssid = ssid;
    m_band = band;
    m_security = security;
    m_rate = rate;
    m_rssi = rssi;
    emit changed();
}

void Net::poll() {
    readWifi();
    if (!m_sources.localIP) {
        setLocalIP(std::nullopt);
    } else if (!m_sources.localIPOnWorker) {
        setLocalIP(m_sources.localIP());
    } else if (!m_readingLocalIP) {
        // One read at a time; a poll while it runs adds none.
        m_readingLocalIP = true;
        // The flag is cleared before the address is published, so a listener that polls in
        // response can start the next read.
        QtConcurrent::run(m_sources.localIP).then(this, [this](const std::optional<QString>& local) {
            m_readingLocalIP = false;
            setLocalIP(local);
        });
    }
    // A request sets the value to "…" at once, so later polls do not start a second one. A failure
    // leaves "—", which also counts as a value: the next request then comes from a change of the
    // primary connection or a direct call.
    if (!m_publicIP) fetchPublicIP();
}

void Net::setLocalIP(const std::optional<QString>& local) {
    if (local == m_localIP) return;
    m_localIP = local;
    emit changed();
}

QString Net::echoText(bool ok, const QByteArray& body) {
    if (!ok) return kDash;
    const QString text = QString::fromUtf8(body).trimmed();
    QHostAddress address;
    // Parsing is the check: an error page or other text fails it and becomes a dash. Surrounding
    // whitespace, such as a final newline, is trimmed first.
    if (text.isEmpty() || !address.setAddress(text)) return kDash;
    return address.toString();
}

void Net::showSamplePublicIP(const QString& address) {
    m_samplePublicIP = true;
    ++m_fetch; // an answer under way no longer decides
    m_publicIP = address;
    emit changed();
}

void Net::fetchPublicIP() {
    if (m_samplePublicIP) return;
    m_publicIP = QStringLiteral("…");
    emit changed();
    UrlLoader::Request request;
    request.url = QUrl(store().stringOr("net.echoHost", kEchoDefault).trimmed());
    request.timeout = kEchoTimeout;
    request.maxBytes = kEchoMaxBytes;
    // Each request takes its own number. If requests 4 and 5 overlap, the answer to 4 finds
    // m_fetch at 5 and is dropped, in whichever order they arrive.
    const quint64 fetch = ++m_fetch;
    UrlLoader& loader = m_sources.loader ? *m_sources.loader : UrlLoader::shared();
    loader.get(request, this, [this, fetch](const UrlLoader::Response& r) {
        if (fetch != m_fetch) return; // a newer request decides
        const QString text = echoText(r.ok, r.body);
        if (text == m_publicIP) return;
        m_publicIP = text;
        emit changed();
    });
}

// --- speed test ---

QString Net::speedText(const QByteArray& output) {
    const QJsonDocument doc = QJsonDocument::fromJson(output);
    if (!doc.isObject()) return QStringLiteral("Failed");
    const QJsonObject o = doc.object();
    const QJsonValue down = o.value(QStringLiteral("download"));
    // The download figure is required, while a missing or non-finite upload only shows as 0. With
    // 93400000 down and 11800000 up the text is "93 ↓ · 12 ↑ Mbps".
    if (!down.isDouble() || !std::isfinite(down.toDouble())) return QStringLiteral("Failed");
    const QJsonValue up = o.value(QStringLiteral("upload"));
    const double upload = up.isDouble() && std::isfinite(up.toDouble()) ? up.toDouble() : 0;
    // bits per second
    return QString::asprintf("%.0f ↓ · %.0f ↑ Mbps", down.toDouble() / 1e6, upload / 1e6);
}

void Net::speedTest() {
    m_testing = true;
    m_speed.reset();
    emit changed();
    // The program name is copied into the task, so the worker never touches the model.
    QtConcurrent::run([program = m_sources.speedTestProgram] {
        const Shell::ShellResult r = Shell::runDetailed(program, {QStringLiteral("--json")}, kSpeedTestTimeoutMs);
        if (!r.started || r.timedOut) return QStringLiteral("Failed");
        return speedText(r.output.toUtf8());
    }).then(this, [this](const QString& text) {
        m_testing = false;
        m_speed = text;
        emit changed();
    });
}

// --- traffic history ---

QString Net::dayText(const QDateTime& moment) {
    return moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Read by hand: the totals read every stored day on every redraw, and the general date parser
// costs microseconds a day.
QDate Net::readDay(const QString& text) {
    // Only the exact shape of ten characters with two dashes passes. Anything else gives an
    // invalid QDate, as does an impossible day such as 2023-02-30, so callers must test isValid.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

Net::Days Net::readDays(const QVariant& stored) {
    Days days;
    const QVariantMap map = stored.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // A pair of texts may be held as either list type, and both convert with toList.
        if (it->typeId() != QMetaType::QVariantList && it->typeId() != QMetaType::QStringList) continue;
        const QVariantList pair = it->toList();
        if (pair.size() < 2) continue; // never written so; such an entry counts for nothing
        const auto down = number(pair[0]);
        const auto up = number(pair[1]);
        if (!down || !up) continue;
        days.insert(it.key(), Day{*down, *up});
    }
    return days;
}

QVariantMap Net::storedDays(const Days& days) {
    QVariantMap map;
    // As text: the settings file keeps every digit of a 64-bit count that way.
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        map.insert(it.key(), QVariantList{QString::number(it->down), QString::number(it->up)});
    return map;
}

void Net::sample() {
    if (!store().boolValue("network.history")) return;
    const std::optional<NetCounters::Counters> counters = m_sources.counters ? m_sources.counters() : std::nullopt;
    if (!counters) return;
    // The first sample only sets the baseline, since the counters already hold traffic from before
    // the model ran. Later, going from 1000 to 1500 adds 500; a drop to 200 adds nothing, and 200
    // becomes the new baseline.
    if (m_lastCounters) {
        // A counter that went backwards was reset (the interface went down): nothing to add.
        const quint64 down = counters->down >= m_lastCounters->down ? counters->down - m_lastCounters->down : 0;
        const quint64 up = counters->up >= m_lastCounters->up ? counters->up - m_lastCounters->up : 0;
        // The whole difference goes to the day of this sample, so bytes moved just before midnight
        // can land on the new day. A missing day is created with zeros.
        Day& day = m_days[dayText(now())];
        day.down += down;
        day.up += up;
        store().set(kDaysKey, storedDays(m_days));
        emit changed();
    }
    m_lastCounters = counters;
}

Net::Totals Net::totalsOf(const Days& days, const QString& period, const QDate& today, const QLocale& locale) {
    const auto weekStart = [first = int(locale.firstDayOfWeek())](const QDate& d) {
        // Steps back to the first day of the week; adding 7 keeps the remainder from going
        // negative. For a Wednesday (3), a Monday start (1) gives 2 days back and a Sunday start
        // (7) gives 3.
        return d.addDays(-((d.dayOfWeek() - first + 7) % 7));
    };
    const auto same = [&](const QDate& d) {
        if (period == QLatin1String("Today")) return d == today;
        // Comparing week starts instead of week numbers keeps a week that spans New Year in one
        // piece.
        if (period == QLatin1String("This Week")) return weekStart(d) == weekStart(today);
        if (period == QLatin1String("This Month")) return d.year() == today.year() && d.month() == today.month();
        return d.year() == today.year();
    };
    Totals t;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const QDate d = readDay(it.key());
        // A key that is not a date stays in the map but is left out of the sums.
        if (!d.isValid() || !same(d)) continue;
        t.down += it->down;
        t.up += it->up;
    }
    return t;
}

Net::Totals Net::totals(const QString& period) const {
    return totalsOf(m_days, period, now().toLocalTime().date(), QLocale());
}

void Net::clearHistory() {
    // The counter baseline is kept, so the next sample adds only the traffic since the previous
    // one.
    m_days.clear();
    store().remove(kDaysKey);
    emit changed();
}
