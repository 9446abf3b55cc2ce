#pragma once

#include "ui/StyledButton.h"

#include <QList>
#include <QWidget>

class HomeTile;
class IslandButton;
class SceneRunner;
class TextBlock;
class TextLine;
class TileGrid;
class QVBoxLayout;

// One Shortcut in the picking list: a tick circle, the scene symbol and the name. A picked name
// the runner no longer lists is shown dimmed, so it can still be unticked.
class ScenePickRow : public StyledButton {
    Q_OBJECT
public:
    ScenePickRow(const QString& name, bool picked, bool missing, QWidget* parent = nullptr);
    QString name() const { return m_name; }
    bool picked() const { return m_picked; }
    bool missing() const { return m_missing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_picked;
    bool m_missing;
};

// The Home Controls tab: the picked Shortcuts as scene tiles in adaptive columns, or the list to
// pick them from (while editing or while nothing is picked). The runner lists afresh at each show.
class HomeControlsTab : public QWidget {
    Q_OBJECT
public:
    explicit HomeControlsTab(QWidget* parent = nullptr);
    HomeControlsTab(SceneRunner& runner, QWidget* parent = nullptr);

    bool editing() const { return m_editing; }
    bool picking() const;
    QString title() const;
    // The Edit/Done button; hidden while nothing is picked.
    IslandButton* editButton() const { return m_edit; }
    QList<ScenePickRow*> pickRows() const { return m_rows; }
    QList<HomeTile*> tiles() const;
    // The "No Shortcuts yet" line, or none.
    TextBlock* emptyText() const { return m_empty; }
    TileGrid* grid() const { return m_grid; }

    static constexpr int kMinColumn = 130;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    SceneRunner& m_runner;
    bool m_editing = false;
    TextLine* m_title;
    IslandButton* m_edit;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    TextBlock* m_empty = nullptr;
    TileGrid* m_grid = nullptr;
    QList<ScenePickRow*> m_rows;
};
