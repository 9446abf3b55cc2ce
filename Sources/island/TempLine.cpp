/*
 * Shows two temperatures and one entry per fan, built as a list of texts from the model. Each
 * change signal builds the list again, and new labels are made only when the number of fans
 * changes.
 */
#include "island/TempLine.h"

#include "monitors/SystemStats.h"
#include "ui/TextLine.h"

#include "ui/Look.h"

#include <QHBoxLayout>

#include <cmath>

TempLine::TempLine(SystemStats& s, QWidget* parent) : QWidget(parent), m_s(s), m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
    connect(&m_s, &SystemStats::changed, this, &TempLine::rebuild);
}

QString TempLine::rpmText(double rpm) {
    // Checked before the cast below, because converting NaN or infinity to an integer is
    // undefined.
    if (!std::isfinite(rpm)) return QStringLiteral("— rpm");
    // 1234.9 gives "1234 rpm".
    return QString::asprintf("%lld", static_cast<long long>(std::trunc(rpm))) + QStringLiteral(" rpm");
}

QStringList TempLine::texts() const {
    QStringList out{QStringLiteral("CPU ") + SystemStats::temp(m_s.cpuTemp()),
                    QStringLiteral("GPU ") + SystemStats::temp(m_s.gpuTemp())};
    for (double rpm : m_s.fans()) out << rpmText(rpm);
    return out;
}

void TempLine::rebuild() {
    const QStringList now = texts();
    // Same number of labels: only the texts change.
    if (m_lines.size() == now.size()) {
        for (qsizetype i = 0; i < now.size(); ++i) m_lines[i]->setText(now[i]);
        return;
    }
    while (QLayoutItem* item = m_layout->takeAt(0)) delete item;
    // Deleting a layout item does not delete its widget, so the labels have to go separately.
    qDeleteAll(m_lines);
    m_lines.clear();
    for (qsizetype i = 0; i < now.size(); ++i) {
        auto* line = new TextLine(now[i], 11, QFont::Medium, Look::secondaryText(), this);
        // Relies on texts() putting the two temperatures first.
        line->setSymbol(i < 2 ? QStringLiteral("thermometer.medium") : QStringLiteral("fan"));
        m_layout->addWidget(line);
        m_lines << line;
    }
    m_layout->addStretch(1);
}
