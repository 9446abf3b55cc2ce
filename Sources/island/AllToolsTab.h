#pragma once

#include "core/Tab.h"
#include "ui/StyledButton.h"

#include <QWidget>

class NotchModel;
class QGridLayout;

// One tab of the all-tools grid: its icon tile and title; a click opens the tab. A pin badge at
// the top right (shown while pinned or under the pointer) and a context menu pin the tab to the
// header's tab strip or take it off.
class ToolTile : public StyledButton {
    Q_OBJECT
public:
    ToolTile(Tab tab, NotchModel& model, QWidget* parent = nullptr);

    Tab tab() const { return m_tab; }
    // With favourites off every enabled tab is in the strip.
    bool pinned() const;
    static bool pinned(Tab tab);
    // Whether the badge shows now, and its face.
    bool badgeShown() const;
    QString badgeSymbol() const { return pinned() ? QStringLiteral("pin.fill") : QStringLiteral("pin"); }
    QString badgeHelp() const;
    QAbstractButton* badge() const { return m_badge; }
    // The context menu's one item and what choosing it does.
    QString menuText() const;
    void chooseMenuItem();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void sync();
    Tab m_tab;
    NotchModel& m_model;
    QAbstractButton* m_badge;
};

// The all-tools tab: every enabled tab in the user's order as a tile in a five-column scrolling
// grid, then a More Tools tile that opens the settings window's all-tools pane.
class AllToolsTab : public QWidget {
    Q_OBJECT
public:
    explicit AllToolsTab(QWidget* parent = nullptr);
    AllToolsTab(NotchModel& model, QWidget* parent = nullptr);

    QList<ToolTile*> tiles() const { return m_tiles; }
    QAbstractButton* moreTools() const { return m_more; }

    static constexpr int kColumns = 5;

private:
    void rebuild();
    NotchModel& m_model;
    QGridLayout* m_grid;
    QList<Tab> m_shown;
    QList<ToolTile*> m_tiles;
    QAbstractButton* m_more = nullptr;
};
