#pragma once

#include "widgets/Feeds.h"

#include <QWidget>

class ClampedText;

// The scratch note as the widget reads it.
struct NoteFeed {
    std::function<QString()> text;
    Subscribe subscribe;
};

// The scratch note as a small sticky note: a yellow bar over a dark page with the note's first six
// lines, or a hint to type it on Home.
class NotesWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 6;
    static constexpr int kBarHeight = 34;

    explicit NotesWidget(NoteFeed feed, QWidget* parent = nullptr);
    void render();

    static QString hint() { return QStringLiteral("Type in the Note card on Home"); }
    // The page shows the hint, not the note.
    bool showsHint() const { return m_hint; }
    ClampedText* page() const { return m_page; }
    QWidget* bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NoteFeed m_feed;
    QWidget* m_bar;
    ClampedText* m_page;
    bool m_hint = false;
};
