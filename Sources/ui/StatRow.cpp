/*
 * Lays out name, bar and percent in a row and sends each new value to both bar and percent. The
 * fixed outer columns keep the bars of stacked rows aligned, as the bar takes the remaining width.
 */
#include "ui/StatRow.h"

#include "ui/Bar.h"
#include "ui/TextLine.h"

#include "ui/Look.h"

#include <QHBoxLayout>

#include <cmath>

StatRow::StatRow(const QString& name, std::optional<double> value, const QColor& color, QWidget* parent)
    : QWidget(parent), m_bar(new Bar(value.value_or(0), color, 5, this)),
      m_percent(new TextLine(percentText(value), 11, QFont::Medium, Qt::white, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new TextLine(name, 11, QFont::Medium, Qt::white, this);
    label->setFixedWidth(56);
    m_percent->setFixedWidth(36);
    m_percent->setAlignment(Qt::AlignRight);
    layout->addWidget(label);
    layout->addWidget(m_bar, 1, Qt::AlignVCenter);
    layout->addWidget(m_percent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatRow::setValue(std::optional<double> value) {
    // A missing value and zero give the same bar; only the percent text tells them apart.
    m_bar->setValue(value.value_or(0));
    m_percent->setText(percentText(value));
}

QString StatRow::percent() const { return m_percent->text(); }

QString StatRow::percentText(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return QStringLiteral("—");
    // Products like 0.57 × 100 land just below the whole number they stand for.
    const double percent = *value * 100;
    const double nearest = std::round(percent);
    // For 0.999 the product 99.9 is 0.1 from 100, far beyond the tolerance, so it is cut to 99.
    // Nothing is clamped: 1.2 reads "120%".
    const double whole = std::abs(percent - nearest) < 1e-9 ? nearest : std::trunc(percent);
    // The integer cast also drops the sign of a negative zero, so -0.005 reads "0%".
    return QString::asprintf("%lld", static_cast<long long>(whole)) + '%';
}
