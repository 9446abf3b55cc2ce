#include "settings/BatteryRows.h"

#include "core/NamedColor.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SegmentedControl.h"
#include "settings/SettingsDivider.h"
#include "settings/SimpleRow.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLinearGradient>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

const QString kEmDash = QStringLiteral("—");
const QString kRangeKey = QStringLiteral("range");
// The span choices and their hours, in order.
const QList<std::pair<QString, int>>& spans() {
    static const QList<std::pair<QString, int>> list{
        {QStringLiteral("24 Hours"), 24}, {QStringLiteral("7 Days"), 168}, {QStringLiteral("30 Days"), 720}};
    return list;
}

constexpr int kDividerInset = 52;
constexpr int kHistoryInset = 12;
constexpr int kHistorySpacing = 8;

} // namespace

BatteryStatusRows::BatteryStatusRows(BatteryFeed& feed, QWidget* parent) : QWidget(parent), m_feed(feed) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const std::tuple<const char*, NamedColor, const char*> lines[] = {
        {"battery.100percent", NamedColor::Green, "Status"},
        {"heart.fill", NamedColor::Red, "Health"},
        {"arrow.triangle.2.circlepath", NamedColor::Blue, "Cycle Count"},
        {"thermometer.medium", NamedColor::Orange, "Temperature"},
    };
    for (const auto& [icon, color, title] : lines) {
        if (!m_rows.isEmpty()) column->addWidget(new SettingsDivider(Qt::Horizontal, kDividerInset, this));
        auto* row = new SimpleRow(QLatin1String(icon), color, QLatin1String(title), QString(), QString(), this);
        m_rows << row;
        column->addWidget(row);
    }
    connect(&m_feed, &BatteryFeed::changed, this, &BatteryStatusRows::sync);
    sync();
}

QString BatteryStatusRows::healthText(std::optional<int> health) {
    return health ? QString::number(*health) + QLatin1Char('%') : kEmDash;
}

QString BatteryStatusRows::cyclesText(std::optional<int> cycles) { return cycles ? QString::number(*cycles) : kEmDash; }

QString BatteryStatusRows::temperatureText(std::optional<double> celsius) {
    return celsius ? QString::asprintf("%.1f°C", *celsius) : kEmDash;
}

void BatteryStatusRows::sync() {
    const QString values[] = {m_feed.statusLine(), healthText(m_feed.health()), cyclesText(m_feed.cycles()),
                              temperatureText(m_feed.temperature())};
    for (int i = 0; i < m_rows.size(); ++i) m_rows[i]->value()->setText(values[i]);
}

QStringList BatteryStatusRows::values() const {
    QStringList out;
    for (const SimpleRow* row : m_rows) out << row->value()->text();
    return out;
}

void BatteryStatusRows::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_feed.readHealth();
}

BatteryHistoryRow::BatteryHistoryRow(BatteryFeed& feed, QWidget* parent)
    : QWidget(parent), m_feed(feed), m_choice(std::make_unique<Defaults>(QString())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kHistoryInset, kHistoryInset, kHistoryInset, kHistoryInset);
    column->setSpacing(kHistorySpacing);
    QStringList titles;
    for (const auto& [title, hours] : spans()) titles << title;
    m_picker = new SegmentedControl(kRangeKey, titles, titles.first(), this, *m_choice);
    column->addWidget(m_picker, 0, Qt::AlignLeft);
    connect(m_choice.get(), &Defaults::changed, this, [this] {
        const QString chosen = m_choice->stringOr(kRangeKey, spans().first().first);
        for (const auto& [title, hours] : spans())
            if (title == chosen && hours != m_hours) {
                m_hours = hours;
                rebuild();
            }
    });
    connect(&m_feed, &BatteryFeed::changed, this, &BatteryHistoryRow::rebuild);
    rebuild();
}

BatteryHistoryRow::~BatteryHistoryRow() = default;

void BatteryHistoryRow::setRangeHours(int hours) {
    for (const auto& [title, h] : spans())
        if (h == hours) m_choice->set(kRangeKey, title);
}

QList<BatterySample> BatteryHistoryRow::within(const QList<BatterySample>& history, const QDateTime& now, int hours) {
    const QDateTime limit = now.addSecs(-qint64(hours) * 3600);
    QList<BatterySample> out;
    for (const BatterySample& s : history)
        if (s.date > limit) out << s;
    return out;
}

void BatteryHistoryRow::rebuild() {
    const QList<BatterySample> samples = within(m_feed.history(), Clock::current().now(), m_hours);
    // The same samples draw the same chart: the history changes only every five minutes.
    if (m_chart && m_chart->samples() == samples) return;
    auto* chart = new BatteryChart(samples, this);
    if (m_chart) {
        layout()->replaceWidget(m_chart, chart);
        delete m_chart;
    } else {
        layout()->addWidget(chart);
    }
    m_chart = chart;
}

QString BatteryChart::waitingText() {
    return QStringLiteral("History fills in as Lumbra runs — one sample every 5 minutes.");
}

BatteryChart::BatteryChart(QList<BatterySample> samples, QWidget* parent)
    : QWidget(parent), m_samples(std::move(samples)) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_samples.size() < 2) {
        m_waiting = new TextBlock(waitingText(), 11, QFont::Normal, Look::secondaryText(), this);
        layout->addWidget(m_waiting, 1, Qt::AlignCenter);
        return;
    }
    const QColor green = Look::named(NamedColor::Green);
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Charge"));
    for (const BatterySample& s : m_samples) line->append(double(s.date.toMSecsSinceEpoch()), s.percent);
    auto* floor = new QLineSeries;
    for (const BatterySample& s : m_samples) floor->append(double(s.date.toMSecsSinceEpoch()), 0);
    auto* area = new QAreaSeries(line, floor);
    QLinearGradient fill(0, 0, 0, 1);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor top = green, bottom = green;
    top.setAlphaF(0.35);
    bottom.setAlphaF(0.02);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    area->setBrush(fill);
    area->setPen(Qt::NoPen);
    // The line over the area: its own series on the same points.
    auto* stroke = new QLineSeries;
    stroke->append(line->points());
    stroke->setPen(QPen(green, 2));

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->addSeries(area);
    chart->addSeries(stroke);

    const QColor label = Look::secondaryText();
    QColor grid = label;
    grid.setAlphaF(0.25);
    auto* time = new QDateTimeAxis;
    time->setTitleText(QStringLiteral("Time"));
    time->setTitleVisible(false);
    const qint64 span = m_samples.first().date.secsTo(m_samples.last().date);
    time->setFormat(span > 2 * 86400 ? QStringLiteral("MMM d") : QStringLiteral("HH:mm"));
    time->setTickCount(5);
    time->setLabelsColor(label);
    time->setLabelsFont(Look::font(10));
    time->setGridLineColor(grid);
    time->setLinePen(Qt::NoPen);
    auto* charge = new QValueAxis;
    charge->setTitleText(QStringLiteral("Charge"));
    charge->setTitleVisible(false);
    charge->setRange(0, 100);
    charge->setTickType(QValueAxis::TicksFixed);
    charge->setTickCount(3);
    charge->setLabelFormat(QStringLiteral("%d%%"));
    charge->setLabelsColor(label);
    charge->setLabelsFont(Look::font(10));
    charge->setGridLineColor(grid);
    charge->setLinePen(Qt::NoPen);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(charge, Qt::AlignRight);
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(area), static_cast<QAbstractSeries*>(stroke)}) {
        series->attachAxis(time);
        series->attachAxis(charge);
    }
    // The line series under the area is only its outline's source.
    m_view = new QChartView(chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_view);
}
