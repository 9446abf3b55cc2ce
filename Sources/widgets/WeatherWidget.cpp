/*
 * Fills a fixed set of labels from one weather reading and rebuilds the parts whose symbols or
 * number vary. The constructor lays everything out once; render then runs at the end of
 * construction and on each notice from the feed, replacing the large symbol and the hour columns.
 * It also leaves the sky colours in m_sky, which paintEvent turns into the background. Showing the
 * widget asks for a refresh when the reading is too old.
 */
#include "widgets/WeatherWidget.h"

#include "platform/base/Clock.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "widgets/DesktopWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString degrees(int value) { return QString::number(value) + QChar(0x00B0); }

} // namespace

// The two row layouts start without a parent and are owned by the widget's layout once addLayout
// takes them. They begin empty, and render fills them.
WeatherWidget::WeatherWidget(WeatherFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)), m_place(widgetLabel(Look::font(14, QFont::DemiBold), Qt::white, this)),
      m_temp(widgetLabel(Look::font(42, QFont::Light, DesktopWidget::kRounded), Qt::white, this)),
      m_symbolRow(new QHBoxLayout), m_condition(widgetLabel(Look::font(12, QFont::DemiBold), Qt::white, this)),
      m_range(widgetLabel(Look::font(12, QFont::DemiBold), Qt::white, this)), m_hoursRow(new QHBoxLayout) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(0);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    auto* placeRow = new QHBoxLayout;
    placeRow->setSpacing(4);
    placeRow->addWidget(m_place, 0, Qt::AlignVCenter);
    placeRow->addWidget(new SymbolView(QStringLiteral("location.fill"), 9, Qt::white, QSize(11, 11), this), 0,
                        Qt::AlignVCenter);
    // The stretch takes the spare width, so the pin stays right beside the place name.
    placeRow->addStretch(1);
    left->addLayout(placeRow);
    left->addWidget(m_temp);
    top->addLayout(left);
    top->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    m_symbolRow->setContentsMargins(0, 0, 0, 0);
    right->addLayout(m_symbolRow);
    m_condition->setAlignment(Qt::AlignRight);
    // A long status ("Location off — set a city …") wraps within the right half instead of running
    // under the place and the temperature.
    m_condition->setWordWrap(true);
    // The label's own alignment places its wrapped lines; the one given to addWidget places the
    // label in the column.
    m_range->setAlignment(Qt::AlignRight);
    right->addWidget(m_condition, 0, Qt::AlignRight);
    right->addWidget(m_range, 0, Qt::AlignRight);
    right->addStretch(1);
    top->addLayout(right);
    v->addLayout(top);
    // The stretch pushes the hours to the bottom edge, and the spacing keeps at least 6 between
    // them and the top half.
    v->addStretch(1);
    v->addSpacing(6);
    m_hoursRow->setSpacing(0);
    v->addLayout(m_hoursRow);

    // Comes last because render writes to the labels and rows made above. The direct call fills
    // the view without waiting for a notice.
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

