#include "island/ExpandedView.h"

#include "island/AddPageFeeds.h"
#include "island/BatteryPage.h"
#include "island/Header.h"
#include "island/PortsPage.h"
#include "island/StatsPage.h"
#include "island/TabContent.h"
#include "media/CallBar.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "tools/AddPage.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QWidget* pageView(HeaderPage page, QWidget* parent) {
    switch (page) {
    case HeaderPage::Battery: return new BatteryPage(parent);
    case HeaderPage::Stats: return new StatsPage(parent);
    case HeaderPage::Ports: return new PortsPage(parent);
    case HeaderPage::Add: return new AddPage(AddPageFeeds::make(), parent);
    }
    return nullptr;
}

// Takes a widget out of the layout and lets it go once the current event is done with it.
void discard(QWidget* w) {
    if (!w) return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

} // namespace

ExpandedView::ExpandedView(NotchModel& model, Calls& calls, QWidget* parent)
    : QWidget(parent), m_model(model), m_calls(calls), m_layout(new QVBoxLayout(this)), m_header(new Header(this)) {
    QPalette pal = palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, Qt::white);
    setPalette(pal);

    m_layout->setSpacing(kSpacing);
    m_layout->addWidget(m_header);
    // The bottom padding gives way to a body taller than the room left for it (the now-playing
    // tab's transport row), as a stack overflowing into its padding would; it never clips one.
    m_layout->addItem(new QSpacerItem(0, kBottomPadding, QSizePolicy::Minimum, QSizePolicy::Preferred));
    syncMargins();
    syncCallBar();
    syncBody();
    // The header's hover cards hang over what lies below it.
    m_header->raise();

    connect(&m_model, &NotchModel::tabChanged, this, &ExpandedView::syncBody);
    connect(&m_model, &NotchModel::pageChanged, this, &ExpandedView::syncBody);
    connect(&m_model, &NotchModel::notchChanged, this, &ExpandedView::syncMargins);
    connect(&m_calls, &Calls::activeChanged, this, &ExpandedView::syncCallBar);
    watchSettings(this, {"header.besideNotch", "minimal.enabled", "minimal.scale"}, [this] { syncMargins(); });
}

void ExpandedView::syncMargins() {
    const bool beside = Defaults::shared().boolValue(QStringLiteral("header.besideNotch"));
    // Beside the notch the header shares its height; otherwise it sits just below it.
    const double top = beside ? 6 : m_model.notch().height() + 8;
    // The root scales the panel by s, so this measures 32 on screen.
    const double side = kSidePadding / NotchModel::panelScale();
    m_layout->setContentsMargins(int(std::lround(side)), int(std::lround(top)), int(std::lround(side)), 0);
}

void ExpandedView::syncCallBar() {
    const auto call = m_calls.active();
    if (m_callBar && call && m_callBar->call() == *call) return;
    discard(m_callBar);
    if (!call) return;
    m_callBar = new CallBar(*call, this);
    m_layout->insertWidget(m_layout->indexOf(m_header) + 1, m_callBar);
    m_header->raise();
}

void ExpandedView::syncBody() {
    const auto page = m_model.page();
    const std::optional<Tab> tab = page ? std::nullopt : std::optional<Tab>(m_model.tab());
    if (m_body && page == m_bodyPage && tab == m_bodyTab) return;
    discard(m_body);
    m_bodyPage = page;
    m_bodyTab = tab;
    m_body = page ? pageView(*page, this) : new TabContent(*tab, this);
    m_layout->insertWidget(m_layout->count() - 1, m_body, 1);
    m_header->raise();
}
