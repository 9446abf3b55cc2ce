#include "platform/x11/KeyPanel.h"

#include "platform/x11/X11.h"

KeyPanel::KeyPanel(Qt::WindowFlags extra, QWidget* parent) : QWidget(parent, kFlags | extra) {}

void KeyPanel::setFloating(bool floating) {
    m_floating = floating;
    setWindowFlag(Qt::WindowStaysOnTopHint, floating);
}

void KeyPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_floating) X11::prepareFloatingPanel(winId());
}

void KeyPanel::bringForward() {
    if (!isVisible()) show();
    raise();
    activateWindow();
}
