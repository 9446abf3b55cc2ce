/*
 * Shows two texts obtained through the source's functions, by default the live desktops. refresh()
 * fills both labels and runs from the constructor and from showEvent().
 */
#include "monitors/SpacesCard.h"

#include "monitors/Spaces.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

SpacesCard::Source SpacesCard::live() {
    return {[] { return Spaces::currentName(); }, [] { return int(Spaces::spaces().size()); }};
}

SpacesCard::SpacesCard(Source source, QWidget* parent)
    : Card(QStringLiteral("Spaces"), QStringLiteral("rectangle.split.2x1"), {}, Content::Fill, parent),
      m_source(std::move(source)), m_name(new TextLine({}, 18, QFont::DemiBold, Look::primaryText(), this)),
      m_count(new TextLine({}, 11, QFont::Normal, Look::secondaryText(), this)) {
    content()->addStretch(1);
    content()->addWidget(m_name);
    content()->addWidget(m_count);
    refresh();
}

QString SpacesCard::nameText() const { return m_name->text(); }
QString SpacesCard::countText() const { return m_count->text(); }

void SpacesCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window returns;
    // only a show made by the program reads the desktops again.
    if (!event->spontaneous()) refresh();
}

void SpacesCard::refresh() {
    // Calling an empty std::function throws, so a source may leave either one out and gets the
    // fallback.
    const QString name = m_source.currentName ? m_source.currentName() : QString();
    m_name->setText(name.isEmpty() ? QStringLiteral("Desktop 1") : name);
    // A display always shows some desktop, also when the window manager tells nothing.
    const int count = std::max(1, m_source.count ? m_source.count() : 0);
    m_count->setText(QString::number(count) + QStringLiteral(" on this display"));
}
