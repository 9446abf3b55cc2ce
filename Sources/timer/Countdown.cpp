/*
 * Runs one countdown that serves as a plain timer, a focus phase or a break, and beside it an
 * independent stopwatch. While a phase runs, its monotonic end instant is what counts, and tick
 * copies the time left from it into the remaining value and calls finish at zero. While the
 * countdown stands still, the remaining value counts, and resuming turns it back into an end
 * instant. finish picks what follows from the mode and logs completed focus phases, from which the
 * day count, the streak and the week are worked out.
 */
#include "timer/Countdown.h"

#include "core/ClockText.h"
#include "core/IslandActivities.h"
#include "core/NotchModel.h"
#include "core/Usage.h"
#include "platform/audio/Sounds.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "timer/TimerPeek.h"
#include "ui/Look.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kLogKey = "pomodoro.log";
constexpr double kPhaseHUDSeconds = 4;
constexpr int kLongBreakEvery = 4;

// Stores a published value and notifies only on a real change.
template <typename T> void publish(Countdown* countdown, T& field, T value, void (Countdown::*changed)(T)) {
    // The field is written before the signal goes out, so a slot that reads the getter already
    // sees the new value.
    if (field == value) return;
    field = value;
    emit(countdown->*changed)(value);
}

qint64 monotonic() { return Clock::current().monotonicNsecs(); }

constexpr double kNsPerSecond = 1e9;

// The calendar day of an instant in the user's time zone.
QDate localDay(double secondsSince1970) {
    // Rounded, not cut off: a logged instant is milliseconds divided by 1000.0, and multiplying
    // back can land just under the whole millisecond.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(secondsSince1970 * 1000))).toLocalTime().date();
}

QDate today() { return now().toLocalTime().date(); }

void flash(const QString& icon, const QString& text, NamedColor tint) {
    NotchModel::shared().flash(HUD::message(icon, text, Look::named(tint)), kPhaseHUDSeconds);
}

} // namespace

Countdown& Countdown::shared() {
    // Made at the first call and never deleted, so references to it stay valid until the process
    // ends.
    static Countdown* instance = new Countdown;
    return *instance;
}

Countdown::Countdown() : Countdown(Defaults::shared()) {}

Countdown::Countdown(Defaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults) {
    m_log = parseLog(m_defaults.object(QString::fromLatin1(kLogKey)));
    // The end instant means something only while running. begin and toggle set it before they set
    // running; setRunning alone does not move it.
    m_endMonotonic = monotonic();
}

// All or nothing: one entry that is not a finite number empties the whole result. A key that was
// never stored falls to the default case and also gives an empty log.
QList<double> Countdown::parseLog(const QVariant& stored) {
    QList<double> out;
    const auto number = [&out](const QVariant& v) {
        const int type = v.typeId();
        if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
            type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong) {
            // Appended before the check, which is harmless because a false result makes the
            // callers below drop the whole list.
            out << v.toDouble();
            return std::isfinite(out.last());
        }
        if (type != QMetaType::QString && type != QMetaType::QByteArray) return false;
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d)) return false;
        out << d;
        return true;
    };
    switch (stored.typeId()) {
    case QMetaType::QVariantList:
        for (const QVariant& v : stored.toList())
            if (!number(v)) return {};
        return out;
    case QMetaType::QStringList:
        for (const QString& s : stored.toStringList())
            if (!number(s)) return {};
        return out;
    case QMetaType::QString:
        // The settings file gives a one-element list back as its one text.
        if (!number(stored)) return {};
        return out;
    default: return {};
    }
}

void Countdown::setRunning(bool running) { publish(this, m_running, running, &Countdown::runningChanged); }

void Countdown::setRemaining(double seconds) { publish(this, m_remaining, seconds, &Countdown::remainingChanged); }

void Countdown::setTotal(double seconds) { publish(this, m_total, seconds, &Countdown::totalChanged); }

void Countdown::setMode(Mode mode) { publish(this, m_mode, mode, &Countdown::modeChanged); }

// With 2.5e9 nanoseconds to go this gives 2.5; once the end has passed it gives 0, not a negative
// time.
double Countdown::secondsToEnd() const { return std::max(0.0, (m_endMonotonic - monotonic()) / kNsPerSecond); }

void Countdown::setEndIn(double seconds) {
    m_endMonotonic = monotonic() + qint64(std::llround(seconds * kNsPerSecond));
}

