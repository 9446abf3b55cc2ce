#pragma once

#include "ui/Card.h"

class Weather;
class TextLine;
class QHBoxLayout;

// The home grid's weather card (no title row): the condition symbol and temperature, the label,
// city and today's high and low, and a row of the days ahead; the model's status until a
// temperature is known.
class WeatherCard : public Card {
    Q_OBJECT
public:
    explicit WeatherCard(Weather& w, QWidget* parent = nullptr);

    // The colour a condition symbol is drawn in, standing in for the multicolour rendering.
    static QColor tint(const QString& symbol);
    // Whole degrees with "°"; a minus sign below zero.
    static QString degreesText(int value);

    bool showsForecast() const;
    QString temperatureText() const;
    QString statusText() const;
    int dayColumns() const;

private:
    void refresh();
    Weather& m_w;
    QWidget* m_waiting;
    TextLine* m_status;
    QWidget* m_now;
    QWidget* m_symbol;
    TextLine* m_temp;
    TextLine* m_label;
    TextLine* m_city;
    TextLine* m_hiLo;
    QHBoxLayout* m_days;
    int m_dayCount = 0;
};
