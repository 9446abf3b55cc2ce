/*
 * Paints a line across the widget's full one-pixel thickness, shortened at the left by the inset
 * when it is horizontal.
 */
#include "settings/SettingsDivider.h"

#include "settings/SettingsLook.h"

#include <QPainter>

SettingsDivider::SettingsDivider(Qt::Orientation orientation, int inset, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_inset(inset) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect SettingsDivider::lineRect() const {
    if (m_orientation == Qt::Vertical) return rect();
    return QRect(m_inset, 0, std::max(0, width() - m_inset), height());
}

void SettingsDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(lineRect(), SettingsLook::separator());
}