// r.temp decides between forecast and status: without it the status text replaces the condition,
// and the symbol and range go. The hours depend only on r.hours.
void WeatherWidget::render() {
    const WeatherFeed::Reading r = m_feed.read ? m_feed.read() : WeatherFeed::Reading{};
    const auto tint = [this](const QString& symbol) { return m_feed.tint ? m_feed.tint(symbol) : QColor(Qt::white); };
    // Without a forecast the condition is unknown: no sun over a clear sky, the plain background.
    m_sky = r.temp ? r.sky : QList<QColor>{};
    m_place->setText(r.city.isEmpty() ? QStringLiteral("My Location") : r.city);
    m_temp->setText(r.temp ? degrees(*r.temp) : QStringLiteral("--"));
    // Deleting the widget also takes it out of its row, so symbols do not pile up; on the first
    // pass the pointer is null and nothing happens.
    delete m_symbol;
    m_symbol = r.temp ? new SymbolView(r.symbol, 20, tint(r.symbol), QSize(26, 22), this) : nullptr;
    if (m_symbol) m_symbolRow->addWidget(m_symbol, 0, Qt::AlignRight);
    m_condition->setText(r.temp ? r.condition : r.status);
    // Measured after setText, as the width follows the new text: an advance of 100 gives 102 on
    // one line, one of 300 is held at 180 and wraps.
    m_condition->setFixedWidth(std::min(m_condition->fontMetrics().horizontalAdvance(m_condition->text()) + 2, 180));
    m_range->setText(r.temp ? QStringLiteral("H:") + degrees(r.hi) + QStringLiteral(" L:") + degrees(r.lo) : QString());
    m_range->setVisible(r.temp.has_value());

    // The hour labels are children of the columns and die with them, so both lists have to be
    // emptied together.
    qDeleteAll(m_columns);
    m_columns.clear();
    m_hourLabels.clear();
    const QLocale locale;
    // Fewer hours than kHours give fewer columns, and none leaves the row empty.
    for (int i = 0; i < std::min<qsizetype>(kHours, r.hours.size()); ++i) {
        const WeatherFeed::Hour& h = r.hours[i];
        auto* column = new QWidget(this);
        auto* c = new QVBoxLayout(column);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(5);
        QLabel* name = widgetLabel(Look::font(11, QFont::DemiBold), Look::white(0.8), column);
        name->setText(hourLabel(i, h.time, locale));
        c->addWidget(name, 0, Qt::AlignHCenter);
        c->addWidget(new SymbolView(h.symbol, 15, tint(h.symbol), QSize(20, 18), column), 0, Qt::AlignHCenter);
        QLabel* temp = widgetLabel(Look::font(13, QFont::DemiBold), Qt::white, column);
        temp->setText(degrees(h.temp));
        c->addWidget(temp, 0, Qt::AlignHCenter);
        // Equal stretch shares the row evenly: six columns get a sixth each, four a quarter.
        m_hoursRow->addWidget(column, 1);
        // A child created while its parent is already on screen starts hidden.
        column->show();
        m_columns << column;
        m_hourLabels << name;
    }
    // The labels repaint themselves; this is for the background, whose colours may have changed.
    update();
}

// The comparison is strict: exactly 1,800,000 ms is still fresh, and so is a time ahead of now,
// whose difference is negative.
bool WeatherWidget::stale(const std::optional<QDateTime>& updated, const QDateTime& now) {
    return !updated || !updated->isValid() || updated->msecsTo(now) > qint64(kStaleSeconds * 1000);
}

QString WeatherWidget::hourLabel(int index, const QDateTime& time, const QLocale& locale) {
    if (index == 0) return QStringLiteral("Now");
    // A locale with a day period keeps it ("3 PM"); one without shows the 24-hour hour ("15").
    const bool twelve = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
    // Formats the hour as the given time carries it, with no zone conversion here.
    return locale.toString(time, twelve ? QStringLiteral("h AP") : QStringLiteral("HH"));
}

QString WeatherWidget::placeText() const { return m_place->text(); }
QString WeatherWidget::temperatureText() const { return m_temp->text(); }
QString WeatherWidget::conditionText() const { return m_condition->text(); }
QString WeatherWidget::rangeText() const { return m_range->text(); }
// Asks for the label's own hidden flag, since isVisible would also be false while the whole widget
// is off screen.
bool WeatherWidget::rangeShown() const { return !m_range->isHidden(); }

QStringList WeatherWidget::hourLabels() const {
    QStringList out;
    for (QLabel* l : m_hourLabels) out << l->text();
    return out;
}

// A missing callback skips the request, and what was last rendered stays up.
void WeatherWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_feed.refresh && m_feed.read && stale(m_feed.read().updated, now())) m_feed.refresh();
}

void WeatherWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
    // An empty m_sky gives the plain background at both ends, hence a flat fill. A single colour
    // fades into that background, and colours past the second are unused.
    g.setColorAt(0, m_sky.value(0, DesktopWidget::background()));
    g.setColorAt(1, m_sky.value(1, DesktopWidget::background()));
    DesktopWidget::fillBackground(p, rect(), g);
}
