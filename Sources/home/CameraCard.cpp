/*
 * Swaps a button for a live camera preview on the first click, inside the same card layout.
 */
#include "home/CameraCard.h"

#include "home/CameraPreview.h"
#include "ui/IslandButton.h"

#include <QVBoxLayout>

CameraCard::CameraCard(QWidget* parent)
    : Card(QStringLiteral("Camera"), QStringLiteral("web.camera"), {}, Content::Fill, parent),
      m_button(new IslandButton(QStringLiteral("Show Mirror"), this)) {
    content()->addWidget(m_button, 0, Qt::AlignLeft | Qt::AlignTop);
    content()->addStretch(1);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_preview) return;
        // Nothing turns it off again: the button comes back with a new card.
        m_preview = new CameraPreview(kRadius, this);
        // The constructor added the stretch last, so the last item is the one to remove; left in,
        // it would compete with the preview for space.
        QLayoutItem* stretch = content()->takeAt(content()->count() - 1);
        delete stretch;
        m_button->hide();
        content()->removeWidget(m_button);
        content()->addWidget(m_preview, 1);
        // Deletion is deferred because this code runs inside the button's own clicked signal.
        m_button->deleteLater();
        m_button = nullptr;
    });
}