// Settings are in minutes, phases in seconds: 25 gives 1500. The value is read when a phase is set
// up, so a changed setting applies from the next phase.
double Countdown::minutesSetting(const char* key) const {
    return m_defaults.doubleValue(QString::fromLatin1(key)) * 60;
}

void Countdown::start(int minutes) {
    setMode(Mode::Timer);
    begin(minutes * 60.0);
}

// Running comes last, so slots of runningChanged find the length and the end already in place. If
// a phase was running before, runningChanged stays silent and only the changed values are
// signalled.
void Countdown::begin(double seconds) {
    setTotal(seconds);
    setRemaining(seconds);
    setEndIn(seconds);
    setRunning(true);
}

void Countdown::startPomodoro() {
    Usage::bump("Focus sessions");
    setMode(Mode::Focus);
    begin(minutesSetting("pomodoro.focus"));
}

void Countdown::tick() {
    if (!m_running) return;
    // Measured against the end instant rather than counted down, so late or missed ticks add no
    // drift.
    setRemaining(secondsToEnd());
    if (m_remaining <= 0) finish();
}

void Countdown::toggle() {
    if (m_running) {
        // Takes the exact time at the pause, not that of the last tick. Paused with 90.4 seconds
        // left, the phase ends 90.4 seconds after it is resumed.
        setRemaining(secondsToEnd());
        setRunning(false);
    } else if (m_remaining > 0) {
        setEndIn(m_remaining);
        setRunning(true);
    }
}

void Countdown::addMinute() {
    // The total grows too, so the share left stays within 1: 120 of 300 seconds becomes 180 of
    // 360.
    setTotal(m_total + 60);
    // A running phase moves its end; the next tick brings the remaining time along.
    if (m_running)
        m_endMonotonic += qint64(60 * kNsPerSecond);
    else
        setRemaining(m_remaining + 60);
}

// Setting the remaining time to the total makes paused() false. A focus phase stopped here is not
// logged, as finish alone appends to the log.
void Countdown::stop() {
    setRunning(false);
    setRemaining(m_total);
    setMode(Mode::Timer);
}

void Countdown::headerToggle() {
    if (m_running || paused()) {
        toggle();
        return;
    }
    // Whole minutes, at least one: a total of 90 or of 30 seconds both start one minute. A focus
    // phase or break that waits at full length is not paused, so it too is replaced by a plain
    // timer.
    start(int(std::max(1.0, std::floor(m_total / 60))));
}

double Countdown::stopwatch() const {
    double seconds = m_stopwatchAccumulated;
    if (m_stopwatchStart) seconds += std::max<qint64>(0, monotonic() - m_stopwatchStartMonotonic) / kNsPerSecond;
    return seconds;
}

void Countdown::toggleStopwatch() {
    if (m_stopwatchStart) {
        // Read before the start is cleared, since stopwatch() adds the current run only while the
        // start is set.
        m_stopwatchAccumulated = stopwatch();
        m_stopwatchStart.reset();
    } else {
        // The wall-clock start marks the stopwatch as running; the elapsed time comes from the
        // monotonic one.
        m_stopwatchStart = now();
        m_stopwatchStartMonotonic = monotonic();
    }
    emit stopwatchChanged();
}

void Countdown::resetStopwatch() {
    m_stopwatchStart.reset();
    m_stopwatchAccumulated = 0;
    emit stopwatchChanged();
}

// No stored value, an empty text and "false" are silent; other texts are taken as the name of the
// sound.
void Countdown::playEndSound() {
    const QVariant sound = m_defaults.object(QStringLiteral("timer.endSound"));
    if (!sound.isValid()) return;
    // The switch's true stands for the classic sound; the file gives it back as the text "true".
    if (sound.typeId() == QMetaType::Bool) {
        if (sound.toBool()) Sounds::play(QStringLiteral("Glass"));
        return;
    }
    const QString name = sound.toString();
    if (name == QLatin1String("true"))
        Sounds::play(QStringLiteral("Glass"));
    else if (!name.isEmpty() && name != QLatin1String("false"))
        Sounds::play(name);
}

