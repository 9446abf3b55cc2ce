/*
 * Builds an editor above a word count and two buttons, all working on one Notes object. Typing
 * goes to setText, whose textChanged comes back to showText, so the count takes the same path for
 * keystrokes here and for edits made elsewhere. The buttons use the model rather than the editor,
 * which works because each edit is passed on at once.
 */
#include "quicktools/notes/NotesTab.h"

#include "platform/x11/Pasteboard.h"
#include "quicktools/QuickBox.h"
#include "quicktools/notes/Notes.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

NotesTab::NotesTab(QWidget* parent) : NotesTab(Notes::shared(), parent) {}

NotesTab::NotesTab(Notes& notes, QWidget* parent) : QWidget(parent), m_notes(notes) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* box = new QuickBox(12, 8, Look::white(0.06), this);
    m_editor = new QPlainTextEdit(box);
    styleQuickEditor(m_editor, Look::font(13));
    // Set before textChanged is connected, so filling the editor writes nothing to the model.
    m_editor->setPlainText(m_notes.text());
    box->row()->addWidget(m_editor);
    column->addWidget(box, 1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_count = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), this);
    row->addWidget(m_count);
    row->addStretch(1);
    m_copy = new IslandButton(QStringLiteral("Copy"), this);
    m_save = new IslandButton(QStringLiteral("Save to Notes"), QColor::fromRgbF(0.8f, 0.6f, 0.0f), this);
    row->addWidget(m_copy);
    row->addWidget(m_save);
    column->addLayout(row);

    // Needs no comparison: setText ignores a text equal to the note.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_notes.setText(m_editor->toPlainText()); });
    connect(&m_notes, &Notes::textChanged, this, &NotesTab::showText);
    connect(m_copy, &QAbstractButton::clicked, this, [this] { Pasteboard::copyText(m_notes.text()); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_notes.saveToNotes(); });
    // No signal announces the text present at construction, so the first count is made here.
    showText(m_notes.text());
}

void NotesTab::showText(const QString& text) {
    // Another editor's change; the editor's own keystrokes are already there.
    if (m_editor->toPlainText() != text) m_editor->setPlainText(text);
    m_count->setText(QString::number(Notes::wordCount(text)) + QStringLiteral(" words"));
}
