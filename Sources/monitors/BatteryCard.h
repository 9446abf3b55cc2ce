#pragma once

#include "ui/Card.h"

class Bar;
class Battery;
class TextLine;

// The home grid's battery card: the charge in large type over a level bar in the battery's tint and
// the model's detail line, titled "Battery" under the symbol that follows the charge.
class BatteryCard : public Card {
    Q_OBJECT
public:
    BatteryCard(Battery& b, std::function<void()> headerAction, QWidget* parent = nullptr);

    QString percentText() const;
    QString detailText() const;
    const Bar* bar() const { return m_bar; }

private:
    void refresh();
    Battery& m_b;
    TextLine* m_percent;
    Bar* m_bar;
    TextLine* m_detail;
};
