#pragma once

#include "ui/Card.h"

#include <QList>
#include <functional>

class QAbstractButton;

// Six one-tap tools in a grid of three columns: screenshot, screen recording, colour pick, keep
// awake, lock the screen and a focus session. What each tile does comes from the composition root,
// since every one of them belongs to another feature.
class QuickActionsCard : public Card {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> shot, record, color, awake, lock, focus;
    };
    explicit QuickActionsCard(Actions actions, QWidget* parent = nullptr);

    // The tiles in grid order, left to right and top to bottom.
    const QList<QAbstractButton*>& tiles() const { return m_tiles; }
    // The tile with that title, or none.
    QAbstractButton* tile(const QString& title) const;

    static constexpr int kColumns = 3;
    static constexpr int kTileHeight = 34;

private:
    QList<QAbstractButton*> m_tiles;
};
