/*
 * Draws the battery, system and timer widgets from feeds, which are sets of callables that may
 * each be unset. Each widget builds its fixed parts in the constructor, subscribes render() to its
 * feed and calls it once; render() takes one reading and shows it. The batteries widget replaces
 * its columns on every render, while the other two keep their children and only change values.
 * Control flows back through the feed as well: showing the batteries or system widget asks for
 * newer data, and the timer's buttons call toggle and stop.
 */
#include "widgets/StatusWidgets.h"

#include "core/ClockText.h"
#include "ui/Look.h"
#include "ui/PeekButton.h"
#include "ui/Ring.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "widgets/DesktopWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor named(NamedColor c) { return Look::named(c); }

// A ring with a symbol drawn in the middle.
class SymbolRing : public Ring {
public:
    SymbolRing(double progress, const QColor& color, double width, QString symbol, int symbolSize, QWidget* parent)
        : Ring(progress, color, width, parent), m_symbol(std::move(symbol)), m_symbolSize(symbolSize) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        // The base class paints first, so the symbol lies over the ring. The second painter is
        // opened only after that call returns, since Qt allows one active painter on a widget at a
        // time.
        Ring::paintEvent(e);
        QPainter p(this);
        Symbols::draw(p, m_symbol, rect(), m_symbolSize, Qt::white);
    }

private:
    QString m_symbol;
    int m_symbolSize;
};

// The charging mark: a green bolt on a disc of the background, cutting a gap into the ring.
class BoltMark : public QWidget {
public:
    BoltMark(int symbolSize, int side, QWidget* parent) : QWidget(parent), m_symbolSize(symbolSize) {
        setFixedSize(side, side);
        setObjectName(QStringLiteral("bolt"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The disc has the widget background's colour, so where it overlaps the ring it looks like
        // a gap around the bolt.
        p.setBrush(DesktopWidget::background());
        p.drawEllipse(QRectF(rect()));
        Symbols::draw(p, QStringLiteral("bolt.fill"), rect(), m_symbolSize, Look::named(NamedColor::Green));
    }

private:
    int m_symbolSize;
};

} // namespace

// The battery ring

BatteryRing::BatteryRing(const QString& symbol, std::optional<int> percent, bool charging, int size, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_charging(charging), m_size(size),
      m_ring(
          new SymbolRing(progress(percent), color(percent), size * 0.09, symbol, int(std::lround(size * 0.32)), this)),
      m_caption(widgetLabel(Look::font(13, QFont::DemiBold, DesktopWidget::kRounded), Qt::white, this)) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    // The fixed square keeps the ring in proportion to the stroke and symbol derived from the same
    // size: for 58 the stroke is 5.22 and the symbol 18.56, rounded to 19.
    m_ring->setFixedSize(size, size);
    v->addWidget(m_ring, 0, Qt::AlignHCenter);
    m_caption->setText(caption(percent));
    m_caption->setAlignment(Qt::AlignHCenter);
    v->addWidget(m_caption, 0, Qt::AlignHCenter);
    // Room above the ring for the bolt that sits on its top.
    v->setContentsMargins(0, kBoltRoom, 0, 0);
    if (charging) {
        // The disc leaves about three pixels around the bolt: size 58 gives 10.44, so a symbol of
        // 10 on a disc of 17, the rounded-up 16.44.
        const double boltSize = size * 0.18;
        m_bolt = new BoltMark(int(std::lround(boltSize)), int(std::ceil(boltSize + 6)), this);
        placeBolt();
    }
}

// An unknown percent counts as green, not as low; 20 is still red and 21 is green.
QColor BatteryRing::color(std::optional<int> percent) {
    return percent && *percent <= 20 ? named(NamedColor::Red) : named(NamedColor::Green);
}

// Dividing by 100.0 keeps the fraction, so 57 gives 0.57, where whole-number division would give
// 0. An unknown percent draws an empty ring.
double BatteryRing::progress(std::optional<int> percent) { return percent ? *percent / 100.0 : 0; }

QString BatteryRing::caption(std::optional<int> percent) {
    return percent ? QString::number(*percent) + QLatin1Char('%') : QStringLiteral("—");
}

QString BatteryRing::captionText() const { return m_caption->text(); }

QRect BatteryRing::ringFrame() const { return m_ring->geometry(); }

void BatteryRing::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Qt has the layout place the children before this handler runs, so the ring's geometry is
    // already the new one. The call in the constructor comes before any layout pass, which makes
    // this one necessary.
    placeBolt();
}

void BatteryRing::placeBolt() {
    if (!m_bolt) return;
    const QRect r = m_ring->geometry();
    const int side = m_bolt->width();
    // Centres the disc on the ring's top edge. QRect::center() rounds down, hence the added 1: a
    // 58-wide ring starting at 0 has its centre at 28 and its middle at 29. With the ring's top at
    // 9, a disc of 17 starts at 9 - 8 = 1, so kBoltRoom is enough to keep it from being cut off.
    m_bolt->move(r.center().x() + 1 - side / 2, r.top() - side / 2);
    m_bolt->raise();
}

