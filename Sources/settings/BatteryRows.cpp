/*
 * Fills the Battery pane's status lines and draws its charge history, both from a BatteryFeed and
 * both renewed on its changed signal. The status rows are made once and only their texts are
 * replaced, while the history row swaps in a new BatteryChart whenever the samples in its span
 * differ. The chosen span travels through a small Defaults object owned by the history row, so a
 * click on the picker and a call to setRangeHours() take the same path.
 */
#include "settings/BatteryRows.h"

#include "core/NamedColor.h"
#include "platform/base/Clock.h"
#include "platform/base/EngineModule.h"
#include "platform/files/Defaults.h"
#include "settings/BatteryChartModule.h"
#include "settings/SegmentedControl.h"
#include "settings/SettingsDivider.h"
#include "settings/SimpleRow.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QVBoxLayout>

namespace {

const QString kEmDash = QStringLiteral("—");
const QString kRangeKey = QStringLiteral("range");
// The span choices and their hours, in order.
const QList<std::pair<QString, int>>& spans() {
    // The title is both the picker's text and the stored value. The first entry is the starting
    // choice, so its hours must agree with the initial m_hours.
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
    // The order here must match the values in sync(), which are assigned by position.
    const std::tuple<const char*, NamedColor, const char*> lines[] = {
        {"battery.100percent", NamedColor::Green, "Status"},
        {"heart.fill", NamedColor::Red, "Health"},
        {"arrow.triangle.2.circlepath", NamedColor::Blue, "Cycle Count"},
        {"thermometer.medium", NamedColor::Orange, "Temperature"},
    };
    for (const auto& [icon, color, title] : lines) {
        // A divider goes before each row but the first, so none is left hanging at the end.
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
    // Rounded to one decimal: 31.26 reads "31.3°C".
    return celsius ? QString::asprintf("%.1f°C", *celsius) : kEmDash;
}

void BatteryStatusRows::sync() {
    const QString values[] = {m_feed.statusLine(), healthText(m_feed.health()), cyclesText(m_feed.cycles()),
                              temperatureText(m_feed.temperature())};
    // The array needs one text for each row; a row added in the constructor without a value here
    // would read past its end.
    for (int i = 0; i < m_rows.size(); ++i) m_rows[i]->value()->setText(values[i]);
}

QStringList BatteryStatusRows::values() const {
    QStringList out;
    for (const SimpleRow* row : m_rows) out << row->value()->text();
    return out;
}

void BatteryStatusRows::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The rows show what the feed already knows, and fresh readings arrive later through changed
    // and sync().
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
    // The stored title is translated back to hours. An unknown title matches no span and leaves
    // the range alone, and choosing the current span again does not rebuild.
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

// Defined here because the header only declares Defaults, and unique_ptr needs the complete type
// to delete it.
BatteryHistoryRow::~BatteryHistoryRow() = default;

void BatteryHistoryRow::setRangeHours(int hours) {
    // Goes through the store, not m_hours, so that the change handler does the rebuild. Hours
    // outside the list, such as 48, match nothing and are ignored.
    for (const auto& [title, h] : spans())
        if (h == hours) m_choice->set(kRangeKey, title);
}

QList<BatterySample> BatteryHistoryRow::within(const QList<BatterySample>& history, const QDateTime& now, int hours) {
    // Widened to 64 bits before multiplying. Seven days are 168 * 3600 = 604800 seconds back from
    // now.
    const QDateTime limit = now.addSecs(-qint64(hours) * 3600);
    QList<BatterySample> out;
    for (const BatterySample& s : history)
        if (s.date > limit) out << s;
    return out;
}

void BatteryHistoryRow::rebuild() {
    // The limit moves with the clock, so a rebuild can drop old samples as well as add new ones.
    const QList<BatterySample> samples = within(m_feed.history(), Clock::current().now(), m_hours);
    // The same samples draw the same chart: the history changes only every five minutes.
    if (m_chart && m_chart->samples() == samples) return;
    // A BatteryChart is fixed once constructed, so new samples need a new widget.
    auto* chart = new BatteryChart(samples, this);
    if (m_chart) {
        // The new chart takes over the old one's place in the column before the old one is
        // deleted.
        layout()->replaceWidget(m_chart, chart);
        delete m_chart;
    } else {
        layout()->addWidget(chart);
    }
    m_chart = chart;
}

QString BatteryChart::unavailableText() { return QStringLiteral("The chart is not installed on this computer."); }

QString BatteryChart::waitingText() {
    return QStringLiteral("History fills in as Lumbra runs — one sample every 5 minutes.");
}

// Ends in one of three states: the waiting text, the text that the chart is not installed, or the
// drawn chart. The sample count is tested first, so the chart module is not asked for until there
// is something to draw.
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
    // The table comes back untyped, so the cast relies on the version number to vouch for the
    // struct's layout.
    const auto* charts = static_cast<const BatteryChartTable*>(
        EngineModule::table(QStringLiteral("charts"), BatteryChartTable::kVersion));
    if (!charts) {
        m_waiting = new TextBlock(unavailableText(), 11, QFont::Normal, Look::secondaryText(), this);
        layout->addWidget(m_waiting, 1, Qt::AlignCenter);
        return;
    }
    BatteryChartTable::Style style;
    style.line = Look::named(NamedColor::Green);
    style.label = Look::secondaryText();
    style.grid = style.label;
    style.grid.setAlphaF(0.25);
    style.font = Look::font(10);
    const qint64 span = m_samples.first().date.secsTo(m_samples.last().date);
    // The format follows the time the samples really cover, not the span picked: with "30 Days"
    // chosen but only six hours recorded, the axis shows clock times. Exactly two days, 172800
    // seconds, still does; anything longer shows dates. This counts on the samples running from
    // oldest to newest.
    style.timeFormat = span > 2 * 86400 ? QStringLiteral("MMM d") : QStringLiteral("HH:mm");
    QList<QPointF> points;
    points.reserve(m_samples.size());
    // The time axis reads x as milliseconds since the epoch, and a double holds present-day values
    // of that size exactly.
    for (const BatterySample& s : m_samples) points.append(QPointF(double(s.date.toMSecsSinceEpoch()), s.percent));
    m_view = charts->view(points, style, this);
    layout->addWidget(m_view);
}
