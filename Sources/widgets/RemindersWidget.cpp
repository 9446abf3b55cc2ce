/*
 * Shows the open reminders of an AgendaFeed as a total and up to kRows rows, and passes clicks on
 * their circles back to the feed. The constructor builds the fixed parts once, subscribes render()
 * to the feed and calls it for the first fill. render() takes one reading and replaces the rows
 * from it. A click only calls complete(); the row goes when render() next runs with a reading that
 * lacks the reminder.
 */
#include "widgets/RemindersWidget.h"

#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"
#include "widgets/DesktopWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The orange disc with the list symbol on it.
class Badge : public QWidget {
public:
    explicit Badge(QWidget* parent) : QWidget(parent) {
        setFixedSize(30, 30);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new SymbolView(QStringLiteral("list.bullet"), 14, Qt::white, QSize(30, 30), this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::named(NamedColor::Orange));
        p.drawEllipse(rect());
    }
};

} // namespace

RemindersWidget::RemindersWidget(AgendaFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)),
      m_count(widgetLabel(Look::font(34, QFont::DemiBold, DesktopWidget::kRounded), Look::primaryText(), this)),
      m_message(widgetLabel(Look::font(12, QFont::Normal), Look::secondaryText(), this)), m_list(new QVBoxLayout) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);

    auto* leftBox = new QWidget(this);
    leftBox->setFixedWidth(92);
    auto* left = new QVBoxLayout(leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    left->addWidget(new Badge(leftBox), 0, Qt::AlignLeft);
    left->addStretch(1);
    left->addWidget(m_count);
    QLabel* word = widgetLabel(Look::font(13, QFont::DemiBold), Look::named(NamedColor::Orange), leftBox);
    word->setText(QStringLiteral("Reminders"));
    left->addWidget(word);
    row->addWidget(leftBox);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(9);
    right->addWidget(m_message);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(9);
    right->addLayout(m_list);
    right->addStretch(1);
    row->addLayout(right, 1);

    // Comes after the layouts are in place, because render() writes to both labels and to m_list.
    // The direct call fills the widget without waiting for a change.
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

void RemindersWidget::render() {
    const AgendaFeed::Reading r = m_feed.read ? m_feed.read() : AgendaFeed::Reading{};
    // The total covers the whole reading, not just the rows shown: with 12 reminders it says 12
    // while five are listed. QLocale formats it in the user's way.
    m_count->setText(QLocale().toString(r.reminders.size()));
    m_message->setText(!r.reminders.isEmpty() ? QString()
                       : r.remindersAccess    ? QStringLiteral("All done")
                                              : QStringLiteral("Allow Reminders in Settings"));
    m_message->setVisible(r.reminders.isEmpty());

    // A click on a circle may land here before its own signal is done: the old rows go later.
    for (const Row& old : m_rows) {
        // The circle was created with the row's line as its parent, so this reaches the whole row.
        QWidget* line = old.circle->parentWidget();
        // deleteLater() leaves the line alive until control is back in the event loop, so it is
        // hidden and taken out of the layout now; otherwise old and new rows would share the space
        // for a moment.
        line->hide();
        m_list->removeWidget(line);
        line->deleteLater();
    }
    m_rows.clear();
    for (const AgendaFeed::Reminder& reminder : r.reminders.mid(0, kRows)) {
        auto* line = new QWidget(this);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* circle = new SymbolButton(QStringLiteral("circle"), 14, QSize(16, 16), line);
        circle->setColor(Look::named(NamedColor::Orange));
        auto* title = new TextLine(reminder.title, 12, QFont::Normal, Look::primaryText(), line);
        h->addWidget(circle, 0, Qt::AlignVCenter);
        h->addWidget(title, 1, Qt::AlignVCenter);
        // The reminder is captured by value, because the reading it came from ends with render().
        connect(circle, &QAbstractButton::clicked, this, [this, reminder] {
            if (m_feed.complete) m_feed.complete(reminder);
        });
        m_list->addWidget(line);
        line->show();
        m_rows << Row{reminder.id, circle, title};
    }
    update();
}

QString RemindersWidget::countText() const { return m_count->text(); }
// isHidden() tells the label's own flag, so the answer holds even while the widget is not on
// screen; isVisible() would be false then.
QString RemindersWidget::messageText() const { return m_message->isHidden() ? QString() : m_message->text(); }

void RemindersWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), DesktopWidget::background());
}
