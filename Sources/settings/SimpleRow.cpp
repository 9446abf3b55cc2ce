/*
 * Builds a status line by giving a header a text block, which stays reachable through value() for
 * later changes.
 */
#include "settings/SimpleRow.h"

#include "settings/RowHeader.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QVBoxLayout>

SimpleRow::SimpleRow(const QString& icon, NamedColor color, const QString& title, const QString& subtitle,
                     const QString& value, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsLook::rowPadding());
    m_value = new TextBlock(value, 12, QFont::Normal, Look::secondaryText());
    // The info kind and the empty key mark a row with no setting behind it.
    const Row row = makeRow(icon, color, title, subtitle, QString(), RowKind::info());
    m_header = new RowHeader(row, false, m_value, this);
    layout->addWidget(m_header);
}
