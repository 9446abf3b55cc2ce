/*
 * Keeps one permission's row in step with PermissionProbe. Both showing the row and the probe's
 * changed signal lead to reread(), which calls build() only when the status differs from the one
 * on display. build() replaces the header and the button, so pointers taken from header() and
 * button() hold only until the next change of status.
 */
#include "settings/PermissionRow.h"

#include "platform/base/PermissionProbe.h"
#include "settings/RowHeader.h"
#include "settings/SettingsLook.h"
#include "ui/IslandButton.h"

#include <QVBoxLayout>

PermissionRow::PermissionRow(PermissionKind kind, QWidget* parent) : QWidget(parent) {
    m_content = PermissionRowContent::of(kind);
    // Before the first answer the subtitle is left blank; reread() then sees any non-empty status
    // as a change and rebuilds.
    if (!PermissionProbe::shared().hasProbed()) m_content.status.clear();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(SettingsLook::rowPadding());
    build();
    connect(&PermissionProbe::shared(), &PermissionProbe::changed, this, [this] { reread(); });
}

void PermissionRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Starts a probe when the cached facts are stale; the answer comes back through `changed`.
    PermissionProbe::shared().facts();
    reread();
}

void PermissionRow::reread() {
    if (!PermissionProbe::shared().hasProbed()) return;
    const QString status = PermissionKinds::status(m_content.kind);
    if (status == m_content.status) return;
    m_content.status = status;
    build();
}

void PermissionRow::build() {
    // On the first call the pointer is null and delete does nothing. Later, a deleted widget drops
    // out of the layout, so the new header takes its place.
    delete m_header;
    m_button = new IslandButton(PermissionRowContent::kButtonTitle);
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_content.open(); });
    const Row row =
        makeRow(m_content.icon, m_content.color, m_content.title, m_content.status, QString(), RowKind::info());
    m_header = new RowHeader(row, false, m_button, this);
    m_layout->addWidget(m_header);
    updateGeometry();
}
