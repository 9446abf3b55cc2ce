#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// The thin level bar: a faint capsule track the full width it is given, filled from the left with
// the colour to the value's fraction of it. The widget takes any width and exactly its height.
class Bar : public QWidget {
    Q_OBJECT
public:
    Bar(double value, const QColor& color, double height, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The drawn fraction: below 0 is 0, 1 and above is 1, not a number is 1.
    static double clamped(double value);
    // The filled part of the bar for a rectangle.
    static QRectF fillRect(const QRectF& rect, double value);
    static void paint(QPainter& painter, const QRectF& rect, double value, const QColor& color);

    QSize sizeHint() const override { return {0, height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
    QColor m_color;
};
