/*
 * Shows the agenda's reminders as rows under an add field and sends what the user types or ticks
 * back to the agenda. Data runs in a circle: a submit or a click on a circle calls the agenda, and
 * the agenda's changed signal runs the rebuild that redraws the list. Rows are not edited in
 * place; a rebuild throws the old body away and puts a placeholder or a scrolling column in its
 * spot. The add field stays outside that body, so a reload does not disturb half-typed text.
 */
#include "calendar/RemindersTab.h"

#include "platform/base/DayFormat.h"
#include "platform/x11/PanelFocus.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/StyledButton.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The rounded, faintly lit bar behind the add field.
class AddBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(0.07));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// The orange circle that ticks a reminder off.
class Circle : public StyledButton {
public:
    explicit Circle(QWidget* parent) : StyledButton(parent) { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isDown() ? 0.6 : 1);
        Symbols::draw(p, QStringLiteral("circle"), QRectF(rect()), 14, Look::named(NamedColor::Orange));
    }
};

} // namespace

RemindersTab::RemindersTab(QWidget* parent) : RemindersTab(Agenda::shared(), parent) {}

// The agenda is kept by reference, so it must outlive the tab.
RemindersTab::RemindersTab(Agenda& agenda, QWidget* parent) : QWidget(parent), m_agenda(agenda) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);

    auto* bar = new AddBar(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(10, 10, 10, 10);
    barRow->setSpacing(8);
    barRow->addWidget(
        new SymbolView(QStringLiteral("plus.circle.fill"), 14, Look::named(NamedColor::Orange), QSize(18, 18), bar));
    m_field = new QLineEdit(bar);
    m_field->setFrame(false);
    m_field->setPlaceholderText(prompt());
    m_field->setFont(Look::font(13));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setPalette(Look::fieldPalette(m_field->palette()));
    // Mouse presses go to the line edit itself, so the tab sees them only through this filter.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, &RemindersTab::submit);
    barRow->addWidget(m_field, 1);
    m_layout->addWidget(bar);

    connect(&m_agenda, &Agenda::changed, this, &RemindersTab::rebuild);
    // Draws what the agenda already holds, without waiting for a signal. The bar must be in the
    // layout by now, as the body is appended below it.
    rebuild();
}

QString RemindersTab::prompt() { return tr("Add a reminder — \"call mom tomorrow 6pm\""); }

QString RemindersTab::dueText(const Agenda::Reminder& reminder) {
    if (!reminder.due) return {};
    return reminder.dueHasTime ? DayFormat::mediumDateShortTime(*reminder.due) : DayFormat::mediumDate(*reminder.due);
}

// An undated reminder is not late at any time. With a time, it is late only after that instant:
// due 14:00, it is not late at 14:00:00 but is a second later. For a whole day both sides are
// turned into local dates, so one due on 3 May turns late at local midnight, when 4 May begins.
bool RemindersTab::overdue(const Agenda::Reminder& reminder, const QDateTime& now) {
    if (!reminder.due) return false;
    // A whole-day reminder is late only once its day is over.
    if (!reminder.dueHasTime) return reminder.due->toLocalTime().date() < now.toLocalTime().date();
    return *reminder.due < now;
}

// A click in the field asks for the keyboard: the island's panel does not take it by itself.
bool RemindersTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::MouseButtonPress) {
        // The window has to take the keyboard for the field's focus to receive keys. There may be
        // no current panel, hence the check.
        if (PanelFocus* focus = PanelFocus::current()) focus->makeKey();
        m_field->setFocus(Qt::MouseFocusReason);
    }
    // The press is passed on, so it still places the text cursor as usual.
    return QWidget::eventFilter(watched, event);
}

// Reads the text before clearing the field, then hands it over as typed, even when it is empty.
void RemindersTab::submit() {
    const QString text = m_field->text();
    m_field->clear();
    m_agenda.addReminder(text);
}

void RemindersTab::rebuild() {
    // Every reload draws the list anew; where it was scrolled to stays.
    int scrolled = 0;
    // Null on the first run, from the constructor.
    if (m_body) {
        // A body that is not a scroll area, such as a placeholder, leaves the position at 0.
        if (auto* area = qobject_cast<QScrollArea*>(m_body)) scrolled = area->verticalScrollBar()->value();
        m_layout->removeWidget(m_body);
        // Deleted later, not now: this may run inside the click of a circle that belongs to the
        // old body.
        m_body->deleteLater();
    }
    // The rows point at widgets of the old body, so they are dropped together with it.
    m_rows.clear();
    m_placeholder = nullptr;
    // Access is tested first; otherwise a list that is empty for lack of access would read as "All
    // done".
    if (!m_agenda.remindersAccess()) {
        m_placeholder =
            new Placeholder(QStringLiteral("checklist"), tr("Allow Reminders access in Settings › Permissions"));
    } else if (m_agenda.reminders().isEmpty()) {
        m_placeholder = new Placeholder(QStringLiteral("checkmark.circle"), tr("All done"));
    }
    if (m_placeholder) {
        m_body = m_placeholder;
        m_layout->addWidget(m_body, 1);
        return;
    }
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    // Taken once, so all rows are judged late or not against the same instant.
    const QDateTime t = now();
    for (const Agenda::Reminder& reminder : m_agenda.reminders()) {
        auto* line = new QWidget(column);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 3, 0, 3);
        row->setSpacing(8);
        Row r{reminder, new Circle(line), nullptr, nullptr, nullptr};
        // The lambda keeps its own copy of the reminder, because the loop's reference does not
        // outlive this pass.
        connect(r.circle, &QAbstractButton::clicked, this, [this, reminder] { m_agenda.complete(reminder); });
        row->addWidget(r.circle);
        r.title = new TextLine(reminder.title, 12, QFont::Normal, Qt::white, line);
        row->addWidget(r.title, 1);
        if (reminder.due) {
            const QColor color = overdue(reminder, t) ? Look::named(NamedColor::Red) : Look::secondaryText();
            r.due = new TextLine(dueText(reminder), 12, QFont::Normal, color, line);
            row->addWidget(r.due);
        }
        r.list = new TextLine(reminder.listTitle, 12, QFont::Normal, Look::tertiaryText(), line);
        row->addWidget(r.list);
        stack->addWidget(line);
        m_rows << r;
    }
    // Takes up the spare height, so a short list sits at the top instead of spreading out.
    stack->addStretch(1);
    m_body = islandScrollArea(column, this);
    m_layout->addWidget(m_body, 1);
    if (scrolled > 0) {
        // Once the new list has its size; the layout settles it in a posted event.
        QScrollArea* area = qobject_cast<QScrollArea*>(m_body);
        // With the area as context, the call is dropped if another rebuild deletes the area first.
        // A position past the end of a now shorter list is clamped to its last one.
        QMetaObject::invokeMethod(
            area, [area, scrolled] { area->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    }
}
