/*
 * Scrolls a script upwards at a set speed, with its distance computed from elapsed time instead of
 * counted frames. A timer tick asks the tab for the distance and hands it to the reading area,
 * whose repaint draws the script from cached image strips and fades the edges. Settings flow one
 * way: the slider writes to Defaults, and the change signal leads to refresh(), which updates
 * text, font and controls. Play, pause and restart each advance m_run, which voids time bookings
 * still waiting in the event queue.
 */
#include "quicktools/RolleoTab.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/PanelFocus.h"
#include "ui/IslandButton.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QString kScriptKey = QStringLiteral("rolleo.script");
const QString kSpeedKey = QStringLiteral("rolleo.speed");
const QString kFontKey = QStringLiteral("rolleo.fontSize");
// The default of 30 serves both settings: points a second for the speed and the size of the font.
constexpr double kMinSpeed = 5, kMaxSpeed = 120, kDefaultSize = 30;
constexpr int kKeptStrips = 8;

// Asks contains() first, so a stored 0 counts as a value and not as unset; the callers then clamp
// it into their range.
double setting(const QString& key) {
    const Defaults& d = Defaults::shared();
    return d.contains(key) ? d.doubleValue(key) : kDefaultSize;
}
} // namespace

// ---- the laid-out script ----

void RolleoScript::setText(const QString& text) {
    // Unchanged values keep the layout. refresh() sets text and font after every speed change too,
    // and without these guards each slider step would lay the script out again.
    if (text == m_text) return;
    m_text = text;
    m_layout.reset();
}

void RolleoScript::setFont(const QFont& font) {
    if (font == m_font) return;
    m_font = font;
    m_layout.reset();
}

void RolleoScript::setWidth(int width) {
    if (width == m_width) return;
    m_width = width;
    m_layout.reset();
}

// Builds the lines and drops every strip, since those show the old layout. The setters only reset
// m_layout, so height() and draw() call this before they use anything derived from it.
void RolleoScript::layout() {
    m_strips.clear();
    m_recent.clear();
    m_made = 0;
    // A text layout breaks lines only at the line separator; the script's line feeds are breaks.
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    // Keeps the shaped glyphs after endLayout(), because the same layout is drawn again for each
    // new strip.
    m_layout->setCacheEnabled(true);
    double y = 0;
    m_layout->beginLayout();
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid()) break;
        // At least 1, as the width is 0 until the area has a size.
        line.setLineWidth(std::max(1, m_width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();
    m_height = y;
}

double RolleoScript::height() {
    if (!m_layout) layout();
    return m_height;
}

// Returns the image of one 256-point slice, making it if needed. The reference holds only until
// the next call, which may evict or move entries. Needs a finished layout.
const QImage& RolleoScript::strip(int index, qreal dpr) {
    // Strips are made in device pixels, so another pixel ratio voids them; the layout is in points
    // and stays.
    if (dpr != m_dpr) {
        m_dpr = dpr;
        m_strips.clear();
        m_recent.clear();
    }
    // Moves the index to the newest end before anything is evicted, so the strip being asked for
    // is never the one dropped.
    m_recent.removeOne(index);
    m_recent.append(index);
    auto it = m_strips.find(index);
    if (it != m_strips.end()) return *it;
    while (m_recent.size() > kKeptStrips) m_strips.remove(m_recent.takeFirst());
    QImage image(QSize(std::max(1, m_width), kStrip) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Look::primaryText());
        // Shifts the script so this slice lands at the image's top: strip 2 moves up 512 points.
        // The clip rectangle passed to draw() spares the lines outside the slice.
        p.translate(0, -double(index) * kStrip);
        m_layout->draw(&p, QPointF(0, 0), {}, QRectF(0, double(index) * kStrip, m_width, kStrip));
    }
    ++m_made;
    return *m_strips.insert(index, image);
}

void RolleoScript::draw(QPainter& painter, const QRect& area, double top) {
    if (!m_layout) layout();
    if (m_height <= 0) return;
    // Picks the strips that meet the area. With a script 600 high there are 3; at top -300 in an
    // area 200 high, first and last are both 1. Scrolled past the end, at top -800, first is 3 and
    // last 2, so nothing is drawn.
    const int count = int(std::ceil(m_height / kStrip));
    const int first = std::max(0, int(std::floor(-top / kStrip)));
    const int last = std::min(count - 1, int(std::floor((area.height() - top) / kStrip)));
    const qreal dpr = painter.device()->devicePixelRatioF();
    for (int i = first; i <= last; ++i) {
        // Whole device pixels, so the cached glyphs are copied, not resampled.
        const double y = std::round((area.top() + top + double(i) * kStrip) * dpr) / dpr;
        painter.drawImage(QPointF(area.left(), y), strip(i, dpr));
    }
}

