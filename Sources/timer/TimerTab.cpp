/*
 * Builds the timer page: a ring around the time left, presets and control buttons, a stopwatch row
 * and bars for seven days. The buttons only call the countdown; its signals come back to refresh,
 * refreshWeek and followStopwatch, which write the new state into the widgets. The ring works with
 * two numbers, the share last asked for and the share now drawn, and a linear animation leads from
 * one to the other. While the page is hidden, the animation and the stopwatch redraws rest, and
 * showing it brings the stopwatch and the week up to date.
 */
#include "timer/TimerTab.h"

#include "core/ClockText.h"
#include "core/Motion.h"
#include "platform/files/Defaults.h"
#include "timer/Countdown.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRing = 170;
constexpr double kRingLine = 8;
constexpr int kBarWidth = 14;
constexpr double kBarTallest = 30;
// A day without focus keeps this height, so its place in the row stays visible.
constexpr double kBarLeast = 2;
// Ten redraws a second, to match the tenths that the stopwatch shows.
constexpr int kStopwatchRedrawMs = 100;
constexpr int kArcMs = 1000;

const QString kMascotKey = QStringLiteral("timer.mascot");
const QString kPomodoroOnlyKey = QStringLiteral("timer.pomodoroOnly");
const QString kDefaultMascot = QStringLiteral("🦖");

// The background circle and the arc of the share still left, from twelve o'clock clockwise.
class Ring : public QWidget {
public:
    explicit Ring(QWidget* parent) : QWidget(parent) { setFixedSize(kRing, kRing); }
    void set(double progress, bool rest) {
        m_progress = progress;
        m_rest = rest;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on its path, so the circle is inset by half the line: 162 across in a
        // widget of 170, with the stroke just touching the edge.
        const QRectF circle = QRectF(rect()).adjusted(kRingLine / 2, kRingLine / 2, -kRingLine / 2, -kRingLine / 2);
        p.setPen(QPen(Look::white(0.1), kRingLine));
        p.drawEllipse(circle);
        // The share can pass 1 for a moment. Starting 5 minutes with 1500 seconds left sets the
        // total first, and 1500 / 300 gives 5 until the remaining time follows.
        const double share = std::clamp(m_progress, 0.0, 1.0);
        if (share <= 0) return;
        QPen arc(Look::named(m_rest ? NamedColor::Green : NamedColor::Orange), kRingLine);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // Qt's angles run counter-clockwise from three o'clock, in sixteenths of a degree.
        p.drawArc(circle, 90 * 16, -int(std::lround(share * 360 * 16)));
    }

private:
    double m_progress = 1;
    bool m_rest = false;
};

