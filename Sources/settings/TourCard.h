#pragma once

#include <QWidget>

class QAbstractButton;
class TextBlock;

// One stop of the feature tour as a card: badge, "n of 14", title, text, the keyboard hint and the
// try-it button when the stop has them, then the progress dots and the Skip, Back and Next buttons.
// A stop without a settings pane has a pointer above the card, toward the island.
class TourCard : public QWidget {
    Q_OBJECT
public:
    explicit TourCard(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    bool hasPointer() const { return m_pointer; }
    // The card's rectangle inside this view, margins and pointer excluded.
    QRect cardRect() const;
    // What the view paints (card and pointer), for windows that cannot show clear pixels.
    QRegion drawnRegion() const;

    QAbstractButton* skipButton() const { return m_skip; }
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* mainButton() const { return m_main; }
    QAbstractButton* tryButton() const { return m_try; }
    TextBlock* title() const { return m_title; }
    TextBlock* text() const { return m_text; }

    static constexpr int kCardWidth = 440;
    static constexpr int kSide = 24;
    static constexpr int kBottom = 28;
    static constexpr int kTop = 2;
    static constexpr int kPointer = 9; // the part of the 14-pt pointer above the card

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    bool m_pointer;
    QAbstractButton* m_skip = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_main = nullptr;
    QAbstractButton* m_try = nullptr;
    TextBlock* m_title = nullptr;
    TextBlock* m_text = nullptr;
};
