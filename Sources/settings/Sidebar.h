#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QScrollArea;
class SettingsState;

// The settings window's left column: the "Search settings" field, the panes in their named groups
// (the first group has no heading; ids that name no pane are left out), the entry of the shown
// pane lit while nothing is searched, and "Quit Lumbra" below the list. Choosing an entry shows
// its pane; the field's text is the window's search.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(SettingsState& state, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_field; }
    QString query() const;
    // Puts the text in the field (which then reports it through queryEdited when it differs).
    void setQuery(const QString& query);

    // The entries' pane ids in display order, and the group headings shown.
    QStringList entryIDs() const { return m_order; }
    QStringList headings() const { return m_headings; }
    QAbstractButton* entry(const QString& id) const { return m_entries.value(id); }
    bool highlighted(const QString& id) const;
    QAbstractButton* quitButton() const { return m_quit; }
    QScrollArea* list() const { return m_list; }

    static constexpr int kWidth = 214;

signals:
    // The field's text changed, typed or set.
    void queryEdited(const QString& query);

private:
    void refreshHighlight();

    SettingsState& m_state;
    QLineEdit* m_field;
    QScrollArea* m_list;
    QAbstractButton* m_quit;
    QStringList m_order;
    QStringList m_headings;
    QHash<QString, QAbstractButton*> m_entries;
};
