#pragma once

#include "quicktools/emoji/Emoji.h"

#include <QWidget>
#include <functional>

class EmojiGrid;
class QLineEdit;
class Defaults;

// The emoji tab: a search field over the grid of emoji; a click records the emoji among the recent
// ones and types it into the application in front.
class EmojiTab : public QWidget {
    Q_OBJECT
public:
    explicit EmojiTab(QWidget* parent = nullptr);

    // How a picked emoji reaches the front application: the composition root lends the clipboard's
    // paste. Without one a pick only records the emoji.
    using Paste = std::function<void(const QString& emoji)>;
    static void setPaste(Paste paste);

    QString query() const;
    void setQuery(const QString& query);
    // Whether the emoji list has arrived from its worker.
    bool loaded() const { return m_loaded; }
    EmojiGrid* grid() const { return m_grid; }
    QLineEdit* field() const { return m_field; }

    // Moves the emoji to the front of "emoji.recents" and pastes it.
    void pick(const QString& emoji);

private:
    void refresh();
    QLineEdit* m_field;
    EmojiGrid* m_grid;
    bool m_loaded = false;
};
