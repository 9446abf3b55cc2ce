#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

class QWidget;

// The entry points of the chart module (Qt Charts), loaded the first time the battery chart shows.
struct BatteryChartTable {
    static constexpr int kVersion = 1;
    struct Style {
        QColor line;
        QColor label;
        QColor grid;
        QFont font;
        // The time axis' label format.
        QString timeFormat;
    };
    // A view of charge over time (x in milliseconds since the epoch, y in percent), owned by parent.
    QWidget* (*view)(const QList<QPointF>& points, const Style& style, QWidget* parent);
};
