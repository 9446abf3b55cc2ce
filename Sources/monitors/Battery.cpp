/*
 * Turns readings of the supply folder into published battery state, and into the sounds, island
 * messages and glows that announce changes. poll() reads on a worker pool and hands the result
 * back to the main thread, where apply() updates the fields, emits changed if something moved and
 * then calls onChange with the old and the new reading, the pair that announce() takes. Polls and
 * health reads each have a generation counter, so that a result overtaken by a newer one is
 * dropped. The charge history runs apart from this: recordSample() takes the last applied level
 * and stores the whole list.
 */
#include "monitors/Battery.h"

#include "core/Motion.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "monitors/ScreenGlow.h"
#include "platform/audio/Sounds.h"
#include "platform/base/Clock.h"
#include "platform/base/SerialQueue.h"
#include "platform/files/Defaults.h"
#include "platform/session/UPower.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QtConcurrent>

#include <cmath>

namespace {

// Reads of the supply folder, one after another.
QThreadPool& queue() {
    // Polls and health reads share this pool, so a slow read of one kind delays the other instead
    // of overlapping it.
    static QThreadPool* pool = newSerialQueue();
    return *pool;
}

const QString kHistoryKey = QStringLiteral("battery.history");
const QDateTime& historyEpoch() {
    // Stored samples count seconds from this moment (86400 is 2001-01-02 00:00 UTC), so another
    // epoch would shift the date of every sample already saved.
    static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch;
}

// Longer than the follow-up polls that announce() schedules at 1 to 4 seconds, so their results
// can still reach the pill.
constexpr double kChargePillSeconds = 5;
constexpr double kDrainSeconds = 6;
constexpr double kLowSeconds = 5;

// An integer value as the battery reports it; an unsigned 64-bit value keeps its bits, so a
// negative current written unsigned reads as negative.
std::optional<qint64> integer(const QVariant& v) {
    // Goes by the stored type, so text, doubles and booleans give nothing rather than a converted
    // number.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort: return qint64(v.toULongLong());
    // 18446744073709551116, which is 2^64 - 500, becomes -500 here.
    case QMetaType::ULongLong: return qint64(v.toULongLong());
    default: return std::nullopt;
    }
}

// Integers are tried first so that the unsigned case of integer() holds here too.
std::optional<double> number(const QVariant& v) {
    if (const auto i = integer(v)) return double(*i);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return v.toDouble();
    return std::nullopt;
}

// The order of the keys is the order of preference; a key that is absent or holds no number is
// passed over.
std::optional<double> firstNumber(const QVariantMap& map, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (const auto n = number(map.value(QLatin1String(key)))) return n;
    return std::nullopt;
}

// Used for minutes: zero and negative values count as no estimate, and the cap comes before the
// cast so that a huge value cannot overflow int.
std::optional<int> atLeastOne(const QVariant& v) {
    const auto i = integer(v);
    if (!i || *i < 1) return std::nullopt;
    return int(std::min<qint64>(*i, 100000));
}

// Callers gather the result with |=, which evaluates its right side every time; with || the fields
// after the first change would not be written.
template <class T> bool assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

// A setting read as a whole percent.
int percentSetting(const char* key) { return int(std::trunc(Defaults::shared().doubleValue(QLatin1String(key)))); }

} // namespace

// A pause in draining clears since but not warned, so a flickering current cannot earn a second
// warning within 15 minutes. With a call every 20 s from the start of a drain, the calls at 0 and
// 20 s give false, the one at 40 s gives true, and the next true comes at 940 s.
bool DrainWatch::update(bool draining, const QDateTime& now) {
    if (!draining) {
        since.reset();
        return false;
    }
    if (!since) since = now;
    if (since->msecsTo(now) < 30000) return false;
    if (warned && warned->msecsTo(now) < 900000) return false;
    warned = now;
    return true;
}

