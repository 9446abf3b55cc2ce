/*
 * Builds the whole page in the constructor: the header, one SectionView per section in the pane's
 * order, then the scroll area around them. This class keeps only the pane's id, and passes the
 * same store and state to every section.
 */
#include "settings/PaneView.h"

#include "settings/SectionView.h"
#include "settings/SettingsLook.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

PaneView::PaneView(const Pane& pane, QWidget* parent, Defaults& store, SettingsState* state)
    : QWidget(parent), m_paneID(pane.id) {
    // Has no parent at first; it is handed to islandScrollArea() once it is filled.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 36, 22, 28);
    layout->setSpacing(18);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    m_title = new TextBlock(pane.title, 22, QFont::Bold, Look::primaryText(), page);
    m_subtitle = new TextBlock(pane.subtitle, 13, QFont::Normal, Look::secondaryText(), page);
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    layout->addLayout(header);

    for (const Section& section : pane.sections) {
        auto* view = new SectionView(section, pane.id, page, store, state);
        m_sections << view;
        layout->addWidget(view);
    }
    // Takes up the spare height, so the sections of a short pane stay together at the top.
    layout->addStretch(1);

    m_scroll = islandScrollArea(page, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
}
