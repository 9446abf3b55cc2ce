#pragma once

#include "ui/Card.h"

class Notes;
class QPlainTextEdit;

// The home grid's "Note" card: the scratch note in an editor on the card's own background; every
// keystroke is the shared note at once, and the notes tab's edits show here. A click in it asks
// the panel for the keyboard.
class NoteCard : public Card {
    Q_OBJECT
public:
    explicit NoteCard(Notes& notes, QWidget* parent = nullptr);
    QPlainTextEdit* editor() const { return m_editor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Notes& m_notes;
    QPlainTextEdit* m_editor;
};
