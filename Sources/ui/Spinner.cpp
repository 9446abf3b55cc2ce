/*
 * Turns an arc by a timer that runs only between the show and hide events, so a hidden spinner
 * causes no wake-ups.
 */
#include "ui/Spinner.h"

#include "ui/Look.h"

#include <QPainter>
#include <QTimer>

Spinner::Spinner(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
    setFixedSize(16, 16);
    m_timer->setInterval(33);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Thirty steps of 12 degrees make a turn, in about a second.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(Look::white(0.15), 2));
    p.drawEllipse(r);
    p.setPen(QPen(Look::white(0.8), 2, Qt::SolidLine, Qt::RoundCap));
    // Starts at twelve o'clock for angle 0; subtracting the angle turns it clockwise, and the
    // negative span runs clockwise too.
    p.drawArc(r, (90 - m_angle) * 16, -100 * 16);
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer->stop();
}
