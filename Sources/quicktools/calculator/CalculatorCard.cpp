/*
 * Shows the newest history entries as buttons and rebuilds the rows from scratch whenever
 * CalcHistory emits entriesChanged. The constructor calls rebuild() once itself, since entries
 * loaded from the store arrive without a signal.
 */
#include "quicktools/calculator/CalculatorCard.h"

#include "platform/x11/Pasteboard.h"
#include "quicktools/calculator/CalcHistory.h"
#include "ui/ClearLayout.h"
#include "ui/LineButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QVBoxLayout>

CalculatorCard::CalculatorCard(CalcHistory& history, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Calculator"), QStringLiteral("plus.forwardslash.minus"), std::move(open), Content::Top,
           parent),
      m_history(history), m_body(new QWidget(this)), m_rows(new QVBoxLayout(m_body)) {
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    content()->addWidget(m_body);
    connect(&m_history, &CalcHistory::entriesChanged, this, &CalculatorCard::rebuild);
    rebuild();
}

void CalculatorCard::rebuild() {
    clearLayout(m_rows);
    // The old pointers are dropped with the rows, so rows() and empty() speak only of the current
    // build; empty() is null while there are entries.
    m_shown.clear();
    m_empty = nullptr;
    const QStringList entries = m_history.entries();
    for (const QString& entry : entries.mid(0, kRows)) {
        auto* button = new LineButton(entry, 11, Look::white(), m_body);
        // Captured by value, so the button copies the answer of the entry it shows: "2+3 = 5"
        // gives "5".
        connect(button, &QAbstractButton::clicked, this, [entry] { Pasteboard::copyText(CalcHistory::answer(entry)); });
        m_rows->addWidget(button);
        m_shown << button;
    }
    if (entries.isEmpty()) {
        m_empty = new TextLine(QStringLiteral("No answers yet"), 11, QFont::Normal, Look::secondaryText(), m_body);
        m_rows->addWidget(m_empty);
    }
}
