/*
 * Shows the AirPods state and the Wi-Fi network as two lines read through the lent functions. They
 * are filled on construction, on each published change and on each show; any of the functions may
 * be empty.
 */
#include "settings/ConnectivityRows.h"

#include "settings/SettingsDivider.h"
#include "settings/SimpleRow.h"
#include "ui/TextBlock.h"

#include <QVBoxLayout>

namespace {
constexpr int kDividerInset = 52;
}

ConnectivityRows::ConnectivityRows(Source source, QWidget* parent) : QWidget(parent), m_source(std::move(source)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_airPods = new SimpleRow("airpods", NamedColor::Gray, "AirPods", QString(), QString(), this);
    m_wifi = new SimpleRow("wifi", NamedColor::Blue, "Wi-Fi", QString(), QString(), this);
    layout->addWidget(m_airPods);
    layout->addWidget(new SettingsDivider(Qt::Horizontal, kDividerInset, this));
    layout->addWidget(m_wifi);
    update();
    if (m_source.watch) m_source.watch(this, [this] { update(); });
}

// Hides QWidget::update(): a plain update() in this class refills the texts instead of asking for
// a repaint.
void ConnectivityRows::update() {
    m_airPods->value()->setText(m_source.airPods ? m_source.airPods() : QStringLiteral("—"));
    const std::optional<QString> ssid = m_source.ssid ? m_source.ssid() : std::nullopt;
    m_wifi->value()->setText(ssid.value_or(QStringLiteral("Not connected")));
}

void ConnectivityRows::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The lines show what is known now; answers that arrive later come through the watch.
    if (m_source.refresh) m_source.refresh();
    update();
}