// The batteries widget

BatteriesWidget::BatteriesWidget(BatteriesFeed feed, QWidget* parent) : QWidget(parent), m_feed(std::move(feed)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(0);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

void BatteriesWidget::render() {
    // The cast relies on the constructor having installed a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Deleting a column also removes it from the layout. The list must be cleared with it, as
    // columns() hands these pointers out.
    qDeleteAll(m_columns);
    m_columns.clear();
    const BatteriesFeed::Reading r = m_feed.read ? m_feed.read() : BatteriesFeed::Reading{};
    constexpr int kSize = 58;
    m_columns << new BatteryRing(QStringLiteral("laptopcomputer"), r.percent, r.plugged, kSize, this);
    // Accessories past the third are left out, and the bolt is reserved for the computer's own
    // ring. Placeholders appear only when there are no accessories at all: one accessory gives two
    // wide columns, none gives four.
    for (const BatteriesFeed::Accessory& a : r.accessories.mid(0, 3))
        m_columns << new BatteryRing(a.symbol, a.percent, false, kSize, this);
    if (r.accessories.isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            // An empty place, level with the rings above their captions.
            auto* place = new QWidget(this);
            auto* v = new QVBoxLayout(place);
            v->setContentsMargins(0, BatteryRing::kBoltRoom, 0, 0);
            v->setSpacing(0);
            auto* circle = new Ring(0, Look::white(0.12), 5, place);
            circle->setFixedSize(kSize, kSize);
            v->addWidget(circle, 0, Qt::AlignHCenter);
            // Stands in for the caption. The columns are centred vertically, so a shorter place
            // would put its circle lower than the battery ring beside it.
            v->addSpacing(22);
            m_columns << place;
        }
    }
    for (QWidget* c : m_columns) {
        row->addWidget(c, 1, Qt::AlignVCenter);
        // Children added to a parent that is already visible start out hidden; this shows them at
        // once.
        c->show();
    }
}

void BatteriesWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The feed decides what counts as stale. Nothing is drawn anew here; fresh values arrive
    // through the subscribed render().
    if (m_feed.refreshIfStale) m_feed.refreshIfStale();
}

void BatteriesWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
}

// The gauge ring

GaugeRing::GaugeRing(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent), m_ring(new Ring(0, color, 6, this)),
      m_number(widgetLabel(Look::font(14, QFont::DemiBold, DesktopWidget::kRounded), Qt::white, m_ring)) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(5);
    m_ring->setFixedSize(42, 42);
    // The number sits in a layout on the ring itself, so it stays centred there. It was created as
    // the ring's child, which needs m_ring to be declared before m_number.
    auto* inRing = new QVBoxLayout(m_ring);
    inRing->setContentsMargins(0, 0, 0, 0);
    m_number->setAlignment(Qt::AlignCenter);
    inRing->addWidget(m_number);
    v->addWidget(m_ring, 0, Qt::AlignHCenter);
    QLabel* name = widgetLabel(Look::font(10, QFont::Bold), Look::secondaryText(), this);
    name->setText(text);
    v->addWidget(name, 0, Qt::AlignHCenter);
}

void GaugeRing::setValue(double value) {
    m_ring->setProgress(value);
    m_number->setText(number(value));
}

QString GaugeRing::number(double value) {
    const double percent = value * 100;
    // Converting a double that qint64 cannot hold is undefined, so NaN, infinities and percents
    // beyond a billion either way become a dash first. Otherwise the fraction is cut, not rounded:
    // 0.579 shows 57.
    if (!std::isfinite(percent) || std::abs(percent) > 1e9) return QStringLiteral("—");
    return QString::number(qint64(std::trunc(percent)));
}

QString GaugeRing::numberText() const { return m_number->text(); }

// The system widget

SystemWidget::SystemWidget(SystemFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)),
      m_temp(widgetLabel(Look::font(11, QFont::DemiBold), Look::secondaryText(), this)),
      m_fanSymbol(new SymbolView(QStringLiteral("fan"), 11, Look::secondaryText(), QSize(14, 14), this)),
      m_end(widgetLabel(Look::font(11, QFont::DemiBold), Look::secondaryText(), this)) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);
    v->addWidget(new WidgetHeading(QStringLiteral("System"), named(NamedColor::Orange), this));
    auto* gauges = new QHBoxLayout;
    gauges->setSpacing(0);
    // The order matters: render() addresses the gauges by index, 0 for CPU, 1 for MEM and 2 for
    // DISK.
    const std::pair<const char*, NamedColor> table[] = {
        {"CPU", NamedColor::Orange}, {"MEM", NamedColor::Purple}, {"DISK", NamedColor::Blue}};
    for (const auto& [name, color] : table) {
        auto* g = new GaugeRing(QLatin1String(name), named(color), this);
        gauges->addWidget(g, 1);
        m_gauges << g;
    }
    v->addLayout(gauges);
    v->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(
        new SymbolView(QStringLiteral("thermometer.medium"), 11, Look::secondaryText(), QSize(14, 14), this));
    bottom->addWidget(m_temp);
    bottom->addStretch(1);
    bottom->addWidget(m_fanSymbol);
    bottom->addWidget(m_end);
    v->addLayout(bottom);
    // Must follow the loop that fills m_gauges, since render() indexes all three without checking.
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

