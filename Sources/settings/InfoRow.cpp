/*
 * Places a symbol and a text side by side; both are aligned to the top, so the symbol stays level
 * with the first line when the text wraps, and the text takes the spare width.
 */
#include "settings/InfoRow.h"

#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>

InfoRow::InfoRow(const Row& row, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(SettingsLook::rowPadding());
    layout->setSpacing(10);
    layout->addWidget(new SymbolView(row.icon, 13, Look::named(NamedColor::Blue), QSize(18, 16), this), 0,
                      Qt::AlignTop);
    m_text = new TextBlock(row.title, 12, QFont::Normal, Look::secondaryText(), this);
    layout->addWidget(m_text, 1, Qt::AlignTop);
}
