// The chart module: the battery chart drawn by Qt Charts behind BatteryChartTable. Built as a shared
// library of its own.
#include "settings/BatteryChartModule.h"
#include "platform/base/EngineModule.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>

namespace {

QWidget* view(const QList<QPointF>& points, const BatteryChartTable::Style& style, QWidget* parent) {
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Charge"));
    line->append(points);
    auto* floor = new QLineSeries;
    // The lower edge repeats each x with a charge of 0, so a point at 80 % has its partner
    // straight below on the zero line.
    for (const QPointF& p : points) floor->append(p.x(), 0);
    auto* area = new QAreaSeries(line, floor);
    QLinearGradient fill(0, 0, 0, 1);
    // Coordinates from 0 to 1 now span the filled shape's own box, so the fade from 35 % to 2 %
    // opacity fits at whatever size the chart is drawn.
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor top = style.line, bottom = style.line;
    top.setAlphaF(0.35);
    bottom.setAlphaF(0.02);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    area->setBrush(fill);
    // An outline here would also run down the sides and along the floor, so the visible line is a
    // separate series.
    area->setPen(Qt::NoPen);
    // The line over the area: its own series on the same points.
    auto* stroke = new QLineSeries;
    stroke->append(points);
    stroke->setPen(QPen(style.line, 2));

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->addSeries(area);
    chart->addSeries(stroke);

    auto* time = new QDateTimeAxis;
    time->setTitleText(QStringLiteral("Time"));
    time->setTitleVisible(false);
    time->setFormat(style.timeFormat);
    // Five ticks cut the shown time into four equal parts: 24 hours of samples are marked every 6
    // hours. No range is set, so the axis takes it from the series.
    time->setTickCount(5);
    time->setLabelsColor(style.label);
    time->setLabelsFont(style.font);
    time->setGridLineColor(style.grid);
    time->setLinePen(Qt::NoPen);
    auto* charge = new QValueAxis;
    charge->setTitleText(QStringLiteral("Charge"));
    charge->setTitleVisible(false);
    charge->setRange(0, 100);
    charge->setTickType(QValueAxis::TicksFixed);
    charge->setTickCount(3);
    // The format is printf style, where "%%" prints one percent sign: 50 reads "50%".
    charge->setLabelFormat(QStringLiteral("%d%%"));
    charge->setLabelsColor(style.label);
    charge->setLabelsFont(style.font);
    charge->setGridLineColor(style.grid);
    charge->setLinePen(Qt::NoPen);
    // The axes must belong to the chart before a series can be attached to them.
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(charge, Qt::AlignRight);
    // Both series share both axes, otherwise the line and the area could be scaled differently and
    // drift apart. The casts give the list one element type.
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(area), static_cast<QAbstractSeries*>(stroke)}) {
        series->attachAxis(time);
        series->attachAxis(charge);
    }
    // The line series under the area is only its outline's source.
    auto* v = new QChartView(chart, parent);
    v->setRenderHint(QPainter::Antialiasing);
    v->setStyleSheet(QStringLiteral("background: transparent"));
    v->setFrameShape(QFrame::NoFrame);
    return v;
}

const BatteryChartTable kTable{&view};

} // namespace

// A caller built for another table version gets null instead of a struct whose layout may differ
// from the one it expects.
LUMBRA_MODULE_TABLE(int version) { return version == BatteryChartTable::kVersion ? &kTable : nullptr; }
