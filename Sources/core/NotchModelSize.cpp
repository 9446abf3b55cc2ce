// The island's derived values: what the closed pill shows, the peek, the lyric pill and the size of
// every state. Read by the views on every render and by the hit test on every pointer movement,
// so keys are static literals (the settings cache answers those without hashing).
#include "core/NotchModel.h"

#include "core/HUDMetrics.h"
#include "core/HomeLayout.h"
#include "core/IslandActivities.h"
#include "platform/files/Defaults.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHomeSpacing = 14;

// Height before the 22 and the call bar that baseSize adds; it counts only when sizing is not
// fixed. Home and header pages return earlier there, so they never reach the default of 380.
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
double extraWidth(const std::optional<HUD>& hud, const IslandPill* shown) {
    // Both sides of the notch grow equally, hence the doubling. A text 100 wide gives 2 * 144 =
    // 288. The 180 cap is met exactly at kLongHUDWidth (136 + 44), and closedSize sends wider
    // texts to the wrapped form first.
    if (hud) {
        if (hud->level) return 168;
        return 2 * std::min(HUD::width(hud->text.value_or(QString())) + 44, 180.0);
    }
    return shown ? shown->width : 0;
}

int homeCardCount() {
    const Defaults& d = Defaults::shared();
    const QString key = QStringLiteral("home.cards");
    // A key that was never stored counts as the five default cards.
    if (!d.contains(key)) return 5; // "audio,weather,battery,system,network"
    return int(d.commaList(key).size());
}

} // namespace

// A HUD hides the running activity. Peek and line both start from this result, so neither can show
// while a HUD is up.
const IslandPill* NotchModel::shownPill() const { return m_hud ? nullptr : m_activities.current(); }

std::optional<Activity> NotchModel::activity() const {
    if (m_hud) return Activity::ofHUD(*m_hud);
    if (const IslandPill* shown = shownPill()) return Activity::of(shown->kind);
    return std::nullopt;
}

const IslandPill* NotchModel::peekable(const IslandPill* shown) {
    if (!shown || !shown->peek || !Defaults::shared().boolValue(shown->peek->setting)) return nullptr;
    return shown;
}

const IslandPill* NotchModel::peekPill(const IslandPill* shown) const {
    // The peeking flag alone is not enough: the open panel takes precedence over a peek.
    if (!m_peeking || m_isOpen) return nullptr;
    return peekable(shown);
}

std::optional<Activity> NotchModel::peek() const {
    const IslandPill* peeked = peekPill(shownPill());
    if (!peeked) return std::nullopt;
    return Activity::of(peeked->kind);
}

std::optional<double> NotchModel::line(const IslandPill* shown) {
    // The pill may have no line function, or have one that returns none at the moment; both mean
    // no extra row.
    if (!shown || !shown->line) return std::nullopt;
    return shown->line();
}

bool NotchModel::showsLyric() const { return line(shownPill()).has_value(); }

double NotchModel::pillHeight() const {
    return m_notch.height() + Defaults::shared().doubleValue(QStringLiteral("pill.heightAdjust"));
}

// Fills m_homeBase and m_fixedSizing, which baseSize reads without checking, so this has to run
// before any open size is computed.
void NotchModel::readPanelSettings() {
    const Defaults& d = Defaults::shared();
    const HomeLayout layout{homeCardCount()};
    const int cols = layout.columns();
    const int rows = layout.rows();
    const double gridWidth = d.doubleValue(QStringLiteral("home.cardWidth")) * cols + (cols - 1) * kHomeSpacing + 64;
    // The 684 floor is applied last and so beats the screen limit. Three columns of 200 need 600 +
    // 28 + 64 = 692; a 700 wide screen allows 660, and the result is 684.
    m_homeBase.setWidth(std::max(684.0, std::min(m_screen.width() - 40, gridWidth)));
    m_homeBase.setHeight(d.doubleValue(QStringLiteral("home.cardHeight")) * rows + (rows - 1) * kHomeSpacing + 86 + 22);
    m_fixedSizing = d.stringOr(QStringLiteral("panel.sizing"), QString()) == QLatin1String("Fixed Size");
}

QSizeF NotchModel::baseSize(Tab tab, std::optional<HeaderPage> page, double callBar) const {
    // A header page wins over the tab and ignores the call bar, the fixed sizing and the height
    // limit.
    if (page) return {684, *page == HeaderPage::Battery ? 322.0 : 442.0};
    // Home follows its card grid and is not limited by "panel.maxHeight".
    if (tab == Tab::Home) return {m_homeBase.width(), m_homeBase.height() + callBar};
    const double width = tab == Tab::Clipboard ? 432 : 684;
    const double m = std::max(Defaults::shared().doubleValue(QStringLiteral("panel.maxHeight")), 240.0);
    // With a maximum of 400 and no bar, the shelf takes 241 + 22 = 263, or 400 + 22 = 422 when
    // sizing is fixed.
    return {width, (m_fixedSizing ? m : std::min(m, ownHeight(tab))) + 22 + callBar};
}