Battery& Battery::shared() {
    // Never deleted, so the reference stays valid until the process ends.
    static Battery* instance = new Battery(PowerSupply::kRoot, nullptr, true);
    return *instance;
}

Battery::Battery(QString root, QObject* parent, bool watchUPower)
    : QObject(parent), m_root(std::move(root)), m_upower(watchUPower) {
    m_history = decodeHistory(Defaults::shared().object(kHistoryKey));
    // Returns before the read is done: until its result arrives, percent() is the starting 100 and
    // available() is false.
    poll();
    if (m_upower) {
        // Power changes poll at once; without UPower or the kernel's events the tick still polls.
        m_events = new PowerEvents(this);
        m_events->start(QDBusConnection::systemBus());
        connect(m_events, &PowerEvents::changed, this, &Battery::poll);
    }
}

bool Battery::needsPolling() const {
    // An instance made without UPower has no PowerEvents and counts as having no source, so it
    // needs the tick.
    const PowerEvents::Source source = m_events ? m_events->source() : PowerEvents::Source::None;
    if (source == PowerEvents::Source::UPower) return false;
    // A driver need not report each percent, but the kernel announces every supply added.
    return source == PowerEvents::Source::None || m_available;
}

// Looked up on each call, so outlets set later take effect with the next message.
NotchModel& Battery::island() const { return m_outlets.island ? *m_outlets.island : NotchModel::shared(); }

void Battery::play(const QString& key, const QString& fallback) {
    const QString name = Defaults::shared().stringOr(key, fallback);
    if (m_outlets.play)
        m_outlets.play(name);
    else
        Sounds::play(name);
}

void Battery::glow(const QColor& color) {
    if (m_outlets.glow)
        m_outlets.glow(color);
    else
        ScreenGlow::flash(color);
}

// Keeps no memory of its own: the same pair passed twice is announced twice. The three parts are
// independent, so one call can report both plugging in and a full charge. The pill and the unplug
// message take their text from the model's fields, which must therefore already hold the new
// state, as they do when onChange runs.
void Battery::announce(Reading previous, Reading current) {
    const auto& d = Defaults::shared();
    if (previous.plugged != current.plugged) {
        if (current.plugged) {
            play(QStringLiteral("sound.pluggedIn"), QStringLiteral("None"));
            if (d.boolValue(QStringLiteral("battery.islands"))) {
                const HUD pill = HUD::message(QStringLiteral("battery.100percent.bolt"), chargeText(),
                                              NamedColors::color(NamedColor::Green));
                // Lets keepChargePill() tell this message from one that has since taken its place.
                m_chargePill = pill.id;
                island().flash(pill, kChargePillSeconds);
                // The first estimates of the time to full come within seconds of plugging in.
                for (int second = 1; second <= 4; ++second) Clock::current().after(second, this, [this] { poll(); });
            }
        } else {
            play(QStringLiteral("sound.unplugged"), QStringLiteral("None"));
            if (d.boolValue(QStringLiteral("battery.unplugIsland")))
                island().flash(HUD::message(QStringLiteral("powerplug"),
                                            QString::number(current.percent) + QStringLiteral("% · ") + detail(),
                                            Qt::white));
        }
    }

    const int low = percentSetting("battery.lowThreshold");
    // Warns on the crossing only. With a threshold of 20, going from 21 to 20 or from 25 to 18
    // warns, and 20 to 19 does not. Pulling the plug at an unchanged 15 % is no crossing either
    // and stays silent.
    if (!current.plugged && current.percent <= low && low < previous.percent &&
        d.boolValue(QStringLiteral("battery.warnLow"))) {
        play(QStringLiteral("sound.lowBattery"), QStringLiteral("Sosumi"));
        island().flash(HUD::message(QStringLiteral("battery.25percent"),
                                    QStringLiteral("Low Battery · %1%").arg(current.percent),
                                    NamedColors::color(NamedColor::Red)),
                       kLowSeconds);
        glow(NamedColors::color(NamedColor::Red));
    }

    const int full = percentSetting("battery.fullLevel");
    // The same crossing upwards: with a level of 80, both 79 to 80 and 70 to 85 announce, and 80
    // to 81 does not. Falling below the level arms it again. The setting inside governs the
    // message alone; sound and glow come without it.
    if (current.plugged && previous.percent < full && full <= current.percent) {
        play(QStringLiteral("sound.fullyCharged"), QStringLiteral("Pop"));
        if (d.boolValue(QStringLiteral("battery.fullIsland")))
            island().flash(HUD::message(QStringLiteral("battery.100percent.bolt"), QStringLiteral("Charged · unplug"),
                                        NamedColors::color(NamedColor::Green)));
        glow(NamedColors::color(NamedColor::Green));
    }
}

