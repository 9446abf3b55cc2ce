/*
 * Lays out the Focus tab: a scrolling list of rows, a problem line and a foot with a hint and two
 * buttons. The list is refilled whole at construction and on each modesChanged, while a row
 * follows its own active state and binding in between. Showing the tab asks the modes to reload
 * and the Shortcuts to be listed again.
 */
#include "trackers/FocusTab.h"

#include "core/NamedColor.h"
#include "ui/ClearLayout.h"
#include "ui/IslandButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

FocusTab::FocusTab(FocusModes& modes, FocusShortcuts shortcuts, Actions actions, QWidget* parent)
    : QWidget(parent), m_modes(modes), m_shortcuts(std::move(shortcuts)), m_actions(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* rowsBox = new QWidget;
    m_list = new QVBoxLayout(rowsBox);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    QScrollArea* scroll = islandScrollArea(rowsBox, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The stretch gives the spare height to the list; the problem line and the foot stay below it
    // and don't scroll away.
    column->addWidget(scroll, 1);

    m_problem = new TextBlock(m_modes.problem(), 11, QFont::Normal, NamedColors::color(NamedColor::Orange), this);
    m_problem->setVisible(!m_modes.problem().isEmpty());
    column->addWidget(m_problem);
    connect(&m_modes, &FocusModes::problemChanged, this, [this] {
        m_problem->setText(m_modes.problem());
        m_problem->setVisible(!m_modes.problem().isEmpty());
    });

    auto* foot = new QHBoxLayout;
    foot->setSpacing(8);
    foot->addWidget(new TextLine(QStringLiteral("Switching runs a Shortcut you make with the Set Focus action."), 11,
                                 QFont::Normal, Look::secondaryText(), this),
                    1);
    m_newShortcut = new IslandButton(QStringLiteral("New Shortcut"), Look::withOpacity(Qt::white, 0.13), this);
    m_settings = new IslandButton(QStringLiteral("Focus Settings"), Look::withOpacity(Qt::white, 0.13), this);
    foot->addWidget(m_newShortcut);
    foot->addWidget(m_settings);
    column->addLayout(foot);
    connect(m_newShortcut, &IslandButton::clicked, this, [this] {
        // Both actions are optional, and a button without one does nothing when clicked.
        if (m_actions.newShortcut) m_actions.newShortcut();
    });
    connect(m_settings, &IslandButton::clicked, this, [this] {
        if (m_actions.openLink) m_actions.openLink(QString::fromLatin1(kSettingsLink));
    });

    connect(&m_modes, &FocusModes::modesChanged, this, &FocusTab::rebuild);
    rebuild();
}

QList<FocusRow*> FocusTab::rows() const {
    QList<FocusRow*> out;
    // The layout also holds the closing stretch, whose widget() is null. qobject_cast passes null
    // through, so the stretch drops out and only rows are returned, in display order.
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* row = qobject_cast<FocusRow*>(m_list->itemAt(i)->widget())) out << row;
    return out;
}

void FocusTab::rebuild() {
    // Emptying comes first, as the layout still holds the rows and the stretch of the last build
    // and new rows are appended after whatever is there.
    clearLayout(m_list);
    for (const FocusModes::Mode& mode : m_modes.modes()) m_list->addWidget(new FocusRow(m_modes, m_shortcuts, mode));
    // Takes up the spare height so that a few rows stay at the top instead of spreading out.
    m_list->addStretch(1);
}

void FocusTab::showEvent(QShowEvent* event) {
    m_modes.reload();
    if (m_shortcuts.load) m_shortcuts.load();
    QWidget::showEvent(event);
}
