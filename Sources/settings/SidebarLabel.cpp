/*
 * Lays out an icon tile and a title side by side as the passive face of a sidebar button.
 */
#include "settings/SidebarLabel.h"

#include "settings/IconTile.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"

#include <QHBoxLayout>
#include <QLabel>

SidebarLabel::SidebarLabel(const QString& icon, const QColor& color, const QString& title, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(8);
    // Centred in the 32 px height, the 22 px tile has 5 px above and below it.
    layout->addWidget(new IconTile(icon, color, kTile, true, this), 0, Qt::AlignVCenter);
    m_title = SettingsLook::label(title, 13, QFont::Normal, Look::primaryText(), this);
    layout->addWidget(m_title, 1, Qt::AlignVCenter);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