// ---- the reading area ----

RolleoArea::RolleoArea(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void RolleoArea::setDistance(double distance) {
    m_distance = distance;
    update();
}

void RolleoArea::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit entered();
}

// Composes the frame in an image of its own, because the fade erases by alpha and would also erase
// whatever the target painter already holds.
void RolleoArea::render(QPainter& painter) {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    if (pixels.isEmpty()) return;
    m_script.setWidth(width());
    // Frame and mask are kept between frames and made anew only when the pixel size changes.
    if (m_frame.size() != pixels) {
        m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(dpr);
        // Clear, black, black, clear: the outer thirds fade out.
        m_mask = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_mask.setDevicePixelRatio(dpr);
        m_mask.fill(Qt::transparent);
        QPainter mp(&m_mask);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(1.0 / 3, Qt::black);
        fade.setColorAt(2.0 / 3, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        mp.fillRect(QRectF(0, 0, width(), height()), fade);
    }
    m_frame.fill(Qt::transparent);
    {
        QPainter p(&m_frame);
        // At distance 0 the first line starts at mid-height: 150 in an area 300 high. A distance
        // of 200 puts it at -50.
        m_script.draw(p, rect(), height() / 2.0 - m_distance);
        // DestinationIn multiplies what is drawn by the mask's alpha, so the mask's color does not
        // matter.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, m_mask);
    }
    painter.drawImage(0, 0, m_frame);
}

void RolleoArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render(p);
}

// ---- the tab ----

QString RolleoTab::emptyText() {
    return QStringLiteral("Write your script in Settings › Rolleo, then press Play here.");
}

RolleoTab::RolleoTab(QWidget* parent) : QWidget(parent), m_last(Clock::current().now()) {
    setFocusPolicy(Qt::ClickFocus);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_placeholder = new Placeholder(QStringLiteral("text.bubble.fill"), emptyText(), this);
    stack->addWidget(m_placeholder);

    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_area = new RolleoArea(m_body);
    column->addWidget(m_area, 1);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    m_play = new IslandButton(QStringLiteral("Play"), m_body);
    m_restart = new IslandButton(QStringLiteral("Restart"), m_body);
    m_slider = new IslandSlider(kMinSpeed, kMaxSpeed, m_body);
    m_slider->setControlSize(IslandSlider::Size::Small);
    m_slider->setFixedWidth(140);
    m_speedLabel = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), m_body);
    m_speedLabel->setTabular(true);
    // Space belongs to the tab, never to a focused button.
    for (QWidget* w :
         {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_restart), static_cast<QWidget*>(m_slider)})
        w->setFocusPolicy(Qt::NoFocus);
    controls->addStretch(1);
    controls->addWidget(m_play);
    controls->addWidget(m_restart);
    controls->addWidget(m_slider);
    controls->addWidget(m_speedLabel);
    controls->addStretch(1);
    column->addLayout(controls);
    stack->addWidget(m_body);

    connect(m_play, &QAbstractButton::clicked, this, [this] {
        // Pressing Play is reaching for the prompter: Space should pause it next.
        if (PanelFocus* focus = PanelFocus::current()) focus->makeKey();
        togglePlay();
    });
    // Space works wherever the keyboard is in the panel while the prompter shows; none of its
    // controls types text.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::WindowShortcut);
    connect(space, &QShortcut::activated, this, [this] {
        if (!m_body->isVisible()) return;
        togglePlay();
    });
    connect(m_restart, &QAbstractButton::clicked, this, &RolleoTab::restart);
    // Only the setting is written here; the label and the clamped speed follow through
    // Defaults::changed and refresh().
    connect(m_slider, &IslandSlider::moved, this, [](double v) { Defaults::shared().set(kSpeedKey, v); });
    connect(m_area, &RolleoArea::entered, this, [this] {
        // Pointing in pauses but never starts, hence the test before the toggle.
        if (m_playing) togglePlay();
    });
    connect(&Defaults::shared(), &Defaults::changed, this, &RolleoTab::settingsChanged);
    // The default coarse timer may be off by some percent, which would show as uneven scrolling.
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &RolleoTab::frame);
    // Comes last, as it touches the placeholder, the body, the area and the controls made above.
    refresh();
}

double RolleoTab::speed() const { return std::clamp(setting(kSpeedKey), kMinSpeed, kMaxSpeed); }

