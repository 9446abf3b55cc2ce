/*
 * Holds a picture with its marks, reads it from disk, and paints both on screen and into an output
 * image. A drag runs through dragTo() and endDrag() on the model, and the model's changed() signal
 * tells the owner to hand fresh copies to the canvas through set(). The canvas knows nothing of
 * the model: it reports mouse positions in its own coordinates, and its owner turns them into
 * picture points. MarkupCanvas::draw() paints the marks for both the widget and render(), so the
 * two share one set of shapes and line rules.
 */
#include "tools/MarkupModel.h"

#include "core/NamedColor.h"
#include "platform/files/ReadFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace MarkupTools {

// The toolbar is built in this order, and MarkupView finds a button by a tool's index here, so
// order and content matter beyond this list.
const QList<MarkupTool>& all() {
    static const QList<MarkupTool> tools{MarkupTool::Arrow, MarkupTool::Box, MarkupTool::Highlight, MarkupTool::Pen,
                                         MarkupTool::Redact};
    return tools;
}

QString raw(MarkupTool tool) {
    switch (tool) {
    case MarkupTool::Arrow: return QStringLiteral("arrow");
    case MarkupTool::Box: return QStringLiteral("box");
    case MarkupTool::Highlight: return QStringLiteral("highlight");
    case MarkupTool::Pen: return QStringLiteral("pen");
    case MarkupTool::Redact: return QStringLiteral("redact");
    }
    return {};
}

// Exact and case-sensitive: "pen" gives Pen, "Pen" gives nothing. It searches all(), so a tool
// left out of that list would not be found even if raw() names it.
std::optional<MarkupTool> fromRaw(const QString& text) {
    for (MarkupTool t : all())
        if (raw(t) == text) return t;
    return std::nullopt;
}

QString title(MarkupTool tool) {
    switch (tool) {
    case MarkupTool::Arrow: return QStringLiteral("Arrow");
    case MarkupTool::Box: return QStringLiteral("Box");
    case MarkupTool::Highlight: return QStringLiteral("Highlighter");
    case MarkupTool::Pen: return QStringLiteral("Pen");
    case MarkupTool::Redact: return QStringLiteral("Redact");
    }
    return {};
}

QString symbol(MarkupTool tool) {
    switch (tool) {
    case MarkupTool::Arrow: return QStringLiteral("arrow.up.right");
    case MarkupTool::Box: return QStringLiteral("rectangle");
    case MarkupTool::Highlight: return QStringLiteral("highlighter");
    case MarkupTool::Pen: return QStringLiteral("pencil.tip");
    case MarkupTool::Redact: return QStringLiteral("rectangle.fill");
    }
    return {};
}

} // namespace MarkupTools

// Each mark gets a fresh random id. The values follow the order of the fields in Mark.
Mark Mark::make(MarkupTool tool, const QColor& color, QList<QPointF> points) {
    return Mark{QUuid::createUuid(), tool, color, std::move(points)};
}

// --- MarkupModel ---

std::unique_ptr<MarkupModel> MarkupModel::open(const QString& path) {
    // Only a plain file of a picture's size: a pipe or a device in its place would never end.
    QFile file;
    if (!ReadFile::open(file, path, ReadFile::kImage)) return nullptr;
    QImageReader reader(&file);
    // Turns the picture upright by its orientation tag, so sizes and marks refer to what the user
    // sees.
    reader.setAutoTransform(true);
    // Asked before reading: the reader forgets what it read once it is done.
    const QByteArray format = reader.format().toLower();
    // The size comes from the header and may be unknown, in which case the check is skipped. The
    // product is taken in 64 bits so it cannot overflow an int. With four bytes a pixel, 8192 x
    // 8192 comes to exactly 256 MB and still passes.
    const QSize declared = reader.size();
    // A header that claims a huge picture is refused before anything is decoded.
    if (declared.isValid() && qint64(declared.width()) * declared.height() * 4 > kAllocationLimitMB * 1024 * 1024)
        return nullptr;
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    // Read from the opened file the reader no longer sees the name: "shot@2x.png" is two pixels
    // per point, as the desktop's own reader takes it.
    const QString base = QFileInfo(path).completeBaseName();
    if (base.size() >= 3 && base.at(base.size() - 3) == u'@' && base.back() == u'x' &&
        base.at(base.size() - 2) >= u'2' && base.at(base.size() - 2) <= u'9')
        image.setDevicePixelRatio(base.at(base.size() - 2).digitValue());
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<MarkupModel> model(new MarkupModel);
    model->m_path = path;
    model->m_format = format;
    model->m_size = image.deviceIndependentSize();
    model->m_image = std::move(image);
    model->m_color = NamedColors::color(NamedColor::Red);
    return model;
}

void MarkupModel::setMarks(QList<Mark> marks) {
    m_marks = std::move(marks);
    emit changed();
}

// Takes back the latest finished mark; a mark still being drawn is not touched. With no marks
// there is no signal either.
void MarkupModel::undo() {
    if (m_marks.isEmpty()) return;
    m_marks.removeLast();
    emit changed();
}

// The signal goes out even when the tool is the same: a click on the chosen button has already
// unchecked it, and the refresh that follows checks it again. The same holds for setColor().
void MarkupModel::setTool(MarkupTool tool) {
    m_tool = tool;
    emit changed();
}

// Applies to marks begun from now on, since a mark keeps the colour it was made with.
void MarkupModel::setColor(const QColor& color) {
    m_color = color;
    emit changed();
}

// For a box dragged over (10,10), (20,15) and (40,30), the points end as (10,10) and (40,30); a
// pen stroke keeps all three.
void MarkupModel::dragTo(const QPointF& point) {
    if (!m_drawing)
        m_drawing = Mark::make(m_tool, m_color, {point});
    else if (m_tool == MarkupTool::Pen || m_tool == MarkupTool::Highlight)
        m_drawing->points << point;
    else
        m_drawing->points = {m_drawing->points.first(), point};
    emit changed();
}

