/*
 * Shows two read-only lines whose texts come from the callbacks in Source. They are read once in
 * the constructor and again at each show event.
 */
#include "settings/SpacesRows.h"

#include "settings/SettingsDivider.h"
#include "settings/SimpleRow.h"
#include "ui/TextBlock.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kDividerInset = 52;
}

SpacesRows::SpacesRows(Source source, QWidget* parent) : QWidget(parent), m_source(std::move(source)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_current = new SimpleRow("rectangle.split.2x1", NamedColor::Blue, "Current Space", QString(), QString(), this);
    m_count =
        new SimpleRow("rectangle.3.group", NamedColor::Purple, "Spaces on This Display", QString(), QString(), this);
    layout->addWidget(m_current);
    layout->addWidget(new SettingsDivider(Qt::Horizontal, kDividerInset, this));
    layout->addWidget(m_count);
    update();
}

// Rereads both values; it hides QWidget's update() and does not by itself ask for a repaint.
void SpacesRows::update() {
    // Either callback may be unset, and calling an empty std::function throws, so each is tested
    // first.
    m_current->value()->setText(m_source.currentName ? m_source.currentName() : QStringLiteral("Desktop 1"));
    // No data still means the one Space there always is.
    m_count->value()->setText(QString::number(std::max(1, m_source.count ? m_source.count() : 0)));
}

void SpacesRows::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    update();
}
