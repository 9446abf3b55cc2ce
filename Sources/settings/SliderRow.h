#pragma once

#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QWidget>

class IslandSlider;
class RowHeader;
class SymbolButton;

// A slider row: the header with minus, the value and plus on its right, the slider under it. The
// buttons step by the range's step and stop at the bounds; a drag stores the value rounded to the
// step. The value is a Double under the row's key.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    SliderRow(const Row& row, QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    double value() const;
    QString label() const;
    void stepDown();
    void stepUp();
    // Stores a dragged value, rounded to the step.
    void drag(double value);

    RowHeader* header() const { return m_header; }
    SymbolButton* minusButton() const { return m_minus; }
    SymbolButton* plusButton() const { return m_plus; }
    IslandSlider* slider() const { return m_slider; }

    // 1 above a span of 20, 0.5 above 3, else 0.1.
    static double step(double min, double max);
    // A dragged value rounded to the step, halves away from zero.
    static double rounded(double value, double min, double max);
    // Whole numbers above a span of 20, one decimal place otherwise, then the unit; "Off" for the
    // re-hide delay at 0.
    static QString label(const QString& title, const QString& unit, double value, double min, double max);

private:
    void refresh();
    QString m_key;
    QString m_title;
    QString m_unit;
    double m_min, m_max, m_fallback;
    Defaults& m_store;
    RowHeader* m_header;
    SymbolButton* m_minus;
    SymbolButton* m_plus;
    QWidget* m_value;
    IslandSlider* m_slider;
};