// One day's focus minutes: a rounded orange bar, bottom-aligned in the row.
class Bar : public QWidget {
public:
    explicit Bar(QWidget* parent) : QWidget(parent) { setFixedSize(kBarWidth, int(kBarLeast)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::withOpacity(Look::named(NamedColor::Orange), 0.6));
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};

IslandButton* smallButton(const QString& text, QWidget* parent) {
    auto* b = new IslandButton(text, parent);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

const QList<int>& TimerTab::presets() {
    static const QList<int> minutes{1, 5, 10, 15, 25, 45, 60};
    return minutes;
}

QString TimerTab::stopwatchText(double seconds) {
    // Readings that are negative or not finite show as zero; the conversion to an integer below
    // needs a finite value.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const double whole = std::floor(seconds);
    // Cut off like the whole seconds, never rounded up, so the two parts agree: 59.97 shows 59
    // seconds and 9 tenths.
    const auto tenths = qint64(std::floor(seconds * 10)) % 10;
    return clockText(whole) + QLatin1Char('.') + QString::number(tenths);
}

// Tells whether the main button pauses or resumes the present phase instead of starting a new
// timer. A plain timer at 300 of 300 gives false, at 200 of 300 true. A focus phase or break
// waiting at full length gives true, so that it starts in its own mode. With no time left the
// answer is false.
bool TimerTab::mainButtonToggles(bool running, double remaining, double total, bool plainTimer) {
    return remaining > 0 && (running || remaining != total || !plainTimer);
}

TimerTab::TimerTab(QWidget* parent) : TimerTab(Countdown::shared(), parent) {}

TimerTab::TimerTab(Countdown& countdown, QWidget* parent) : QWidget(parent), m_t(countdown) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(24);
    outer->addStretch(1);

    // The ring, with the mascot, the time and the phase centred in it.
    m_ring = new Ring(this);
    auto* centre = new QVBoxLayout(m_ring);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(2);
    centre->addStretch(1);
    m_mascot = new TextLine(QString(), 22, QFont::Normal, Qt::white, m_ring);
    m_time = new TextLine(clockText(m_t.remaining()), 30, QFont::DemiBold, Look::primaryText(), m_ring);
    m_time->setTabular(true);
    m_phase = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), m_ring);
    for (TextLine* line : {m_mascot, m_time, m_phase}) {
        line->setAlignment(Qt::AlignHCenter);
        centre->addWidget(line, 0, Qt::AlignHCenter);
    }
    centre->addStretch(1);
    outer->addWidget(m_ring, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addStretch(1);

    m_presetRow = new QWidget(this);
    auto* presetsLayout = new QHBoxLayout(m_presetRow);
    presetsLayout->setContentsMargins(0, 0, 0, 0);
    presetsLayout->setSpacing(6);
    for (int minutes : presets()) {
        IslandButton* b = smallButton(QString::number(minutes) + QLatin1Char('m'), m_presetRow);
        // The minutes are captured by value, so each button keeps its own preset after the loop
        // has moved on.
        connect(b, &QAbstractButton::clicked, this, [this, minutes] { m_t.start(minutes); });
        presetsLayout->addWidget(b);
        m_presets << b;
    }
    presetsLayout->addStretch(1);
    column->addWidget(m_presetRow);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    m_main = new IslandButton(tr("Start"), Look::named(NamedColor::Orange), this);
    m_main->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_main, &QAbstractButton::clicked, this, &TimerTab::pressMain);
    m_addMinute = smallButton(tr("+1 min"), this);
    connect(m_addMinute, &QAbstractButton::clicked, this, [this] { m_t.addMinute(); });
    m_reset = smallButton(tr("Reset"), this);
    connect(m_reset, &QAbstractButton::clicked, this, [this] { m_t.stop(); });
    m_pomodoro = smallButton(tr("Pomodoro"), this);
    connect(m_pomodoro, &QAbstractButton::clicked, this, [this] { m_t.startPomodoro(); });
    for (IslandButton* b : {m_main, m_addMinute, m_reset, m_pomodoro}) controls->addWidget(b);
    controls->addStretch(1);
    column->addLayout(controls);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    // A plain widget paints its palette's window colour only with this switched on; without it the
    // line would not show.
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, Look::white(0.12));
    divider->setPalette(line);
    column->addWidget(divider);

    auto* stopwatchRow = new QHBoxLayout;
    stopwatchRow->setSpacing(6);
    stopwatchRow->addWidget(
        new SymbolView(QStringLiteral("stopwatch"), 12, Look::secondaryText(), QSize(16, 16), this));
    m_stopwatchTime = new TextLine(stopwatchText(0), 12, QFont::Normal, Look::primaryText(), this);
    m_stopwatchTime->setTabular(true);
    // The flexible space: the time takes it, so tabular digits never run short of room.
    stopwatchRow->addWidget(m_stopwatchTime, 1);
    m_stopwatchToggle = smallButton(tr("Start"), this);
    connect(m_stopwatchToggle, &QAbstractButton::clicked, this, [this] { m_t.toggleStopwatch(); });
    m_stopwatchReset = smallButton(tr("Reset"), this);
    connect(m_stopwatchReset, &QAbstractButton::clicked, this, [this] { m_t.resetStopwatch(); });
    stopwatchRow->addWidget(m_stopwatchToggle);
    stopwatchRow->addWidget(m_stopwatchReset);
    column->addLayout(stopwatchRow);

    auto* weekRow = new QHBoxLayout;
    weekRow->setSpacing(4);
    // One bar for each of the seven values of Countdown::week, so today's is the rightmost.
    for (int i = 0; i < 7; ++i) {
        auto* bar = new Bar(this);
        weekRow->addWidget(bar, 0, Qt::AlignBottom);
        m_bars << bar;
    }
    weekRow->addSpacing(6);
    m_weekText = new TextLine(QString(), 10, QFont::Normal, Look::secondaryText(), this);
    weekRow->addWidget(m_weekText, 0, Qt::AlignBottom);
    weekRow->addStretch(1);
    column->addLayout(weekRow);
    column->addStretch(1);

    outer->addLayout(column);
    outer->addStretch(1);

    m_arc.setDuration(kArcMs);
    m_arc.setEasingCurve(QEasingCurve::Linear);
    connect(&m_arc, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Keeps the share now drawn, from which the next glide sets out if this one is cut short.
        m_shown = v.toDouble();
        // The cast holds because m_ring is created as a Ring in this constructor.
        static_cast<Ring*>(m_ring)->set(m_shown, m_t.mode() == Countdown::Mode::Rest);
    });
    m_stopwatchTimer.setInterval(kStopwatchRedrawMs);
    connect(&m_stopwatchTimer, &QTimer::timeout, this, &TimerTab::refreshStopwatch);

    connect(&m_t, &Countdown::runningChanged, this, &TimerTab::refresh);
    connect(&m_t, &Countdown::totalChanged, this, &TimerTab::refresh);
    connect(&m_t, &Countdown::modeChanged, this, &TimerTab::refresh);
    connect(&m_t, &Countdown::remainingChanged, this, &TimerTab::refresh);
    connect(&m_t, &Countdown::logChanged, this, &TimerTab::refreshWeek);
    connect(&m_t, &Countdown::stopwatchChanged, this, &TimerTab::followStopwatch);
    // The countdown does not signal changed settings, so they are followed here. The focus length
    // matters to the week because its minutes are sessions times that setting.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == kMascotKey || key == kPomodoroOnlyKey) refreshOptions();
        if (key == QLatin1String("pomodoro.focus")) refreshWeek();
    });

    // Set before the first refresh, which then finds the target unchanged and draws the ring
    // without a glide.
    m_target = m_shown = m_t.progress();
    refreshOptions();
    refresh();
    refreshWeek();
    followStopwatch();
}