QString SystemWidget::lastText(const SystemFeed::Reading& r) {
    // Only the first fan counts, with its fraction cut: 1234.8 reads 1234.
    if (!r.fans.isEmpty()) return QString::number(qint64(std::trunc(r.fans.first())));
    return QStringLiteral("GPU ") + r.gpuTemp;
}

void SystemWidget::render() {
    const SystemFeed::Reading r = m_feed.read ? m_feed.read() : SystemFeed::Reading{};
    m_gauges[0]->setValue(r.cpu);
    m_gauges[1]->setValue(r.memory);
    m_gauges[2]->setValue(r.disk);
    m_temp->setText(r.cpuTemp.isEmpty() ? QStringLiteral("—") : r.cpuTemp);
    // The symbol follows the same test as lastText(), so it never stands beside the GPU
    // temperature.
    m_fanSymbol->setVisible(!r.fans.isEmpty());
    m_end->setText(lastText(r));
}

QString SystemWidget::temperatureText() const { return m_temp->text(); }
QString SystemWidget::endText() const { return m_end->text(); }
// Asks for the symbol's own hidden flag, so the result is right even before the widget is shown.
bool SystemWidget::showsFan() const { return !m_fanSymbol->isHidden(); }

void SystemWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_feed.poll) m_feed.poll();
}

void SystemWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
}

// The timer widget

TimerWidget::TimerWidget(TimerFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)), m_ring(new Ring(1, named(NamedColor::Orange), 7, this)),
      m_time(widgetLabel(Look::font(22, QFont::DemiBold, DesktopWidget::kRounded), Qt::white, m_ring)),
      m_phase(widgetLabel(Look::font(10, QFont::DemiBold), Look::secondaryText(), m_ring)),
      m_toggle(new PeekButton(
          QStringLiteral("play.fill"), QStringLiteral("Start"), 13,
          [this] {
              // The click does not touch the display; the button's symbol and help change when the
              // feed triggers render().
              if (m_feed.toggle) m_feed.toggle();
          },
          this)),
      m_stop(new PeekButton(
          QStringLiteral("stop.fill"), QStringLiteral("Stop"), 13,
          [this] {
              if (m_feed.stop) m_feed.stop();
          },
          this)) {
    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);
    v->addStretch(1);
    m_ring->setFixedSize(100, 100);
    auto* inRing = new QVBoxLayout(m_ring);
    inRing->setContentsMargins(0, 0, 0, 0);
    inRing->setSpacing(0);
    // The stretches above and below keep the time and phase together as one block in the middle of
    // the ring.
    inRing->addStretch(1);
    for (QLabel* l : {m_time, m_phase}) {
        l->setAlignment(Qt::AlignHCenter);
        inRing->addWidget(l);
    }
    inRing->addStretch(1);
    v->addWidget(m_ring, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    buttons->addStretch(1);
    for (PeekButton* b : {m_toggle, m_stop}) {
        b->setColor(named(NamedColor::Orange));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addStretch(1);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

// A paused countdown keeps its place on the ring: paused at 0.4 gives 0.4. With neither flag set
// the stored progress is ignored and the ring is full.
double TimerWidget::ringProgress(const TimerFeed::Reading& r) { return r.running || r.paused ? r.progress : 1; }

QString TimerWidget::phase(TimerFeed::Mode mode) {
    switch (mode) {
    case TimerFeed::Mode::Focus: return QStringLiteral("Focus");
    case TimerFeed::Mode::Rest: return QStringLiteral("Break");
    // Leaves the switch for the shared return below, which also gives a value outside the
    // enumeration a text. With no default case, compilers can warn about an unhandled new mode.
    case TimerFeed::Mode::Timer: break;
    }
    return QStringLiteral("Timer");
}

void TimerWidget::render() {
    const TimerFeed::Reading r = m_feed.read ? m_feed.read() : TimerFeed::Reading{};
    m_ring->setProgress(ringProgress(r));
    m_time->setText(clockText(r.remaining));
    m_phase->setText(phase(r.mode));
    // Only running matters here, so a paused timer offers Start, just like an idle one. The
    // accessible name changes along with the tooltip, because the button shows no text.
    m_toggle->setSymbol(r.running ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    const QString help = r.running ? QStringLiteral("Pause") : QStringLiteral("Start");
    m_toggle->setToolTip(help);
    m_toggle->setAccessibleName(help);
}

QString TimerWidget::timeText() const { return m_time->text(); }
QString TimerWidget::phaseText() const { return m_phase->text(); }

void TimerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
}
