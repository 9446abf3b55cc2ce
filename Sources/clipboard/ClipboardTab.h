#pragma once

#include "clipboard/Clip.h"

#include <QList>
#include <QWidget>
#include <functional>

class ClipRow;
class Placeholder;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class StyledButton;
class TextLine;

// The clipboard history: the count, the pause and clear menus, a search field and the clips as
// rows, or an empty state. The list recycles a few rows over the visible part, so a long history
// costs no more than a short one.
class ClipboardTab : public QWidget {
    Q_OBJECT
public:
    // done runs before a clicked clip is pasted (the menu-bar popup closes itself with it); without
    // it a click copies.
    explicit ClipboardTab(std::function<void()> done = {}, QWidget* parent = nullptr);

    QString query() const;
    void setQuery(const QString& query);
    // The clips shown, in order.
    const QList<Clip>& rows() const { return m_rows; }
    // The number a row at this position shows; none past the ninth, while searching or with
    // "clipboard.pasteNumbers" off.
    std::optional<int> numberAt(int index) const;
    static QString countText(int count);
    static QString pauseText();
    static bool matches(const Clip& clip, const QString& query);

    // Reached by tests and scenes.
    QString emptyText() const;
    bool showsEmpty() const;
    bool hintShown() const;
    QString countShown() const;
    StyledButton* clearButton() const { return m_clear; }
    StyledButton* pauseButton() const { return m_pause; }
    // The menus' entries as they would open now; dividers as empty strings.
    QStringList pauseEntries() const;
    // Runs a pause or clear menu entry by its text.
    void choose(const QString& entry);
    // The rows currently built over the visible part, top first.
    QList<ClipRow*> visibleRows() const;
    QLineEdit* searchField() const { return m_search; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void layoutRows();
    QMenu* buildPauseMenu();
    QMenu* buildClearMenu();

    std::function<void()> m_done;
    QList<Clip> m_rows;
    TextLine* m_count = nullptr;
    TextLine* m_hint = nullptr;
    StyledButton* m_pause = nullptr;
    StyledButton* m_clear = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_emptyHost = nullptr;
    Placeholder* m_empty = nullptr;
    QList<ClipRow*> m_pool;
};
