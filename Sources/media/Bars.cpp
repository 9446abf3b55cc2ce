/*
 * Five bar heights are moved here and painted as the music visualizer. refresh() is the hub: a
 * change of playing state, size, settings or visibility goes through it, and it picks the face,
 * takes or drops the meter and decides which timer runs. On the live face a reading draws a frame,
 * and m_timer stands in when readings stay away for kQuietMs; the stepped face uses the same timer
 * to start eased steps. Both end in m_heights, which paintEvent() draws with the face refresh()
 * stored.
 */
#include "media/Bars.h"

#include "media/AudioLevels.h"
#include "media/NowPlaying.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/ArtTint.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace {

// The spectrum meter of the system's output.
class SystemMeter : public Bars::Meter {
public:
    void retain() override { AudioLevels::shared().retain(); }
    void release() override { AudioLevels::shared().release(); }
    bool running() const override { return AudioLevels::shared().running(); }
    double band(int i) const override { return AudioLevels::shared().band(i); }
    QMetaObject::Connection onRead(QObject* context, const std::function<void()>& read) override {
        return QObject::connect(&AudioLevels::shared(), &AudioLevels::read, context, read);
    }
};

SystemMeter systemMeter;
// Shared by the bar views and never null, since setMeter() turns nullptr into systemMeter. hold()
// releases whichever meter is installed at that moment, so swap meters while no view holds one.
Bars::Meter* installed = &systemMeter;
// As wide as a stepped bar, so a flat bar with its rounded ends shows as a dot.
constexpr double kFlat = 3;
constexpr int kFrameMs = 16; // at most 60 frames a second
// Both the timer's interval and the ease's duration, so one step runs into the next without a
// pause.
constexpr int kStepMs = 300;
// Frames that follow readings: after this long without one (a suspended output, a meter that
// stopped) the bars go on on their own timer until they have settled.
constexpr int kQuietMs = 64;
// Settled without readings, they look this often whether the meter still runs.
constexpr int kRestMs = 250;
// Seconds from 1970 to 1 January 2001.
constexpr double kReferenceDate = 978307200;

} // namespace

void Bars::setMeter(Meter* meter) { installed = meter ? meter : &systemMeter; }

Bars::Bars(bool playing, bool tall, bool always, QWidget* parent)
    : QWidget(parent), m_playing(playing), m_tall(tall), m_always(always) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Bars::tick);
    m_quiet.setSingleShot(true);
    // No reading came within the wait, be it kQuietMs or kRestMs: the frame timer takes over, and
    // tick() decides whether to rest again.
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        ++m_wakeUps;
        m_timer.start(kFrameMs);
    });
    m_ease.setDuration(kStepMs);
    m_ease.setEasingCurve(QEasingCurve::InOutQuad);
    m_ease.setStartValue(0.0);
    m_ease.setEndValue(1.0);
    connect(&m_ease, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double f = v.toDouble();
        for (int i = 0; i < 5; ++i) m_heights[i] = m_from[i] + (m_to[i] - m_from[i]) * f;
        update();
    });
    watchSettings(this, {"visualizer.enabled", "visualizer.audioReactive", "motion.reduce"}, [this] { refresh(); });
    connect(&NowPlaying::shared(), &NowPlaying::artworkChanged, this, [this] {
        m_tint = ArtTint::color(NowPlaying::shared().artwork());
        update();
    });
    m_tint = ArtTint::color(NowPlaying::shared().artwork());
    setFixedSize(sizeHint());
    m_face = face();
}

// A view destroyed on screen still has to match its retain, or the meter would keep a user that is
// gone.
Bars::~Bars() { hold(false); }

void Bars::setPlaying(bool playing) {
    if (playing == m_playing) return;
    m_playing = playing;
    refresh();
}

void Bars::setTall(bool tall) {
    if (tall == m_tall) return;
    m_tall = tall;
    setFixedSize(sizeHint());
    refresh();
}

// The order matters: a visualizer that is off gives the note even while music plays, unless the
// view always shows bars. Stepped also stands for paused and reduced motion; refresh() and step()
// then keep the bars flat.
Bars::Face Bars::face() const {
    const Defaults& d = Defaults::shared();
    if (!d.boolValue("visualizer.enabled") && !m_always) return Face::Note;
    if (!m_playing || !d.boolValue("visualizer.audioReactive") || d.boolValue("motion.reduce")) return Face::Stepped;
    return Face::Live;
}

QColor Bars::tint() const { return m_tint; }

// The waits for a reading count too, so a live face resting in silence still reports true.
bool Bars::animating() const {
    return m_timer.isActive() || m_quiet.isActive() || m_ease.state() == QAbstractAnimation::Running;
}

// A band of 1 fills the view's height: 15 + 3 = 18 when tall, 12 + 3 = 15 otherwise; a band of 0
// leaves 3. The wave swings between 4 and 14, which fits both sizes.
double Bars::target(int bar, bool tall, std::optional<double> band, double seconds) {
    if (band) return (tall ? 15 : 12) * *band + 3;
    return 5 * std::sin(1.3 * bar + (0.7 * bar + 3.1) * seconds) + 9;
}

// Bars jump up and sink slowly: from 3 towards 13 one frame reaches 11.5, from 13 towards 3 only
// 10.6.
double Bars::smoothed(double height, double target) {
    return height + (target - height) * (height < target ? 0.85 : 0.24);
}

