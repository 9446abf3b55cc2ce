#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class Bar;
class TextLine;

// A named level: the name in a 56 px column, a level bar in the colour and the whole percent in a
// 36 px column, all 11 px medium. Without a value the bar is empty and the percent reads "—".
class StatRow : public QWidget {
    Q_OBJECT
public:
    StatRow(const QString& name, std::optional<double> value, const QColor& color, QWidget* parent = nullptr);

    void setValue(std::optional<double> value);
    QString percent() const;

    // The fraction as a whole percent, cut toward zero: 0.999 is "99%", 0.57 is "57%" (the product
    // 56.999… is a rounding artefact, not a value below 57).
    static QString percentText(std::optional<double> value);

private:
    Bar* m_bar;
    TextLine* m_percent;
};