void Battery::poll() {
    // One read at a time; asking meanwhile asks for one more after it.
    if (m_polling) {
        // Requests are merged, not counted: five during one read lead to one more. That read
        // starts after all of them, so none is answered with older data.
        m_pollAgain = true;
        return;
    }
    m_polling = true;
    // Numbered before the read starts, so that a later applySources() can make this result stale.
    const quint64 run = m_polls.begin();
    // The worker gets copies of the path and the flag and never touches the model, which may be
    // gone before the read ends.
    QtConcurrent::run(&queue(), [root = m_root, upower = m_upower] {
        auto sources = PowerSupply::readSources(root);
        // UPower's estimates are steadier than one reading of the current.
        if (sources && upower) {
            if (const auto times = UPower::displayTimes(QDBusConnection::systemBus())) {
                // Once UPower answers, both of the folder's times go, even if it offers only one,
                // so that the two sources never mix. Without an answer the folder's times stand.
                sources->description.remove(QStringLiteral("Time to Empty"));
                sources->description.remove(QStringLiteral("Time to Full Charge"));
                if (times->toEmpty) sources->description.insert(QStringLiteral("Time to Empty"), *times->toEmpty);
                if (times->toFull) sources->description.insert(QStringLiteral("Time to Full Charge"), *times->toFull);
            }
        }
        return sources;
    }).then(qApp, [self = QPointer<Battery>(this), run](const std::optional<PowerSupply::Sources>& s) {
        // A model that went while its read ran (tests make many) hears nothing.
        if (!self) return;
        // Cleared even when the result is stale or empty, or no poll would ever start again. It
        // comes before apply() because a listener may call poll(), which can then start a read at
        // once.
        self->m_polling = false;
        // No battery: nothing changes.
        if (self->m_polls.publish(run) && s) self->apply(*s);
        // The request is taken back before poll() runs, so the extra read does not ask for yet
        // another.
        if (std::exchange(self->m_pollAgain, false)) self->poll();
    });
}

void Battery::applySources(const PowerSupply::Sources& s) {
    // Reads still on their way are older than this.
    m_polls.begin();
    apply(s);
}

