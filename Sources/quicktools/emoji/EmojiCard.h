#pragma once

#include "ui/Card.h"

#include <QList>

class PlainButton;
class QHBoxLayout;

// The home grid's "Emoji" card: the first six recent emoji of "emoji.recents"; a click copies one.
class EmojiCard : public Card {
    Q_OBJECT
public:
    explicit EmojiCard(std::function<void()> open, QWidget* parent = nullptr);

    const QList<PlainButton*>& buttons() const { return m_buttons; }

    static constexpr int kShown = 6;

private:
    void rebuild();
    QWidget* m_body;
    QHBoxLayout* m_row;
    QList<PlainButton*> m_buttons;
};
