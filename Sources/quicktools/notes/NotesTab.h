#pragma once

#include <QWidget>

class IslandButton;
class Notes;
class QPlainTextEdit;
class TextLine;

// The panel tab of the scratch note: the editor, its word count, "Copy" and "Save to Notes".
class NotesTab : public QWidget {
    Q_OBJECT
public:
    explicit NotesTab(QWidget* parent = nullptr);
    NotesTab(Notes& notes, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    TextLine* count() const { return m_count; }
    IslandButton* copyButton() const { return m_copy; }
    IslandButton* saveButton() const { return m_save; }

private:
    void showText(const QString& text);

    Notes& m_notes;
    QPlainTextEdit* m_editor;
    TextLine* m_count;
    IslandButton* m_copy;
    IslandButton* m_save;
};
