#pragma once

#include <QColor>
#include <QWidget>

// The settings window's icon tile: a symbol centred on a rounded square of a colour, white on the
// colour's gradient when filled, the colour on a faint square of itself otherwise. Island rows
// clip it to a circle.
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(const QString& icon, const QColor& color, double size, bool filled, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QColor color() const { return m_color; }
    bool filled() const { return m_filled; }
    bool circle() const { return m_circle; }
    void setCircle(bool circle);

    static void paint(QPainter& painter, const QRectF& rect, const QString& icon, const QColor& color, bool filled,
                      bool circle = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_filled;
    bool m_circle = false;
};
