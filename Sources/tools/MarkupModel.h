#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>

class QPainter;

// The kinds of mark, in the toolbar's order.
enum class MarkupTool { Arrow, Box, Highlight, Pen, Redact };

namespace MarkupTools {
const QList<MarkupTool>& all();
QString raw(MarkupTool tool);
std::optional<MarkupTool> fromRaw(const QString& raw);
// The toolbar's hover help and symbol.
QString title(MarkupTool tool);
QString symbol(MarkupTool tool);
} // namespace MarkupTools

// One mark over the picture. Points are in the picture's own units (its size in points, origin
// top left).
struct Mark {
    QUuid id;
    MarkupTool tool = MarkupTool::Arrow;
    QColor color;
    QList<QPointF> points;

    static Mark make(MarkupTool tool, const QColor& color, QList<QPointF> points);
};

// A picture with the marks drawn over it, as the editor holds it. Main thread; nothing here is
// written to disk.
class MarkupModel : public QObject {
    Q_OBJECT
public:
    // The largest picture opened, in megabytes of decoded pixels.
    static constexpr qint64 kAllocationLimitMB = 256;

    // The document over an image file; none when the file is missing or is no readable picture.
    static std::unique_ptr<MarkupModel> open(const QString& path);

    QString path() const { return m_path; }
    // What the reader said the file is ("png", "jpeg", "heic", ...).
    QByteArray format() const { return m_format; }
    const QImage& image() const { return m_image; }
    // The picture in points, the space of every mark; pixels / its device pixel ratio.
    QSizeF size() const { return m_size; }
    QSize pixels() const { return m_image.size(); }

    const QList<Mark>& marks() const { return m_marks; }
    void setMarks(QList<Mark> marks);
    void undo();
    const std::optional<Mark>& drawing() const { return m_drawing; }
    MarkupTool tool() const { return m_tool; }
    void setTool(MarkupTool tool);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The drag that draws a mark, in picture points: the first call starts the mark with the
    // current tool and colour; pen and highlighter keep every point, the others the first and the
    // latest. The end keeps a mark that has more than one point.
    void dragTo(const QPointF& point);
    void endDrag();

    // The picture with every finished mark burnt in at full pixel size; none when it cannot be made.
    std::optional<QImage> render() const;

signals:
    void changed();

private:
    MarkupModel() = default;

    QString m_path;
    QByteArray m_format;
    QImage m_image;
    QSizeF m_size;
    QList<Mark> m_marks;
    std::optional<Mark> m_drawing;
    MarkupTool m_tool = MarkupTool::Arrow;
    QColor m_color;
};

// A picture stretched to its frame with marks over it.
class MarkupCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MarkupCanvas(QWidget* parent = nullptr);

    void set(const QImage& image, QSizeF size, QList<Mark> marks, double scale);
    double scale() const { return m_scale; }
    QSize sizeHint() const override;

    // Draws one mark; `scale` takes picture points to the painter's, `unit` sets the line widths.
    static void draw(const Mark& mark, QPainter& painter, double scale, double unit);
    // The line unit of a picture: its longer side / 900.
    static double unit(QSizeF size);
    // The rectangle a box or a redaction spans, whichever corner the drag began at.
    static QRectF span(const QPointF& first, const QPointF& last);

signals:
    // The press, the moves of a drag and its end, in this widget's coordinates.
    void pressed(const QPointF& at);
    void moved(const QPointF& at);
    void released();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage m_image;
    QSizeF m_size;
    QList<Mark> m_marks;
    double m_scale = 1;
    bool m_dragging = false;
    QPointF m_last;
};
