#pragma once

#include "ui/Card.h"

#include <functional>

class IslandButton;
class TextLine;

// The colour picker on the home grid: "Pick a Color" over the format a picked colour is copied in
// ("colors.format", "HEX" while unset). The picking itself is handed in.
class ColorsCard : public Card {
    Q_OBJECT
public:
    explicit ColorsCard(std::function<void()> pick, QWidget* parent = nullptr);

    IslandButton* pickButton() const { return m_pick; }
    QString formatText() const;

private:
    void refresh();
    IslandButton* m_pick;
    TextLine* m_format;
};
