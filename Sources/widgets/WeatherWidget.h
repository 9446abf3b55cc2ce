#pragma once

#include "widgets/Feeds.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class SymbolView;

// The place, the temperature, the condition and today's high and low over a sky of the current
// weather, and the next six hours under them.
class WeatherWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHours = 6;
    static constexpr double kStaleSeconds = 1800;

    explicit WeatherWidget(WeatherFeed feed, QWidget* parent = nullptr);
    void render();

    // More than half an hour since the last request, or none yet.
    static bool stale(const std::optional<QDateTime>& updated, const QDateTime& now);
    // "Now" for the first column, else the hour in the locale's own form.
    static QString hourLabel(int index, const QDateTime& time, const QLocale& locale);

    QString placeText() const;
    QString temperatureText() const;
    QString conditionText() const;
    // Empty while the line is left out.
    QString rangeText() const;
    bool rangeShown() const;
    QStringList hourLabels() const;
    QList<QWidget*> hourColumns() const { return m_columns; }
    QList<QColor> sky() const { return m_sky; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WeatherFeed m_feed;
    QList<QColor> m_sky;
    QLabel* m_place;
    QLabel* m_temp;
    SymbolView* m_symbol = nullptr;
    QHBoxLayout* m_symbolRow;
    QLabel* m_condition;
    QLabel* m_range;
    QHBoxLayout* m_hoursRow;
    QList<QWidget*> m_columns;
    QList<QLabel*> m_hourLabels;
};
