/*
 * Shows a button that runs the handed-in pick function, over a line naming the copy format. A
 * settings watch calls refresh() when the format changes, so the line stays current while the card
 * exists.
 */
#include "home/ColorsCard.h"

#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ColorsCard::ColorsCard(std::function<void()> pick, QWidget* parent)
    : Card(QStringLiteral("Colors"), QStringLiteral("eyedropper"), {}, Content::Fill, parent),
      m_pick(new IslandButton(QStringLiteral("Pick a Color"), this)),
      m_format(new TextLine({}, 11, QFont::Normal, Look::secondaryText(), this)) {
    content()->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pick);
    row->addStretch(1);
    content()->addLayout(row);
    content()->addWidget(m_format);
    // An empty function is left unconnected, because calling it on a click would throw; the button
    // then does nothing.
    if (pick) connect(m_pick, &QAbstractButton::clicked, this, [pick = std::move(pick)] { pick(); });
    watchSettings(this, {QStringLiteral("colors.format")}, [this] { refresh(); });
    refresh();
}

QString ColorsCard::formatText() const { return m_format->text(); }

void ColorsCard::refresh() {
    // An unset format and one stored as an empty string both read "Copies as HEX".
    const QString format = Defaults::shared().stringOr(QStringLiteral("colors.format"), QString());
    m_format->setText(QStringLiteral("Copies as ") + (format.isEmpty() ? QStringLiteral("HEX") : format));
}
