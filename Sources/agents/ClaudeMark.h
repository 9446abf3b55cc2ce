#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The coding agent's mark: a twelve-ray star whose rays start a little off the centre and alternate
// in length, stroked in the colour around it, at whatever size it is given.
class ClaudeMark : public QWidget {
    Q_OBJECT
public:
    explicit ClaudeMark(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }

    // The rays as one path in a frame of that size, and the width they are stroked with.
    static QPainterPath rays(const QSizeF& size);
    static double lineWidth(const QSizeF& size);
    static void draw(QPainter& painter, const QRectF& rect, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::white;
};