void Battery::apply(const PowerSupply::Sources& s) {
    const QVariantMap& d = s.description;
    // Copied before any field is written, since the plug comparison and onChange below need the
    // old pair. On the first reading it holds the starting 100 % and unplugged, which is no real
    // state, so m_first keeps it from the listener.
    const Reading previous{m_percent, m_plugged};
    bool moved = assign(m_available, true);
    // A missing or non-integer level keeps the last one; 103 becomes 100 and -1 becomes 0.
    const int level =
        int(std::clamp<qint64>(integer(d.value(QStringLiteral("Current Capacity"))).value_or(m_percent), 0, 100));
    const bool onPower = d.value(QStringLiteral("Power Source State")).toString() == QLatin1String("AC Power");
    moved |= assign(m_percent, level);
    moved |= assign(m_plugged, onPower);
    const QVariant isCharging = d.value(QStringLiteral("Is Charging"));
    // Counts only a real boolean; a number or text under this key reads as not charging.
    moved |= assign(m_charging, isCharging.typeId() == QMetaType::Bool && isCharging.toBool());
    moved |= assign(m_minutesLeft, atLeastOne(d.value(QStringLiteral("Time to Empty"))));

    // On battery the battery's own report is not consulted.
    const QVariantMap* smart = onPower ? &s.smart : nullptr;
    std::optional<int> toFull = atLeastOne(d.value(QStringLiteral("Time to Full Charge")));
    // The estimate is second choice, made on external power below 100 %; a reported time is taken
    // as it is.
    if (!toFull && level < 100 && smart) toFull = estimateToFull(*smart);
    moved |= assign(m_minutesToFull, toFull);
    std::optional<int> watts;
    if (smart) {
        const auto w = integer(smart->value(QStringLiteral("AdapterDetails")).toMap().value(QStringLiteral("Watts")));
        if (w) watts = int(*w);
    }
    // Left out of moved, so a new wattage alone does not emit changed.
    m_adapterWatts = watts;
    bool draining = false;
    if (smart) {
        const auto amperage = number(smart->value(QStringLiteral("Amperage")));
        // Current leaving the battery is negative. The margin keeps small currents from counting:
        // -100 is not draining, -101 is, and a missing value is not.
        draining = amperage && *amperage < -100;
    }
    moved |= assign(m_draining, draining);

    // Forgets the last warning as well as the start of the drain, so after replugging a new drain
    // can warn after 30 s, even within 15 minutes of the last warning.
    if (onPower != previous.plugged) m_drainWatch = {};
    // update() stands first so that it sees each reading. Behind the setting, it would miss when a
    // drain began while the setting was off.
    if (m_drainWatch.update(m_draining, Clock::current().now()) && !m_first &&
        Defaults::shared().boolValue(QStringLiteral("battery.drainOnCharger")))
        island().flash(drainHUD(island()), kDrainSeconds);

    // One signal however many fields moved. The onChange call after it comes even when nothing
    // did.
    if (moved) emit changed();
    if (!m_first && onChange) onChange(previous, Reading{m_percent, m_plugged});
    // Cleared by the first reading that has a battery, not by the first poll: without a battery
    // apply() is not reached, so a battery that turns up later also starts silently.
    m_first = false;
    // Comes after onChange, which may just have raised the pill, and after the fields its text is
    // made from.
    keepChargePill();
}

// The charging pill follows the charge while it is shown, without starting its time again.
void Battery::keepChargePill() {
    if (!m_chargePill) return;
    NotchModel& model = island();
    const auto& hud = model.hud();
    // The pill's time may have run out, or another message may have replaced it; both are left
    // alone.
    if (!hud || hud->id != *m_chargePill) return;
    const QString text = chargeText();
    if (hud->text == text) return;
    // The copy keeps its id, so the next reading still recognises the pill.
    HUD copy = *hud;
    copy.text = text;
    Motion::animate([&] { model.setHUD(copy); });
}

HUD Battery::drainHUD(NotchModel& island) {
    HUD h = HUD::message(QStringLiteral("bolt.trianglebadge.exclamationmark.fill"),
                         QStringLiteral("Draining on charger"), NamedColors::color(NamedColor::Orange));
    // The action may run long after the message was made, so it holds a weak pointer: once the
    // model is gone, a tap does nothing.
    QPointer<NotchModel> model(&island);
    h.action = [model] {
        if (model) Motion::animate([&] { model->show(HeaderPage::Battery); });
    };
    return h;
}

// Does not merge requests as poll() does: each call queues a read of its own. The separate counter
// keeps polls from making a health result stale.
void Battery::readHealth() {
    const quint64 run = m_healthReads.begin();
    QtConcurrent::run(&queue(), [root = m_root] {
        return PowerSupply::readSources(root);
    }).then(qApp, [self = QPointer<Battery>(this), run](const std::optional<PowerSupply::Sources>& s) {
        if (!self || !self->m_healthReads.publish(run) || !s) return;
        self->applyHealth(s->smart);
    });
}

