#pragma once

#include "ui/Card.h"

class HomeTile;
class SceneRunner;
class TextLine;
class TileGrid;

// The "home" card: the first four picked scenes as compact tiles in two columns, or a hint to pick
// them in the Home Controls tab (its header action).
class HomeControlsCard : public Card {
    Q_OBJECT
public:
    HomeControlsCard(SceneRunner& runner, std::function<void()> open, QWidget* parent = nullptr);

    QList<HomeTile*> tiles() const;
    // The hint, shown only while nothing is picked.
    TextLine* hint() const { return m_hint; }

    static constexpr int kShown = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Two columns where both rows fit the card's height; else every tile on one row.
    void fitColumns();
    void rebuild();
    SceneRunner& m_runner;
    TextLine* m_hint;
    TileGrid* m_grid;
};
