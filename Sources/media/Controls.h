#pragma once

#include <QWidget>

class NowPlaying;
class SymbolButton;

// The transport row: previous, play or pause, next; the big row adds shuffle, repeat, favourite and
// bookmark. Every symbol and tint follows the model.
class Controls : public QWidget {
    Q_OBJECT
public:
    Controls(NowPlaying& np, bool big, QWidget* parent = nullptr);

    // The buttons in their order in the row.
    QList<SymbolButton*> buttons() const;
    SymbolButton* play() const { return m_play; }
    SymbolButton* shuffle() const { return m_shuffle; }
    SymbolButton* repeat() const { return m_repeat; }
    SymbolButton* favourite() const { return m_favourite; }
    SymbolButton* bookmark() const { return m_bookmark; }

private:
    void refresh();
    SymbolButton* button(const QString& symbol, const QString& help);

    NowPlaying& m_np;
    bool m_big;
    SymbolButton* m_play = nullptr;
    SymbolButton* m_previous = nullptr;
    SymbolButton* m_next = nullptr;
    SymbolButton* m_shuffle = nullptr;
    SymbolButton* m_repeat = nullptr;
    SymbolButton* m_favourite = nullptr;
    SymbolButton* m_bookmark = nullptr;
};
