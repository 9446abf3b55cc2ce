/*
 * Tracks the pointer in one flag that state() combines with Qt's pressed and enabled flags for the
 * subclasses' painting.
 */
#include "ui/StyledButton.h"

#include <QEvent>

StyledButton::StyledButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

bool StyledButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        // Enter and HoverEnter can both report one arrival; the check repaints once.
        if (!m_hovering) {
            m_hovering = true;
            update();
        }
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (m_hovering) {
            m_hovering = false;
            update();
        }
        break;
    default: break;
    }
    return QAbstractButton::event(event);
}