double Bars::waveTime() { return Clock::current().msecsSinceEpoch() / 1000.0 - kReferenceDate; }

bool Bars::frame() {
    const bool live = installed && installed->running();
    const double t = live ? 0 : waveTime();
    bool moved = false;
    for (int i = 0; i < 5; ++i) {
        const double h =
            smoothed(m_heights[i], target(i, m_tall, live ? std::optional(installed->band(i)) : std::nullopt, t));
        // Less than a hundredth of a pixel shows nowhere: bars at rest (silence) cost no repaint.
        moved = moved || std::abs(h - m_heights[i]) >= 0.01;
        // Stored even when the change is too small to repaint, so the bar keeps closing in on its
        // target.
        m_heights[i] = h;
    }
    if (moved) update();
    return moved;
}

void Bars::tick() {
    ++m_wakeUps;
    if (m_face != Face::Live) {
        step();
        return;
    }
    // Waiting for readings, at rest: sleep until the next one, looking now and then whether the
    // meter still runs (without it the wave moves on).
    if (!frame() && paced() && installed->running()) {
        // Only a paced face may rest, because a reading wakes it at once. Without that connection
        // new sound could wait up to kRestMs to show.
        m_timer.stop();
        m_quiet.start(kRestMs);
    }
}

void Bars::reading() {
    ++m_wakeUps;
    // The reading takes over the pacing; a frame timer left running would smooth the bars twice as
    // often and make them move faster. Restarting m_quiet below pushes the fallback back by
    // kQuietMs each time.
    m_timer.stop();
    frame();
    m_quiet.start(kQuietMs);
}

void Bars::step() {
    const bool still = !m_playing || Defaults::shared().boolValue("motion.reduce");
    // Starting from where the bars stand now keeps them from jumping when a step cuts into an
    // ease.
    m_from = m_heights;
    // The upper bound is exclusive, so a moving bar gets a whole height from 4 to 14.
    for (int i = 0; i < 5; ++i) m_to[i] = still ? kFlat : QRandomGenerator::global()->bounded(4, 15);
    // start() does nothing on a running animation, and the previous ease may still be running when
    // the next tick comes.
    m_ease.stop();
    m_ease.start();
}

void Bars::hold(bool on) {
    if (on == m_holding) return;
    m_holding = on;
    if (!installed) return;
    if (on) {
        installed->retain();
        m_reading = installed->onRead(this, [this] { reading(); });
    } else {
        // Disconnected before the release, so that nothing the meter does while stopping reaches
        // reading().
        disconnect(m_reading);
        m_reading = {};
        installed->release();
    }
}

void Bars::refresh() {
    const Face f = face();
    m_face = f;
    const bool visible = isVisible();
    const bool still = !m_playing || Defaults::shared().boolValue("motion.reduce");
    // Must come before the branches below: paced() tells of the connection that hold() makes or
    // drops here.
    hold(visible && f == Face::Live);
    if (!visible || f == Face::Note || (f == Face::Stepped && still)) {
        m_timer.stop();
        m_quiet.stop();
        m_ease.stop();
        // A stepped face that stops or is hidden goes flat, so it starts from dots next time; a
        // hidden live face keeps its heights.
        if (f == Face::Stepped) m_heights = {kFlat, kFlat, kFlat, kFlat, kFlat};
    } else if (f == Face::Live && paced()) {
        // The next reading draws the next frame; without one soon the bars time their own.
        if (m_timer.interval() != kFrameMs) m_timer.stop();
        m_ease.stop();
        // A wait or frame timer already under way is left alone, so repeated refreshes don't put
        // off the next frame.
        if (!m_timer.isActive() && !m_quiet.isActive()) m_quiet.start(kQuietMs);
    } else {
        m_quiet.stop();
        const int interval = f == Face::Live ? kFrameMs : kStepMs;
        // Both faces share m_timer, and its interval tells which one started it. Refreshing
        // without a change of face leaves the rhythm as it is.
        if (!m_timer.isActive() || m_timer.interval() != interval) {
            m_ease.stop();
            m_timer.start(interval);
            if (f == Face::Stepped) step(); // the first tick comes when the face is shown
        }
    }
    update();
}

QSize Bars::sizeHint() const { return {m_tall ? 28 : 24, m_tall ? 18 : 15}; }

void Bars::showEvent(QShowEvent*) { refresh(); }
void Bars::hideEvent(QHideEvent*) { refresh(); }

void Bars::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint();
    // The face as the last refresh found it: every change of what it depends on refreshes.
    const Face f = m_face;
    if (f == Face::Note) {
        QColor c = color;
        c.setAlphaF(c.alphaF() * 0.8f);
        Symbols::draw(p, "music.note", rect(), m_tall ? 12 : 10, c);
        return;
    }
    // The bars fit the width of sizeHint(): wide ones take 5 * 3.5 + 4 * 2.5 = 27.5 of 28, the
    // others 5 * 3 + 4 * 2 = 23 of 24.
    const bool wide = f == Face::Live && m_tall;
    const double w = wide ? 3.5 : 3, gap = wide ? 2.5 : (f == Face::Live ? 2 : 2);
    const double total = 5 * w + 4 * gap;
    double x = (width() - total) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (double h : m_heights) {
        const QRectF bar(x, (height() - h) / 2, w, h);
        p.drawRoundedRect(bar, w / 2, w / 2);
        x += w + gap;
    }
}
