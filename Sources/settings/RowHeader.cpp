/*
 * Lays out one line from a row's data: an optional tile, a column of text that takes the spare
 * width, and an optional widget at the right end. Parts the row has no data for are not created
 * and their pointers stay null, so users of the getters have to check them.
 */
#include "settings/RowHeader.h"

#include "settings/IconTile.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RowHeader::RowHeader(const Row& row, bool tile, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_trailing(trailing) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    if (!row.icon.isEmpty()) {
        m_tile = new IconTile(row.icon, Look::named(row.color), tile ? kTileSize : kPlainSize, tile, this);
        layout->addWidget(m_tile, 0, Qt::AlignVCenter);
    }
    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    m_title = new TextBlock(row.title, 13, tile ? QFont::DemiBold : QFont::Normal, Look::primaryText(), this);
    text->addWidget(m_title);
    if (row.subtitle && !row.subtitle->isEmpty()) {
        m_subtitle = new TextBlock(*row.subtitle, 11, QFont::Normal, Look::secondaryText(), this);
        text->addWidget(m_subtitle);
    }
    // The text takes the width the trailing view leaves, so it wraps only where it must.
    layout->addLayout(text, 1);
    if (m_trailing) {
        layout->addSpacing(kMinimumGap);
        // The caller may hand the widget over without a parent; from here on the header owns it
        // and deletes it with itself.
        m_trailing->setParent(this);
        layout->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
}
