#pragma once

#include <QColor>
#include <QWidget>

// A small filled mark of one colour (a dot, a bar, a capsule) centred in a fixed box: a rounded
// rectangle of the mark's size, a circle when the radius is half its side.
class ColorMark : public QWidget {
public:
    ColorMark(const QColor& color, QSize box, QSizeF mark, double radius, QWidget* parent = nullptr);
    // A dot `diameter` across in a box of the same size.
    static ColorMark* dot(const QColor& color, double diameter, QWidget* parent);

    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QSizeF m_mark;
    double m_radius;
};