void Battery::applyHealth(const QVariantMap& smart) {
    bool moved = assign(m_available, true);
    const auto count = integer(smart.value(QStringLiteral("CycleCount")));
    moved |= assign(m_cycles, count ? std::optional<int>(int(*count)) : std::nullopt);
    QVariant capacity = smart.value(QStringLiteral("NominalChargeCapacity"));
    // Used when the first key is absent, not when it holds something that is no integer.
    if (!capacity.isValid()) capacity = smart.value(QStringLiteral("AppleRawMaxCapacity"));
    const auto cap = integer(capacity), design = integer(smart.value(QStringLiteral("DesignCapacity")));
    // A whole percent, rounded down and capped: 4567 of 5000 gives 91, and 5100 of 5000 gives 100.
    // The test of design also guards the division; if it fails, the last health stays.
    if (cap && design && *design > 0 && *cap >= 0)
        moved |= assign(m_health, std::optional<int>(int(std::min<qint64>(100, *cap * 100 / *design))));
    // The report counts in hundredths: 3025 becomes 30.25.
    if (const auto t = integer(smart.value(QStringLiteral("Temperature"))))
        moved |= assign(m_temperature, std::optional<double>(double(*t) / 100));
    if (moved) emit changed();
}

void Battery::recordSample() {
    // The level at creation is no reading: a desktop would fill its history with 100 %.
    if (!m_available) return;
    const QDateTime now = Clock::current().now();
    m_history.append(Sample{now, m_percent});
    // The span is 2,592,000,000 ms, more than a 32-bit int holds. A sample exactly at the limit
    // stays. The loop below stops at the first sample that is recent enough, so it relies on the
    // list being oldest first.
    const QDateTime oldest = now.addMSecs(-qint64(kHistorySeconds * 1000));
    qsizetype drop = 0;
    while (drop < m_history.size() && m_history[drop].date < oldest) ++drop;
    m_history.remove(0, drop);
    const QByteArray data = encodeHistory(m_history);
    if (data.isEmpty())
        Defaults::shared().remove(kHistoryKey);
    else
        Defaults::shared().set(kHistoryKey, data);
    // Sent even at an unchanged level, because the history itself has grown.
    emit changed();
}

void Battery::showHistory(QList<Sample> samples) {
    // Nothing is stored here, but the next recordSample() appends to this list and saves all of
    // it.
    m_history = std::move(samples);
    emit changed();
}

QList<Battery::Sample> Battery::decodeHistory(const QVariant& stored) {
    // A missing setting or one of another type gives an empty history.
    if (stored.typeId() != QMetaType::QByteArray) return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return {};
    QList<Sample> out;
    const QJsonArray array = doc.array();
    out.reserve(array.size());
    for (const QJsonValue& v : array) {
        const QJsonObject o = v.toObject();
        const QJsonValue date = o.value(QLatin1String("date")), percent = o.value(QLatin1String("percent"));
        // One bad sample spoils the whole list, as a failed decode would.
        if (!v.isObject() || o.size() != 2 || !date.isDouble() || !percent.isDouble()) return {};
        const double seconds = date.toDouble(), level = percent.toDouble();
        // The bound on the seconds keeps the milliseconds below at 1e14 or less, far inside
        // qint64. A level must be whole and in range: 55.5 or 101 empties the list.
        if (!std::isfinite(seconds) || std::abs(seconds) > 1e11 || level != std::trunc(level) || level < 0 ||
            level > 100)
            return {};
        // Rounds because the stored fraction may not be exact: a product just under 1500 still
        // gives 1500 ms.
        out.append(Sample{historyEpoch().addMSecs(qint64(std::llround(seconds * 1000))), int(level)});
    }
    return out;
}

