#include "ui/QuietButton.h"

#include <QFontMetrics>
#include <QPainter>

QuietButton::QuietButton(const QString& text, QWidget* parent) : StyledButton(parent) {
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize QuietButton::sizeHint() const { return {QFontMetrics(font()).horizontalAdvance(text()), kHeight}; }

void QuietButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(Look::quietButtonLabel(state()));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
