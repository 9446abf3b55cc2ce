/*
 * Keeps a plain-text editor and the shared note equal in both directions: typing goes into Notes,
 * and its textChanged signal brings edits made elsewhere back. Both directions compare first, so
 * an update ends after one round instead of echoing.
 */
#include "quicktools/notes/NoteCard.h"

#include "platform/x11/PanelFocus.h"
#include "quicktools/QuickBox.h"
#include "quicktools/notes/Notes.h"
#include "ui/Look.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

NoteCard::NoteCard(Notes& notes, QWidget* parent)
    : Card(QStringLiteral("Note"), QStringLiteral("square.and.pencil"), {}, Content::Fill, parent), m_notes(notes),
      m_editor(new QPlainTextEdit(this)) {
    styleQuickEditor(m_editor, Look::font(12));
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->document()->setDocumentMargin(0);
    // Filled before the connections below, so loading the stored note does not count as an edit.
    m_editor->setPlainText(m_notes.text());
    content()->addWidget(m_editor, 1);
    // The press lands on the viewport of a multi-line editor.
    m_editor->viewport()->installEventFilter(this);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_editor->toPlainText();
        if (text != m_notes.text()) m_notes.setText(text);
    });
    // setPlainText resets the cursor and the undo history; without the comparison, typing here
    // would lose both.
    connect(&m_notes, &Notes::textChanged, this, [this](const QString& text) {
        // Another editor's change; this editor's own keystrokes are already there.
        if (m_editor->toPlainText() != text) m_editor->setPlainText(text);
    });
}

bool NoteCard::eventFilter(QObject* watched, QEvent* event) {
    // The press is only observed; what happens to it next is left to Card.
    if (watched == m_editor->viewport() && event->type() == QEvent::MouseButtonPress)
        if (PanelFocus* focus = PanelFocus::current()) focus->makeKey();
    return Card::eventFilter(watched, event);
}
