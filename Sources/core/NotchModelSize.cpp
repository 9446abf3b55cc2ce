// The island's derived values: what the closed pill shows, the peek, the lyric pill and the size of
// every state. Read by the views on every render and by the hit test on every pointer movement,
// so keys are static literals (the settings cache answers those without hashing).
#include "core/NotchModel.h"

#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "core/HUDMetrics.h"
#include "core/HomeLayout.h"
#include "desktop/WindowDragSnap.h"
#include "media/Calls.h"
#include "media/NowPlaying.h"
#include "notifications/BannerMirror.h"
#include "platform/Defaults.h"
#include "productivity/Agenda.h"
#include "productivity/Countdown.h"

#include <algorithm>
#include <cmath>

using Kind = Activity::Kind;

namespace {

// A HUD text wider than this takes the long, wrapping form.
constexpr double kCallBar = 50;
// The agent request overlay never grows past this, whatever its request asks.
constexpr double kMaxRequestHeight = 680;
constexpr double kHomeSpacing = 14;

double ownHeight(Tab tab) {
    switch (tab) {
    case Tab::NowPlaying: return 250;
    case Tab::Shelf: return 241;
    case Tab::Clipboard: return 420;
    case Tab::AiUsage: return 520;
    case Tab::Search:
    case Tab::Translate:
    case Tab::Emoji:
    case Tab::Launcher:
    case Tab::Shortcuts:
    case Tab::Rolleo:
    case Tab::Terminal:
    case Tab::Focus:
    case Tab::Mirror: return 340;
    case Tab::QuickSettings: return 327;
    case Tab::AllTools: return 330;
    default: return 380;
    }
}

// The extra width of the pill for what it shows.
double extraWidth(std::optional<Kind> kind, const std::optional<HUD>& hud) {
    if (!kind) return 0;
    switch (*kind) {
    case Kind::Hud:
        if (hud->level) return 168;
        return 2 * std::min(HUD::width(hud->text.value_or(QString())) + 44, 180.0);
    case Kind::Call: return 128;
    case Kind::Music: return 76;
    case Kind::Timer: return 116;
    case Kind::Event: return 168;
    case Kind::Rings: return 60;
    }
    return 0;
}


int homeCardCount() {
    const Defaults& d = Defaults::shared();
    const QString key = QStringLiteral("home.cards");
    if (!d.contains(key)) return 5; // "audio,weather,battery,system,network"
    return int(d.commaList(key).size());
}

} // namespace

std::optional<Kind> NotchModel::activityKind() const {
    if (m_hud) return Kind::Hud;
    if (Calls::shared().active()) return Kind::Call;
    const Countdown& countdown = Countdown::shared();
    if (countdown.running() || countdown.paused()) return Kind::Timer;
    if (NowPlaying::shared().showsActivity()) return Kind::Music;
    if (Agenda::shared().upcoming()) return Kind::Event;
    const Defaults& d = Defaults::shared();
    if (d.boolValue(QStringLiteral("activity.enabled")) && d.boolValue(QStringLiteral("activity.ringsInNotch")))
        return Kind::Rings;
    return std::nullopt;
}

std::optional<Activity> NotchModel::activity() const {
    const auto kind = activityKind();
    if (!kind) return std::nullopt;
    if (*kind == Kind::Hud) return Activity::ofHUD(*m_hud);
    return Activity::of(*kind);
}

std::optional<Kind> NotchModel::peekKind(std::optional<Kind> activity) const {
    if (!m_peeking || m_isOpen || !activity) return std::nullopt;
    const Defaults& d = Defaults::shared();
    if (*activity == Kind::Music && d.boolValue(QStringLiteral("peek.music"))) return Kind::Music;
    if (*activity == Kind::Timer && d.boolValue(QStringLiteral("peek.timer"))) return Kind::Timer;
    return std::nullopt;
}

std::optional<Activity> NotchModel::peek() const {
    const auto kind = peekKind(activityKind());
    if (!kind) return std::nullopt;
    return Activity::of(*kind);
}

bool NotchModel::showsLyric(std::optional<Kind> activity) const {
    if (activity != Kind::Music) return false;
    const Defaults& d = Defaults::shared();
    return d.boolValue(QStringLiteral("lyrics.onPill")) && d.boolValue(QStringLiteral("lyrics.enabled")) &&
           NowPlaying::shared().sung(now()).has_value();
}

bool NotchModel::showsLyric() const { return showsLyric(activityKind()); }

void NotchModel::readPanelSettings() {
    const Defaults& d = Defaults::shared();
    const HomeLayout layout{homeCardCount()};
    const int cols = layout.columns();
    const int rows = layout.rows();
    const double gridWidth = d.doubleValue(QStringLiteral("home.cardWidth")) * cols + (cols - 1) * kHomeSpacing + 64;
    m_homeBase.setWidth(std::max(684.0, std::min(m_screen.width() - 40, gridWidth)));
    m_homeBase.setHeight(d.doubleValue(QStringLiteral("home.cardHeight")) * rows + (rows - 1) * kHomeSpacing + 86 + 22);
    m_fixedSizing = d.stringOr(QStringLiteral("panel.sizing"), QString()) == QLatin1String("Fixed Size");
}