QSizeF NotchModel::expandedSize(Tab tab, std::optional<HeaderPage> page, double callBar) const {
    const QSizeF b = baseSize(tab, page, callBar);
    if (!Defaults::shared().boolValue(QStringLiteral("header.besideNotch"))) return b;
    // With the header beside the notch, the panel no longer needs the notch's height but must be
    // wide enough for both: the 432 wide clipboard becomes 860.
    return {std::max(b.width(), 860.0), b.height() - m_notch.height()};
}

QSizeF NotchModel::expandedSize() const {
    QSizeF e = expandedSize(m_tab, m_page, m_activities.bar());
    // Only the width is held for the pointer; the height already follows the new tab or page.
    if (m_heldWidth) e.setWidth(*m_heldWidth);
    return e;
}

QSizeF NotchModel::closedSize() const {
    const double nw = m_notch.width();
    const double pillHeight = this->pillHeight();
    // Level HUDs never wrap, and a text of exactly 136 still takes the one-line form.
    if (m_hud && !m_hud->level && m_hud->text && HUD::width(*m_hud->text) > NotchModel::kLongHUDWidth) {
        const double wrapped = std::ceil(HUDMetrics::current().wrappedHeight(*m_hud->text));
        // The text's share stops at 52, so the long form adds at most 74 to the pill.
        // updateMaximumSize repeats these numbers; change both together.
        return {std::max(nw + 120, 460.0), pillHeight + std::min(52.0, wrapped) + 22};
    }
    const IslandPill* shown = shownPill();
    const double w = nw + 12 + extraWidth(m_hud, shown);
    // The peek is tested before the line, so a pill that has both gets the peek's height alone,
    // not the sum.
    if (const IslandPill* peeked = peekPill(shown))
        return {std::max(w, peeked->peek->width(nw)), pillHeight + peeked->peek->height};
    if (const auto extra = line(shown)) return {std::max(w, shown->lineWidth), pillHeight + *extra};
    return {w, pillHeight};
}

QSizeF NotchModel::size() const {
    const double nh = m_notch.height();
    QSizeF s;
    // An overlay decides the size even while the panel is open, and the panel scale does not apply
    // to it.
    if (const auto overlay = m_activities.overlaySize(nh))
        s = *overlay;
    else if (m_isOpen) {
        const QSizeF e = expandedSize();
        const double k = NotchModel::panelScale();
        // Heights reported by the views can only enlarge the panel. They are unscaled, so the
        // tallest is picked first and then scaled.
        s = QSizeF(e.width(), std::max({e.height(), m_cardHeight, m_contentHeight})) * k;
    } else
        s = closedSize();
    // A default QSizeF is -1 by -1, so updateMaximumSize must have run before this gives a usable
    // size.
    return s.boundedTo(m_maximumSize);
}

// Goes through every form the island can take, not just the current one, so switching activity or
// tab needs no new maximum. A new form in size() needs its bounds here too, or it is cut.
void NotchModel::updateMaximumSize() {
    readPanelSettings();
    const double nw = m_notch.width(), nh = m_notch.height();
    const double pillHeight = this->pillHeight();
    // The closed forms: the widest HUD and the long HUD.
    double w = std::max(nw + 12 + 2 * 180.0, std::max(nw + 120, 460.0));
    double h = pillHeight + 52 + 22;
    // The overlays, the peeks and the lines under the pill.
    for (const IslandOverlay& overlay : m_activities.overlays()) {
        const QSizeF largest = overlay.largest(nh);
        w = std::max(w, largest.width());
        h = std::max(h, largest.height());
    }
    double bar = 0;
    for (const IslandPill& pill : m_activities.pills()) {
        if (pill.peek) {
            w = std::max(w, pill.peek->width(nw));
            h = std::max(h, pillHeight + pill.peek->height);
        }
        if (pill.line) {
            w = std::max(w, pill.lineWidth);
            h = std::max(h, pillHeight + pill.lineMax);
        }
        // The tallest bar of any registered pill, whether or not that pill is showing.
        bar = std::max(bar, pill.bar);
    }
    // Every tab with the tallest bar, and every header page.
    const double k = NotchModel::panelScale();
    const auto include = [&](QSizeF s) {
        w = std::max(w, s.width() * k);
        h = std::max(h, s.height() * k);
    };
    for (Tab tab : Tabs::allCases()) include(expandedSize(tab, std::nullopt, bar));
    // baseSize ignores tab and bar for a page, so Home and 0 are mere placeholders.
    for (HeaderPage page : HeaderPages::allCases()) include(expandedSize(Tab::Home, page, 0));
    QSizeF largest(w, h);
    // Without a screen yet, bounding would shrink the maximum to nothing.
    if (!m_screen.isEmpty()) largest = largest.boundedTo(m_screen.size());
    if (largest == m_maximumSize) return;
    // Stored before the signal, so a slot that calls size() or maximumSize() already sees the new
    // value.
    m_maximumSize = largest;
    emit maximumSizeChanged(largest);
}

double NotchModel::panelScale() {
    const Defaults& d = Defaults::shared();
    if (!d.boolValue(QStringLiteral("minimal.enabled"))) return 1;
    const double scale = d.doubleValue(QStringLiteral("minimal.scale")) / 100;
    // The setting is a percentage: 80 gives 0.8, and 30 is raised to 0.5. The finite test comes
    // first because std::max would pass a NaN through.
    return std::isfinite(scale) ? std::max(scale, 0.5) : 1;
}
