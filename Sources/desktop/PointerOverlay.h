#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRasterWindow>
#include <QRegion>

#include <optional>

class QScreen;

// What the pointer effects draw on one screen: the halo, the dimming of the spotlight with its
// hole, click ripples and trail elements. Points are in the overlay's own coordinates. Every
// change marks only the rectangles it touches, and the window paints them once per frame; while
// something moves, the next frame is asked for after each paint. The window is click-through: it
// has an empty input region and never takes the keyboard.
class PointerOverlay : public QRasterWindow {
    Q_OBJECT
public:
    // A window the size of the screen; not shown until `show`.
    explicit PointerOverlay(QScreen* screen);
    // Without a screen: a drawing surface of the given size (benchmarks, tests).
    explicit PointerOverlay(QSize size);

    // The halo ring 44 across: its colour is kept from when it was made.
    void setHalo(QPointF at, const QColor& color);
    void moveHalo(QPointF at);
    void removeHalo();
    bool hasHalo() const { return m_halo.has_value(); }
    std::optional<QPointF> haloAt() const;
    // Scales the halo to `scale` over 0.12 s (0.75 while pressed, 1 after).
    void squeezeHalo(double scale);
    double haloScale() const;

    // The spotlight's dimming of the whole overlay, with a clear hole 260 across around a point
    // only on the overlay under the pointer.
    void setDimmed(bool on);
    bool dimmed() const { return m_dimmed; }
    void setHole(std::optional<QPointF> at);
    std::optional<QPointF> hole() const { return m_hole; }

    // A ring that grows from the point and fades, starting `delay` seconds from now.
    void addRipple(QPointF at, const QColor& color, double delay);
    // One trail element: a disc 10 across, or a four-pointed star of radius r.
    enum class Dot { Disc, Star };
    void addDot(QPointF at, const QColor& color, Dot shape, double r, double lifetime);

    // Ripples and trail elements still alive (finished ones are dropped as time passes).
    int ripples() const;
    int dots() const;
    // Drops what has finished; what changed is marked for painting.
    void prune();

    // Paints what lies in `region` onto a clear surface as it looks now.
    void paintItems(QPainter& p, const QRegion& region);
    // What waits to be painted (tests, benchmarks).
    QRegion pending() const { return m_pending; }
    void clearPending() { m_pending = {}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Halo {
        QPointF at;
        QColor color;
        double from = 1, to = 1;
        qint64 since = 0;
    };
    struct Ripple {
        QPointF at;
        QColor color;
        qint64 start = 0; // when it begins growing
        qint64 removeAt = 0;
    };
    struct Trail {
        QPointF at;
        QColor color;
        Dot shape;
        double r;
        qint64 born = 0;
        qint64 lifetime = 0;
    };

    void paintIn(QPainter& p, const QRect& clip);
    const QImage& haloSprite(const QColor& color, qreal ratio);
    const QImage& dotSprite(Dot shape, const QColor& color, qreal ratio);
    void mark(const QRectF& rect);
    void frameAgain();
    bool animating() const;
    static QRectF haloBox(QPointF at);
    static QRectF rippleBox(QPointF at);
    static QRectF dotBox(const Trail& t);
    static QRectF holeBox(QPointF at);

    std::optional<Halo> m_halo;
    bool m_dimmed = false;
    std::optional<QPointF> m_hole;
    QList<Ripple> m_ripples;
    QList<Trail> m_dots;
    QRegion m_pending;
    QSize m_size;
    bool m_frameAsked = false;
    QImage m_haloSprite;
    QColor m_haloSpriteColor;
    QHash<quint64, QImage> m_dotSprites;
};
