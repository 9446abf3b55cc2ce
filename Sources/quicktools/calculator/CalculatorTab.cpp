/*
 * Joins the input line, the result label and the history list through signals. A text change runs
 * updateResult(); Return runs confirm(), which writes to CalcHistory and then to the field, and
 * the signals of those two refresh the list and the label. The Clear button likewise changes only
 * CalcHistory, so the list is always redrawn from entriesChanged and other views of the same
 * history follow.
 */
#include "quicktools/calculator/CalculatorTab.h"

#include "platform/x11/Pasteboard.h"
#include "quicktools/QuickBox.h"
#include "quicktools/calculator/Calc.h"
#include "quicktools/calculator/CalcHistory.h"
#include "ui/IslandRowButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/QuietButton.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QFont mono(int size, QFont::Weight weight) { return Look::font(size, weight, Look::Design::Monospaced); }
} // namespace

QString CalculatorTab::placeholderText() { return QStringLiteral("Type a sum — 12% of 80 is 12%*80, sqrt(2), 2^10"); }

CalculatorTab::CalculatorTab(QWidget* parent) : CalculatorTab(CalcHistory::shared(), parent) {}

CalculatorTab::CalculatorTab(CalcHistory& history, QWidget* parent) : QWidget(parent), m_history(history) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* box = new QuickBox(12, 12, Look::white(0.07), this);
    m_input = new QLineEdit(box);
    styleQuickField(m_input, mono(18, QFont::Medium));
    m_input->setPlaceholderText(placeholderText());
    m_result = new QLabel(box);
    m_result->setFont(mono(18, QFont::DemiBold));
    QPalette green = m_result->palette();
    green.setColor(QPalette::WindowText, Look::named(NamedColor::Green));
    m_result->setPalette(green);
    box->row()->addWidget(m_input, 1);
    box->row()->addWidget(m_result);
    column->addWidget(box);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(new TextLine(QStringLiteral("History"), 11, QFont::DemiBold, Look::secondaryText(), this));
    header->addStretch(1);
    m_clear = new QuietButton(QStringLiteral("Clear"), this);
    m_clear->setFont(Look::font(11));
    header->addWidget(m_clear);
    column->addLayout(header);

    m_list = new QWidget;
    m_entries = new QVBoxLayout(m_list);
    m_entries->setContentsMargins(0, 0, 0, 0);
    m_entries->setSpacing(4);
    // This stretch stays the last item for the life of the tab: it pushes the rows to the top, and
    // rebuildHistory() relies on it being there.
    m_entries->addStretch(1);
    column->addWidget(islandScrollArea(m_list, this), 1);

    connect(m_input, &QLineEdit::textChanged, this, &CalculatorTab::updateResult);
    connect(m_input, &QLineEdit::returnPressed, this, &CalculatorTab::confirm);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_history.setEntries({}); });
    connect(&m_history, &CalcHistory::entriesChanged, this, &CalculatorTab::rebuildHistory);
    // No signal has fired yet, so the first state of the label and the list is set by hand.
    updateResult();
    rebuildHistory();
}

QString CalculatorTab::resultText() const { return m_result->text(); }

void CalculatorTab::updateResult() {
    const auto value = Calc::evaluate(m_input->text());
    m_result->setText(value ? QStringLiteral("= ") + Calc::format(*value) : QString());
}

// With "2+3*4" in the field this records "2+3*4 = 14", copies "14" and leaves "14" as the next
// input. Text without a value changes nothing, so a half-typed sum stays in the field.
void CalculatorTab::confirm() {
    const QString input = m_input->text();
    const auto value = Calc::evaluate(input);
    if (!value) return;
    const QString answer = Calc::format(*value);
    QStringList entries = m_history.entries();
    entries.prepend(input + QStringLiteral(" = ") + answer);
    m_history.setEntries(entries);
    Pasteboard::copyText(answer);
    m_input->setText(answer);
}

QList<QWidget*> CalculatorTab::entryButtons() const {
    QList<QWidget*> out;
    // The closing stretch is a layout item without a widget, so widget() is null for it and it is
    // left out.
    for (int i = 0; i < m_entries->count(); ++i)
        if (QWidget* w = m_entries->itemAt(i)->widget()) out << w;
    return out;
}

void CalculatorTab::rebuildHistory() {
    // Stops at one item so that the stretch survives. takeAt() only removes the item from the
    // layout, so both widget and item are deleted, the widget first because it is reached through
    // the item.
    while (m_entries->count() > 1) {
        QLayoutItem* item = m_entries->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const QString& entry : m_history.entries()) {
        auto* button = new IslandRowButton(m_list);
        button->setToolTip(QStringLiteral("Copy the answer"));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(8, 3, 8, 3);
        auto* text = new TextLine(entry, 12, QFont::Normal, Look::primaryText(), button);
        text->setFont(mono(12, QFont::Normal));
        row->addWidget(text, 1);
        connect(button, &QAbstractButton::clicked, this, [entry] { Pasteboard::copyText(CalcHistory::answer(entry)); });
        // Counting up from 0 keeps the history's order and places each row before the stretch.
        m_entries->insertWidget(at++, button);
    }
}