double RolleoTab::fontSize() const { return std::clamp(setting(kFontKey), 14.0, 60.0); }

QString RolleoTab::script() const { return Defaults::shared().stringOr(kScriptKey, QString()); }

// Returns the stored distance plus the time since m_last at the current speed: 100 points and half
// a second at 30 give 115. The booking is queued, so the caller sees no state change during the
// call. Distance and time are booked together; moving only one would count a span twice or lose
// it.
double RolleoTab::scroll(const QDateTime& date) {
    if (!m_playing) return m_offset;
    const double elapsed = double(m_last.msecsTo(date)) / 1000.0;
    const double distance = m_offset + elapsed * speed();
    // Play, pause and Restart in between set their own start; a late booking must not undo them.
    QMetaObject::invokeMethod(
        this,
        [this, distance, date, run = m_run] {
            if (run != m_run) return;
            m_offset = distance;
            m_last = date;
        },
        Qt::QueuedConnection);
    return distance;
}

// Changes only the state, the button and the timer. The caller must have settled m_offset and
// m_last before.
void RolleoTab::setPlaying(bool playing) {
    if (playing == m_playing) return;
    m_playing = playing;
    m_play->setText(m_playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    // "Pause" and "Play" differ in width, so the row has to be laid out again.
    m_play->updateGeometry();
    updateTimer();
}

void RolleoTab::togglePlay() {
    // Voids bookings still queued, which would otherwise overwrite the distance and time set
    // below.
    ++m_run;
    const QDateTime now = Clock::current().now();
    // A pause keeps the distance up to this moment, booked or not.
    if (m_playing) m_offset += double(m_last.msecsTo(now)) / 1000.0 * speed();
    // Set on starting as well, so the time spent paused is not scrolled: playing resumes from the
    // same distance.
    m_last = now;
    setPlaying(!m_playing);
    m_area->setDistance(m_offset);
}

// Leaves the playing state alone: a running script goes on from the beginning, a paused one waits
// there.
void RolleoTab::restart() {
    ++m_run;
    m_offset = 0;
    m_last = Clock::current().now();
    m_area->setDistance(0);
}

void RolleoTab::frame() { m_area->setDistance(scroll(Clock::current().now())); }

void RolleoTab::settingsChanged(const QString& key) {
    if (key == kScriptKey || key == kSpeedKey || key == kFontKey) refresh();
}

// Brings the whole tab in line with the settings; safe to repeat, since unchanged text and font
// cost no new layout. Exactly one of placeholder and body is left unhidden.
void RolleoTab::refresh() {
    const QString text = script();
    const bool empty = text.isEmpty();
    m_placeholder->setVisible(empty);
    m_body->setVisible(!empty);
    m_area->script().setText(text);
    m_area->script().setFont(Look::font(int(std::lround(fontSize())), QFont::DemiBold));
    const double v = speed();
    m_slider->setValue(v);
    // The label drops the fraction while the scrolling keeps it: 42.7 reads "42 pt/s".
    m_speedLabel->setText(QString::number(static_cast<long long>(std::trunc(v))) + QStringLiteral(" pt/s"));
    // While paused no timer repaints the area, so a new script or font needs this to show.
    m_area->update();
    updateTimer();
}

// The one place that starts or stops the frame timer; call it after a change of playing,
// visibility or script.
void RolleoTab::updateTimer() {
    const bool run = m_playing && isVisible() && !script().isEmpty();
    // Leaves a timer that is already right alone, so a settings change does not restart its
    // interval in mid-frame.
    if (run == m_frames.isActive()) return;
    if (!run) {
        m_frames.stop();
        return;
    }
    const QScreen* s = screen();
    // Falls back to 60 when the screen reports no usable rate. 60 Hz gives 16 ms, 144 Hz gives 6;
    // the minimum of 1 keeps the interval from reaching 0.
    const double rate = s && s->refreshRate() > 1 ? s->refreshRate() : 60.0;
    m_frames.start(std::max(1, int(1000.0 / rate)));
}

void RolleoTab::keyPressEvent(QKeyEvent* event) {
    // Ignores the keypad flag, but Space with Shift, Ctrl or another modifier goes on to the base
    // class.
    if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        togglePlay();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RolleoTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Takes the keyboard only if nothing in the window has it, so showing the tab does not pull
    // focus from another field.
    if (!window()->focusWidget()) setFocus(Qt::OtherFocusReason);
    updateTimer();
}

void RolleoTab::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The visibility test in updateTimer() stops the frames of a hidden tab.
    updateTimer();
}
