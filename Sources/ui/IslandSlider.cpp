/*
 * Maps a range of real numbers onto the integer slider beneath, in kSteps steps. Mouse input goes
 * from x through valueAt() and step() to QSlider::setValue(), and painting goes back from the
 * stored step through value() and position(). Both user and model changes end in valueChanged,
 * where m_showing tells them apart.
 */
#include "ui/IslandSlider.h"

#include "ui/Look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

IslandSlider::IslandSlider(double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_minimum(minimum), m_maximum(maximum), m_tint(Look::accent()) {
    setRange(0, kSteps);
    // One step is 10 of 1000, or 1 % of the range, and a page is 10 %.
    setSingleStep(kSteps / 100);
    setPageStep(kSteps / 10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setAttribute(Qt::WA_Hover);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!m_showing) emit moved(value());
    });
}

// Hides QSlider's own value(), which is not virtual: through a QSlider pointer the caller gets the
// raw step from 0 to 1000.
double IslandSlider::value() const { return m_minimum + (m_maximum - m_minimum) * QSlider::value() / double(kSteps); }

// In a range of 0 to 2, the value 0.5 gives step 250; values outside the range are clamped. The
// guard keeps NaN and a division by zero away from the rounding.
int IslandSlider::step(double value) const {
    if (!std::isfinite(value) || m_maximum <= m_minimum) return 0;
    return int(std::lround(std::clamp((value - m_minimum) / (m_maximum - m_minimum), 0.0, 1.0) * kSteps));
}

void IslandSlider::setValue(double value) {
    // A drag in progress keeps the knob under the pointer.
    if (isSliderDown()) return;
    // valueChanged is emitted inside the call below, so the flag has to cover just that call.
    m_showing = true;
    QSlider::setValue(step(value));
    m_showing = false;
}

void IslandSlider::setTint(const QColor& tint) {
    if (m_tint == tint) return;
    m_tint = tint;
    update();
}

void IslandSlider::setControlSize(Size size) {
    // Must be set first, as sizeHint() depends on it: 22 high for Regular, 18 for Small.
    m_size = size;
    setFixedHeight(sizeHint().height());
    updateGeometry();
    update();
}

QSize IslandSlider::sizeHint() const { return {120, int(knob()) + 4}; }

QSize IslandSlider::minimumSizeHint() const { return {int(knob()) * 2, int(knob()) + 4}; }

double IslandSlider::knob() const { return m_size == Size::Small ? 14 : 18; }

// The knob's centre travels from half a knob inside the left edge to half a knob inside the right.
// At width 118 with an 18-pixel knob the travel is 100, so x = 34 gives (34 - 9) / 100 = 0.25 of
// the range; position() leads back to 34.
double IslandSlider::valueAt(double x) const {
    // At least 1, so a slider no wider than its knob does not divide by zero.
    const double travel = std::max(1.0, width() - knob());
    const double fraction = std::clamp((x - knob() / 2) / travel, 0.0, 1.0);
    return m_minimum + (m_maximum - m_minimum) * fraction;
}

double IslandSlider::position(double value) const {
    return knob() / 2 + (width() - knob()) * step(value) / double(kSteps);
}

void IslandSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QSlider::mousePressEvent(event);
    // Comes before the value changes, so that a model answering `moved` with setValue() is ignored
    // and cannot pull the knob away.
    setSliderDown(true);
    QSlider::setValue(step(valueAt(event->position().x())));
    event->accept();
}

void IslandSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) return QSlider::mouseMoveEvent(event);
    QSlider::setValue(step(valueAt(event->position().x())));
    event->accept();
}

void IslandSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isSliderDown() || event->button() != Qt::LeftButton) return QSlider::mouseReleaseEvent(event);
    setSliderDown(false);
    event->accept();
}

void IslandSlider::wheelEvent(QWheelEvent* event) { event->ignore(); }

void IslandSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = knob();
    const double track = m_size == Size::Small ? 3 : 4;
    const double cy = height() / 2.0;
    const double x = position(value());
    p.setOpacity(isEnabled() ? 1 : 0.4);
    p.setPen(Qt::NoPen);
    // Reaches half a track thickness past the knob's end positions, so the rounded ends are
    // centred on them: with an 18-pixel knob and a 4-pixel track it starts at 7.
    const QRectF line(k / 2 - track / 2, cy - track / 2, width() - k + track, track);
    p.setBrush(Look::white(0.2));
    p.drawRoundedRect(line, track / 2, track / 2);
    p.setBrush(m_tint);
    p.drawRoundedRect(QRectF(line.left(), line.top(), x - line.left(), track), track / 2, track / 2);
    const QRectF thumb(x - k / 2, cy - k / 2, k, k);
    p.setBrush(Look::black(0.25));
    // A soft edge under the knob: half a pixel lower and larger on each side.
    p.drawEllipse(thumb.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setBrush(isSliderDown() ? QColor(225, 225, 225) : QColor(Qt::white));
    p.drawEllipse(thumb);
}
