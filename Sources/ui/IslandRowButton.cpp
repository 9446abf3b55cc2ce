/*
 * Takes its size from the layout the caller installs and paints just the highlight behind that
 * content, in the colour Look gives for the button state.
 */
#include "ui/IslandRowButton.h"

#include <QLayout>
#include <QPainter>

IslandRowButton::IslandRowButton(QWidget* parent) : StyledButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Without a layout the row asks for no space.
QSize IslandRowButton::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(0, 0); }

QSize IslandRowButton::minimumSizeHint() const { return layout() ? layout()->minimumSize() : QSize(0, 0); }

void IslandRowButton::paintEvent(QPaintEvent*) {
    const QColor fill = Look::rowButtonFill(state());
    // A fully transparent fill leaves nothing to paint.
    if (fill.alpha() == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}
