#pragma once

#include "ui/Card.h"

#include <functional>

class TextLine;

// The current desktop on the home grid: its name over how many desktops the display has. It
// follows no model: both are read when the card is made and each time it comes on screen.
class SpacesCard : public Card {
    Q_OBJECT
public:
    struct Source {
        std::function<QString()> currentName;
        std::function<int()> count;
    };
    // The window manager's desktops, read now.
    static Source live();
    explicit SpacesCard(Source source = live(), QWidget* parent = nullptr);

    QString nameText() const;
    QString countText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    Source m_source;
    TextLine* m_name;
    TextLine* m_count;
};
