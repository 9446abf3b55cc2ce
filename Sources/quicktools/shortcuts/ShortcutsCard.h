#pragma once

#include "ui/Card.h"

#include <QList>

class PlainButton;
class ShortcutsRunner;
class TextLine;
class QVBoxLayout;

// The "shortcuts" card: the first eight Shortcuts as one-line rows, an hourglass on the one
// running; a row runs its Shortcut. The header action opens the Shortcuts tab.
class ShortcutsCard : public Card {
    Q_OBJECT
public:
    ShortcutsCard(ShortcutsRunner& runner, std::function<void()> open, QWidget* parent = nullptr);

    QList<TextLine*> rows() const { return m_lines; }

    static constexpr int kShown = 8;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void showRunning();
    ShortcutsRunner& m_runner;
    QWidget* m_rows;
    QVBoxLayout* m_list;
    QList<TextLine*> m_lines;
};
