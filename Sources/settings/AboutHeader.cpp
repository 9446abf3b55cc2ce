/*
 * Builds a centred column once, in the constructor: the icon first, then the texts that
 * AboutHeaderContent supplies. Nothing is refreshed afterwards, so the window icon and the
 * application version must be set before the header is made.
 */
#include "settings/AboutHeader.h"

#include "settings/AboutHeaderContent.h"
#include "settings/IconTile.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

AboutHeader::AboutHeader(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    const QIcon appIcon = QGuiApplication::windowIcon();
    if (!appIcon.isNull()) {
        auto* label = new QLabel(this);
        label->setPixmap(appIcon.pixmap(kIconSize, kIconSize));
        label->setFixedSize(kIconSize, kIconSize);
        // QIcon does not scale up, so pixmap() can return less than the size asked for. Scaled
        // contents stretch a smaller image over the whole label.
        label->setScaledContents(true);
        m_icon = label;
    } else {
        // The tile is a different widget type, which is why m_icon is a plain QWidget pointer.
        m_icon = new IconTile(QStringLiteral("rectangle.topthird.inset.filled"), Look::accent(), kIconSize, true, this);
        m_icon->setFixedSize(kIconSize, kIconSize);
    }
    const AboutHeaderContent content = AboutHeaderContent::current();
    m_name = SettingsLook::label(content.name, 20, QFont::Bold, Look::primaryText(), this);
    m_tagline = SettingsLook::label(content.tagline, 12, QFont::Normal, Look::secondaryText(), this);
    m_version = SettingsLook::label(content.version, 12, QFont::DemiBold, Look::primaryText(), this);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    for (QLabel* l : {m_name, m_tagline, m_version}) column->addWidget(l, 0, Qt::AlignHCenter);
}