QSizeF NotchModel::baseSize(Tab tab, std::optional<HeaderPage> page, double callBar) const {
    if (page) return {684, *page == HeaderPage::Battery ? 322.0 : 442.0};
    if (tab == Tab::Home) return {m_homeBase.width(), m_homeBase.height() + callBar};
    const double width = tab == Tab::Clipboard ? 432 : 684;
    const double m = std::max(Defaults::shared().doubleValue(QStringLiteral("panel.maxHeight")), 240.0);
    return {width, (m_fixedSizing ? m : std::min(m, ownHeight(tab))) + 22 + callBar};
}

QSizeF NotchModel::expandedSize(Tab tab, std::optional<HeaderPage> page, double callBar) const {
    const QSizeF b = baseSize(tab, page, callBar);
    if (!Defaults::shared().boolValue(QStringLiteral("header.besideNotch"))) return b;
    return {std::max(b.width(), 860.0), b.height() - m_notch.height()};
}

QSizeF NotchModel::expandedSize() const {
    return expandedSize(m_tab, m_page, Calls::shared().active() ? kCallBar : 0);
}

QSizeF NotchModel::closedSize() const {
    const double nw = m_notch.width();
    const double pillHeight = m_notch.height() + Defaults::shared().doubleValue(QStringLiteral("pill.heightAdjust"));
    const auto kind = activityKind();
    if (kind == Kind::Hud && !m_hud->level && m_hud->text && HUD::width(*m_hud->text) > NotchModel::kLongHUDWidth) {
        const double wrapped = std::ceil(HUDMetrics::current().wrappedHeight(*m_hud->text));
        return {std::max(nw + 120, 460.0), pillHeight + std::min(52.0, wrapped) + 22};
    }
    const double w = nw + 12 + extraWidth(kind, m_hud);
    const auto peeked = peekKind(kind);
    if (peeked == Kind::Timer) return {std::max(w, nw + 150), pillHeight + 44};
    if (peeked == Kind::Music) return {std::max(w, 400.0), pillHeight + 158};
    if (showsLyric(kind))
        return {std::max(w, 460.0), pillHeight + (NowPlaying::shared().hasBackgroundVocals() ? 42 : 28)};
    return {w, pillHeight};
}

QSizeF NotchModel::size() const {
    const double nh = m_notch.height();
    QSizeF s;
    if (const auto& request = AgentHook::shared().current())
        s = {560, std::min(nh + request->height(), kMaxRequestHeight)};
    else if (const auto& banner = BannerMirror::shared().current())
        s = {540, nh + (banner->app == QLatin1String("Messages") ? 118 : 114)};
    else if (AgentTurns::shared().current())
        s = {480, nh + 84};
    else if (WindowDragSnap::shared().active())
        s = {652, nh + 92};
    else if (m_isOpen) {
        const QSizeF e = expandedSize();
        const double k = NotchModel::panelScale();
        s = QSizeF(e.width(), std::max({e.height(), m_cardHeight, m_contentHeight})) * k;
    } else
        s = closedSize();
    return s.boundedTo(m_maximumSize);
}

void NotchModel::updateMaximumSize() {
    readPanelSettings();
    const double nw = m_notch.width(), nh = m_notch.height();
    const double pillHeight = nh + Defaults::shared().doubleValue(QStringLiteral("pill.heightAdjust"));
    // Overlays: the agent request, a banner from Messages, the turn summary, the snap zones.
    double w = std::max({560.0, 540.0, 480.0, 652.0});
    double h = std::max({kMaxRequestHeight, nh + 118, nh + 84, nh + 92});
    // The closed forms: the widest HUD, the long HUD, the peeks and the lyric pill.
    w = std::max({w, nw + 12 + 2 * 180.0, std::max(nw + 120, 460.0), nw + 150, 400.0, 460.0});
    h = std::max({h, pillHeight + 52 + 22, pillHeight + 158, pillHeight + 44, pillHeight + 42});
    // Every tab during a call, and every header page.
    const double k = NotchModel::panelScale();
    const auto include = [&](QSizeF s) {
        w = std::max(w, s.width() * k);
        h = std::max(h, s.height() * k);
    };
    for (Tab tab : Tabs::allCases()) include(expandedSize(tab, std::nullopt, kCallBar));
    for (HeaderPage page : HeaderPages::allCases()) include(expandedSize(Tab::Home, page, 0));
    QSizeF largest(w, h);
    if (!m_screen.isEmpty()) largest = largest.boundedTo(m_screen.size());
    if (largest == m_maximumSize) return;
    m_maximumSize = largest;
    emit maximumSizeChanged(largest);
}

double NotchModel::panelScale() {
    const Defaults& d = Defaults::shared();
    if (!d.boolValue(QStringLiteral("minimal.enabled"))) return 1;
    const double scale = d.doubleValue(QStringLiteral("minimal.scale")) / 100;
    return std::isfinite(scale) ? std::max(scale, 0.5) : 1;
}
