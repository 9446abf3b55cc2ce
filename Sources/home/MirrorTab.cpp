/*
 * Fills the tab with the camera preview when access is authorised. With any other status it
 * centres a placeholder and a settings button between two stretches instead. Just one of the two
 * branches runs for a tab, so either preview() or settingsButton() stays null.
 */
#include "home/MirrorTab.h"

#include "home/CameraPreview.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"

#include <QVBoxLayout>

MirrorTab::MirrorTab(OpenLink openLink, QWidget* parent)
    : MirrorTab(CameraAccess::status(), std::move(openLink), parent) {}

MirrorTab::MirrorTab(CameraAccess::Status status, OpenLink openLink, QWidget* parent)
    : QWidget(parent), m_status(status) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (status == CameraAccess::Status::Authorised) {
        m_preview = new CameraPreview(kRadius, this);
        layout->addWidget(m_preview);
        return;
    }
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(new Placeholder(QStringLiteral("video.slash"), QString::fromUtf8(kRefused), this), 0,
                      Qt::AlignHCenter);
    m_settings = new IslandButton(QStringLiteral("Open Camera Settings"), Look::white(0.13), this);
    // The callback moves into the click handler, which accepts an empty one: the button then does
    // nothing.
    connect(m_settings, &QAbstractButton::clicked, this, [openLink = std::move(openLink)] {
        if (openLink) openLink(QString::fromUtf8(kSettingsLink));
    });
    layout->addWidget(m_settings, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