// A press without a move leaves a single point and is dropped. The signal is sent in that case
// too, so the unfinished mark leaves the screen.
void MarkupModel::endDrag() {
    if (m_drawing && m_drawing->points.size() > 1) m_marks << *m_drawing;
    m_drawing.reset();
    emit changed();
}

std::optional<QImage> MarkupModel::render() const {
    const QSize px = pixels();
    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    // A null image means it could not be allocated, or that the picture has no pixels.
    if (out.isNull()) return std::nullopt;
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pixels per point: 800 pixels over 400 points give 2. The painter does the scaling, so marks
    // are drawn below with scale 1 in picture points.
    const double outScale = px.width() / std::max(m_size.width(), 1.0);
    p.scale(outScale, outScale);
    p.drawImage(QRectF(QPointF(0, 0), m_size), m_image);
    const double u = MarkupCanvas::unit(m_size);
    for (const Mark& m : m_marks) MarkupCanvas::draw(m, p, 1, u);
    // The painter must let go of the image before it is handed out.
    p.end();
    return out;
}

// --- MarkupCanvas ---

MarkupCanvas::MarkupCanvas(QWidget* parent) : QWidget(parent) {}

// The comparison has to precede the assignments, and the new size and scale must be in place
// before sizeHint() is asked. During a drag neither changes, so the widget is just repainted.
void MarkupCanvas::set(const QImage& image, QSizeF size, QList<Mark> marks, double scale) {
    const bool resized = size != m_size || scale != m_scale;
    m_image = image;
    m_size = size;
    m_marks = std::move(marks);
    m_scale = scale;
    if (resized) {
        setFixedSize(sizeHint());
        updateGeometry();
    }
    update();
}

QSize MarkupCanvas::sizeHint() const {
    return QSize(int(std::lround(m_size.width() * m_scale)), int(std::lround(m_size.height() * m_scale)));
}

// Line widths follow the picture and not the zoom: an 1800 x 1200 picture has a unit of 2.
double MarkupCanvas::unit(QSizeF size) { return std::max(size.width(), size.height()) / 900.0; }

// A drag from (40,30) to (10,50) gives x 10, y 30, width 30, height 20.
QRectF MarkupCanvas::span(const QPointF& first, const QPointF& last) {
    return QRectF(std::min(first.x(), last.x()), std::min(first.y(), last.y()), std::abs(first.x() - last.x()),
                  std::abs(first.y() - last.y()));
}

void MarkupCanvas::draw(const Mark& mark, QPainter& p, double scale, double unit) {
    if (mark.points.isEmpty()) return;
    QList<QPointF> pts;
    pts.reserve(mark.points.size());
    for (const QPointF& q : mark.points) pts << q * scale;
    const QPointF first = pts.first(), last = pts.last();
    const QRectF rect = span(first, last);
    // With unit 2 a line is 6 wide at scale 1 and 3 wide at scale 0.5. The floor of 1.5 keeps
    // lines visible on small pictures.
    const double w = std::max(scale * unit * 3, 1.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const auto rounded = [](const QColor& c, double width) {
        QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        return pen;
    };
    const auto polyline = [&pts] {
        QPainterPath path(pts.first());
        for (qsizetype i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
        return path;
    };
    switch (mark.tool) {
    case MarkupTool::Arrow: {
        // The two strokes of the head run back from the tip, 0.45 radians (about 26 degrees) to
        // either side of the shaft. A level arrow ending at (100,50) with w 3 has h 21, so they
        // end near (81,59) and (81,41).
        const double a = std::atan2(last.y() - first.y(), last.x() - first.x());
        const double h = std::max(7 * w, 10.0);
        QPainterPath path(first);
        path.lineTo(last);
        path.moveTo(last);
        path.lineTo(last.x() - h * std::cos(a - 0.45), last.y() - h * std::sin(a - 0.45));
        path.moveTo(last);
        path.lineTo(last.x() - h * std::cos(a + 0.45), last.y() - h * std::sin(a + 0.45));
        p.setPen(rounded(mark.color, w));
        p.drawPath(path);
        break;
    }
    case MarkupTool::Box:
        p.setPen(QPen(mark.color, w));
        p.drawRoundedRect(rect, 2 * w, 2 * w);
        break;
    case MarkupTool::Highlight: {
        QColor c = mark.color;
        // Scales the colour's own opacity, so an opaque colour becomes 35 percent and the picture
        // shows through.
        c.setAlphaF(float(c.alphaF() * 0.35));
        // One path, so where the stroke crosses itself it does not get darker.
        p.setPen(rounded(c, 6 * w));
        p.drawPath(polyline());
        break;
    }
    case MarkupTool::Pen:
        p.setPen(rounded(mark.color, w));
        p.drawPath(polyline());
        break;
    case MarkupTool::Redact:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(rect);
        break;
    }
    p.restore();
}

void MarkupCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), m_image);
    const double u = unit(m_size);
    for (const Mark& m : m_marks) draw(m, p, m_scale, u);
}

// The left button alone draws. The owner starts a mark at this point, and the first move gives it
// a second one.
void MarkupCanvas::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_dragging = true;
    m_last = e->position();
    emit pressed(m_last);
}

void MarkupCanvas::mouseMoveEvent(QMouseEvent* e) {
    // Only a real movement counts: a click that does not move makes no mark.
    if (!m_dragging || e->position() == m_last) return;
    m_last = e->position();
    emit moved(m_last);
}

// Letting go of another button during a drag does not end it.
void MarkupCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_dragging) return;
    m_dragging = false;
    emit released();
}
