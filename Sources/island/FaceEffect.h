#pragma once

#include <QGraphicsEffect>

// Draws a face of the island at an opacity (while it fades in) and without colour (the monochrome
// setting). Attached only while one of the two is needed, since it renders through a pixmap.
class FaceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit FaceEffect(QObject* parent = nullptr);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    bool grayscale() const { return m_grayscale; }
    void setGrayscale(bool on);
    // Nothing to do: the effect can be taken off.
    bool idle() const { return m_opacity >= 1 && !m_grayscale; }

    // The image with each pixel's colour replaced by its luminance, alpha kept.
    static QImage desaturated(QImage image);

protected:
    void draw(QPainter* painter) override;

private:
    double m_opacity = 1;
    bool m_grayscale = false;
};