void TimerTab::pressMain() {
    if (mainButtonToggles(m_t.running(), m_t.remaining(), m_t.total(), m_t.mode() == Countdown::Mode::Timer))
        m_t.toggle();
    else
        m_t.start(int(std::trunc(m_t.total() / 60)));
}

// One action can bring several signals and so several calls; each reads the countdown afresh, and
// the last one leaves the final state.
void TimerTab::refresh() {
    m_time->setText(clockText(m_t.remaining()));
    const Countdown::Mode mode = m_t.mode();
    m_phase->setText(mode == Countdown::Mode::Focus  ? tr("Focus")
                     : mode == Countdown::Mode::Rest ? tr("Break")
                                                     : tr("Timer"));
    m_main->setText(m_t.running() ? tr("Pause") : tr("Start"));
    refreshOptions();
    refreshProgress();
}

void TimerTab::refreshProgress() {
    const double target = m_t.progress();
    const bool rest = m_t.mode() == Countdown::Mode::Rest;
    // The share is the same but the mode may have changed, so the ring is repainted in its colour.
    // A glide under way goes on undisturbed.
    if (target == m_target) {
        static_cast<Ring*>(m_ring)->set(m_shown, rest);
        return;
    }
    m_target = target;
    m_arc.stop();
    // The arc glides over the second between ticks; tests and snapshots see its end at once.
    if (Motion::settleAtOnce() || !isVisible()) {
        m_shown = target;
        static_cast<Ring*>(m_ring)->set(m_shown, rest);
        return;
    }
    // Sets out from the share now drawn, not from the old target, so a tick that arrives before
    // the last glide has ended causes no jump.
    m_arc.setStartValue(m_shown);
    m_arc.setEndValue(target);
    m_arc.start();
}

void TimerTab::refreshOptions() {
    const Defaults& d = Defaults::shared();
    const QString mascot = d.stringOr(kMascotKey, kDefaultMascot);
    // The mascot belongs to focus phases and breaks; the stored choice "None" hides it there too.
    const bool shown = m_t.mode() != Countdown::Mode::Timer && mascot != QLatin1String("None");
    m_mascot->setText(mascot);
    m_mascot->setVisible(shown);
    m_presetRow->setVisible(!d.boolValue(kPomodoroOnlyKey));
}

void TimerTab::refreshStopwatch() { m_stopwatchTime->setText(stopwatchText(m_t.stopwatch())); }

void TimerTab::followStopwatch() {
    // A set start time is the sign that the stopwatch runs. The constructor and showEvent call
    // this as well, since the stopwatch may have been started before the page existed or while it
    // was hidden.
    const bool on = m_t.stopwatchStart().has_value();
    m_stopwatchToggle->setText(on ? tr("Stop") : tr("Start"));
    refreshStopwatch();
    // Redraws only while someone can see them.
    if (on && isVisible())
        m_stopwatchTimer.start();
    else
        m_stopwatchTimer.stop();
}

void TimerTab::refreshWeek() {
    const QList<int> week = m_t.week();
    // Taking the largest needs a list that is not empty, which holds because week() gives seven
    // values even for an empty log.
    const int largest = *std::max_element(week.begin(), week.end());
    // Keeps the division below away from zero in a week without focus.
    const double scale = largest < 2 ? 1 : largest;
    // The best day gets the full 30 pixels and the others their share: with 100 minutes as the
    // largest, 50 gives 15, 25 gives 8 after rounding, and 0 gives the least height of 2.
    for (qsizetype i = 0; i < m_bars.size() && i < week.size(); ++i)
        m_bars[i]->setFixedHeight(int(std::lround(std::max(kBarLeast, week[i] * kBarTallest / scale))));
    m_weekText->setText(QString::number(m_t.sessionsToday()) + tr(" today · ") + QString::number(m_t.streak()) +
                        tr("-day streak"));
}

void TimerTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The calendar day may have changed while the page was hidden, and no signal tells of that, so
    // the bars, today's count and the streak are worked out again.
    refreshWeek();
    // The widget already counts as visible here, so a running stopwatch gets its redraw timer
    // back.
    followStopwatch();
}

void TimerTab::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_stopwatchTimer.stop();
    m_arc.stop();
    // With the glide stopped, the ring is put at its target, so the page does not come back with a
    // half-moved arc.
    m_shown = m_target;
    static_cast<Ring*>(m_ring)->set(m_shown, m_t.mode() == Countdown::Mode::Rest);
}
