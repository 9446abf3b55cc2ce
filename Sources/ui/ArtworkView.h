#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

// The album artwork as a rounded square filling its side, or a faint square with a note.
class ArtworkView : public QWidget {
    Q_OBJECT
public:
    ArtworkView(const QImage& image, double size, double radius, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void setSize(double size);
    void setRadius(double radius);
    QImage image() const { return m_image; }
    double side() const { return m_size; }
    double radius() const { return m_radius; }

    QSize sizeHint() const override;
    // Draws the icon hanging over the square's bottom-trailing corner.
    static void paintAppIcon(QPainter& p, const QRectF& square, const QImage& icon, double side);
    // Draws the artwork (or the placeholder) into the square.
    static void paint(QPainter& p, const QRectF& square, const QImage& image, double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    double m_size;
    double m_radius;
};