QByteArray Battery::encodeHistory(const QList<Sample>& samples) {
    // A date 1500 ms after the epoch is written as 1.5. decodeHistory() demands exactly these two
    // keys, so a third one here would make it return an empty list.
    QJsonArray array;
    for (const Sample& s : samples)
        array.append(QJsonObject{{QStringLiteral("date"), double(historyEpoch().msecsTo(s.date)) / 1000},
                                 {QStringLiteral("percent"), s.percent}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QString Battery::symbol(int percent, bool charging, bool plugged) {
    if (charging || plugged) return QStringLiteral("battery.100percent.bolt");
    // Picks the nearest of five pictures: 63 gives 75, 62 gives 50 and 12 gives 0.
    const int level = percent >= 88 ? 100 : percent >= 63 ? 75 : percent >= 38 ? 50 : percent >= 13 ? 25 : 0;
    return QStringLiteral("battery.%1percent").arg(level);
}

QColor Battery::tint(int percent) {
    if (!Defaults::shared().boolValue(QStringLiteral("ui.colorCodedLevels"))) return Look::named(NamedColor::Green);
    // 20 is red, 21 and 40 are orange, 41 is green. These limits are fixed and do not follow the
    // low-battery threshold.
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
        // Draining goes before charging, since a battery reported as charging can still be losing
        // current.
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
    // 135 minutes read "2 hr 15 min", and 60 read "1 hr 0 min".
    return QStringLiteral("%1 hr %2 min").arg(*minutesLeft / 60).arg(*minutesLeft % 60);
}

QString Battery::chargeText(int percent, bool charging, std::optional<int> minutesToFull, bool draining) {
    // Tested first, so even a battery at 100 % that is losing charge says so. Otherwise 42 %
    // charging without an estimate reads "42% · Charging", and with 95 minutes to go "1h 35m to
    // 100%", without the percent.
    if (draining) return QStringLiteral("%1% · Draining").arg(percent);
    if (percent > 99) return QStringLiteral("Fully charged");
    if (!minutesToFull)
        return QStringLiteral("%1% · ").arg(percent) +
               (charging ? QStringLiteral("Charging") : QStringLiteral("Not charging"));
    if (*minutesToFull < 60) return QStringLiteral("%1m to 100%").arg(*minutesToFull);
    return QStringLiteral("%1h %2m to 100%").arg(*minutesToFull / 60).arg(*minutesToFull % 60);
}

QString Battery::statusLine() const { return statusLine(m_plugged, m_draining, m_percent, detail()); }

// On power the given detail is ignored and the drain is named directly: "On power · 80% ·
// draining". On battery, 55 with "2 hr 5 min" reads "On battery · 55% · 2 hr 5 min left".
QString Battery::statusLine(bool plugged, bool draining, int percent, const QString& detail) {
    if (plugged)
        return QStringLiteral("On power · %1%").arg(percent) + (draining ? QStringLiteral(" · draining") : QString());
    return QStringLiteral("On battery · %1% · ").arg(percent) + detail + QStringLiteral(" left");
}

std::optional<int> Battery::estimateToFull(const QVariantMap& smart) {
    const auto current = number(smart.value(QStringLiteral("Amperage")));
    // Written as a negated comparison so that NaN fails too; exactly 50 gives no estimate.
    if (!current || !(*current > 50)) return std::nullopt;
    const auto remaining = firstNumber(smart, {"RemainingCapacity", "AppleRawCurrentCapacity"});
    const auto full = firstNumber(smart, {"FullChargeCapacity", "AppleRawMaxCapacity"});
    if (!remaining || !full || !(*remaining < *full)) return std::nullopt;
    // Missing charge over current gives hours: (5000 - 3000) / 1500 * 60 is 80 minutes.
    const double minutes = (*full - *remaining) / *current * 60;
    if (!std::isfinite(minutes)) return std::nullopt;
    // Less than a minute still counts as 1, and the cap comes before the cast so that a tiny
    // current cannot overflow int.
    return std::max(1, int(std::min(minutes, 100000.0)));
}