void Countdown::finish() {
    // Cleared first, so a phase begun further down signals runningChanged again.
    setRunning(false);
    playEndSound();
    const bool autoContinue = m_defaults.boolValue(QStringLiteral("timer.autoContinue"));
    // The next phase waits, ready, with its mode and length; or runs at once.
    const auto next = [this, autoContinue](Mode mode, double seconds) {
        setMode(mode);
        if (autoContinue) {
            begin(seconds);
            return;
        }
        // Equal total and remaining time mean ready, not paused; toggle starts the phase from
        // here.
        setTotal(seconds);
        setRemaining(seconds);
    };
    switch (m_mode) {
    case Mode::Timer:
        flash(QStringLiteral("timer"), QStringLiteral("Timer done"), NamedColor::Orange);
        // The total includes minutes added on the way: 300 seconds plus one added minute repeats
        // as 360.
        if (m_defaults.boolValue(QStringLiteral("timer.repeat")))
            begin(m_total);
        else
            setRemaining(m_total);
        break;
    case Mode::Focus: {
        m_log << now().toMSecsSinceEpoch() / 1000.0;
        QVariantList stored;
        for (double t : m_log) stored << t;
        m_defaults.set(QString::fromLatin1(kLogKey), stored);
        emit logChanged();
        // Counted before the test, so sessions 1 to 3 lead to a short break and the fourth to a
        // long one.
        ++m_focusInCycle;
        const bool longBreak = m_focusInCycle % kLongBreakEvery == 0;
        flash(QStringLiteral("leaf.fill"),
              longBreak ? QStringLiteral("Focus done — long break") : QStringLiteral("Focus done — take a break"),
              NamedColor::Green);
        next(Mode::Rest, minutesSetting(longBreak ? "pomodoro.longBreak" : "pomodoro.break"));
        break;
    }
    case Mode::Rest:
        flash(QStringLiteral("brain.head.profile"), QStringLiteral("Break over — back to focus"), NamedColor::Orange);
        next(Mode::Focus, minutesSetting("pomodoro.focus"));
        break;
    }
}

int Countdown::onDay(const QDate& day) const {
    return int(std::count_if(m_log.begin(), m_log.end(), [&day](double t) { return localDay(t) == day; }));
}

int Countdown::sessionsToday() const { return onDay(today()); }

int Countdown::streak() const {
    // A set, so several sessions on one day count as one day.
    QSet<QDate> days;
    for (double t : m_log) days.insert(localDay(t));
    if (days.isEmpty()) return 0;
    QDate day = today();
    // With sessions on Monday to Wednesday, a Thursday without one still gives 3, and a Friday
    // without one gives 0.
    if (!days.contains(day)) day = day.addDays(-1);
    int count = 0;
    while (days.contains(day)) {
        ++count;
        day = day.addDays(-1);
    }
    return count;
}

QList<int> Countdown::week() const {
    const double focus = m_defaults.doubleValue(QStringLiteral("pomodoro.focus"));
    // Cut to whole minutes, 25.5 to 25; a value that is not finite counts as 0.
    const int minutes = std::isfinite(focus) ? int(std::trunc(focus)) : 0;
    const QDate last = today();
    QList<int> out;
    // The log keeps no lengths, so the present setting is applied to each day: three sessions at
    // 25 give 75.
    for (int n = 6; n >= 0; --n) out << onDay(last.addDays(-n)) * minutes;
    return out;
}

IslandPill Countdown::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Timer;
    pill.active = [] { return shared().running() || shared().paused(); };
    pill.face = [] {
        const Countdown& t = shared();
        const QString mascot = Defaults::shared().stringOr(QStringLiteral("timer.mascot"), QStringLiteral("🦖"));
        PillFace c;
        if (t.mode() != Mode::Timer && mascot != QLatin1String("None")) {
            c.leading = PillFace::Leading::Mascot;
            c.mascot = mascot;
        } else {
            c.setSymbol(QStringLiteral("timer"), Look::named(NamedColor::Orange));
        }
        c.trailing = PillFace::Trailing::Clock;
        c.text = clockText(t.remaining());
        c.trailingColor = Look::named(t.mode() == Mode::Rest ? NamedColor::Green : NamedColor::Orange);
        c.trailingOpacity = t.paused() ? 0.5 : 1;
        return c;
    };
    pill.faceWatch = watchKeys({"timer.mascot"});
    pill.width = 116;
    pill.peek = IslandPill::Peek{QStringLiteral("peek.timer"), [](double notchWidth) { return notchWidth + 150; }, 44,
                                 [](const IslandPill::PeekHost& host, QWidget* parent) {
                                     return new TimerPeek(host.model, host.pillRow, parent);
                                 }};
    pill.tab = Tab::Timer;
    pill.opens = [] { return shared().running(); };
    pill.openOrder = 1;
    // These four signals cover what the face and the active and open tests read from the
    // countdown.
    pill.watch = watchShared<Countdown>(&Countdown::runningChanged, &Countdown::remainingChanged,
                                        &Countdown::totalChanged, &Countdown::modeChanged);
    return pill;
}
