#pragma once

#include "calendar/Agenda.h"

#include <QList>
#include <QWidget>

class Placeholder;
class QLineEdit;
class QVBoxLayout;
class StyledButton;
class TextLine;

// The open reminders of every list with a quick-add field that understands a date written in
// plain English; a reminder's circle marks it done.
class RemindersTab : public QWidget {
    Q_OBJECT
public:
    explicit RemindersTab(QWidget* parent = nullptr);
    explicit RemindersTab(Agenda& agenda, QWidget* parent = nullptr);

    struct Row {
        Agenda::Reminder reminder;
        StyledButton* circle = nullptr;
        TextLine* title = nullptr;
        TextLine* due = nullptr; // none for an undated reminder
        TextLine* list = nullptr;
    };
    QLineEdit* field() const { return m_field; }
    QList<Row> rows() const { return m_rows; }
    Placeholder* placeholder() const { return m_placeholder; }

    static QString prompt();
    // The due date in the abbreviated date style, with the short time when it has one.
    static QString dueText(const Agenda::Reminder& reminder);
    static bool overdue(const Agenda::Reminder& reminder, const QDateTime& now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void submit();
    void rebuild();

    Agenda& m_agenda;
    QVBoxLayout* m_layout;
    QLineEdit* m_field;
    QWidget* m_body = nullptr;
    QList<Row> m_rows;
    Placeholder* m_placeholder = nullptr;
};
