/*
 * Keeps the features' pills and overlays sorted by priority and answers the island's questions by
 * walking them in that order. Registering only stores an entry and its watch; the first read of
 * live state connects the pending watches, after which a feature's change arrives as changed().
 * Entries live by value in vectors, so a pointer from current() or find() must not be kept across
 * a later add().
 */
#include "core/IslandActivities.h"

#include <algorithm>

namespace {

// Inserts after every entry of the same or a lower priority, so equal ones keep their order.
template <typename T> void insertRanked(std::vector<int>& ranks, std::vector<T>& entries, int priority, T entry) {
    // With ranks 1, 2, 2, 5 a new 2 goes to index 3. Ranks and entries take the same index, which
    // keeps the two vectors parallel.
    const auto at = std::upper_bound(ranks.begin(), ranks.end(), priority) - ranks.begin();
    ranks.insert(ranks.begin() + at, priority);
    entries.insert(entries.begin() + at, std::move(entry));
}

} // namespace

IslandActivities& IslandActivities::shared() {
    static IslandActivities* instance = new IslandActivities;
    return *instance;
}

IslandActivities::IslandActivities(QObject* parent) : QObject(parent) {}

void IslandActivities::add(int priority, Pill pill) {
    // The watch is copied out first, since the pill is moved away on the next line.
    if (pill.watch) m_unwatched.push_back(pill.watch);
    insertRanked(m_pillRanks, m_pills, priority, std::move(pill));
}

void IslandActivities::add(int priority, Overlay overlay) {
    if (overlay.watch) m_unwatched.push_back(overlay.watch);
    insertRanked(m_overlayRanks, m_overlays, priority, std::move(overlay));
}

void IslandActivities::onTabShown(Tab tab, std::function<void()> refresh) {
    m_tabs.emplace_back(tab, std::move(refresh));
}

// Connected on first use rather than at registration: registering touches no feature, so a feature
// is made only once the island reads it, as before there was a registry.
void IslandActivities::watchAll() const {
    if (m_unwatched.empty()) return;
    auto* self = const_cast<IslandActivities*>(this);
    const auto notify = [self] { emit self->changed(); };
    // The list is emptied before any watch runs, so a watch that leads back into a read finds
    // nothing pending and connects nothing twice. Entries added later are picked up by the next
    // read.
    const std::vector<Watch> pending = std::move(m_unwatched);
    m_unwatched.clear();
    for (const Watch& watch : pending) watch(self, notify);
}

const IslandActivities::Pill* IslandActivities::current() const {
    watchAll();
    for (const Pill& p : m_pills)
        if (p.active()) return &p;
    return nullptr;
}

// Looks at the registered kind alone, active or not, so it needs no watches connected.
const IslandActivities::Pill* IslandActivities::find(Activity::Kind kind) const {
    for (const Pill& p : m_pills)
        if (p.kind == kind) return &p;
    return nullptr;
}

std::optional<QSizeF> IslandActivities::overlaySize(double notchHeight) const {
    watchAll();
    for (const Overlay& o : m_overlays)
        if (auto size = o.size(notchHeight)) return size;
    return std::nullopt;
}

double IslandActivities::bar() const {
    watchAll();
    double tallest = 0;
    for (const Pill& p : m_pills)
        if (p.bar > 0 && p.active()) tallest = std::max(tallest, p.bar);
    return tallest;
}

std::optional<Tab> IslandActivities::openedTab(const std::function<bool(Tab)>& allowed) const {
    watchAll();
    const Pill* best = nullptr;
    // The strict comparison leaves a tie in openOrder with the pill of lower priority, met first.
    // The feature's own callback and `allowed` come last, so they run only for a pill that could
    // still win.
    for (const Pill& p : m_pills)
        if (p.tab && p.opens && (!best || p.openOrder < best->openOrder) && p.opens() && allowed(*p.tab)) best = &p;
    return best ? best->tab : std::nullopt;
}

// Reaches overlays that are not up as well; a handler that cares has to check for itself.
void IslandActivities::hovered() const {
    for (const Overlay& o : m_overlays)
        if (o.hovered) o.hovered();
}

void IslandActivities::tabShown(Tab tab) const {
    for (const auto& [shown, refresh] : m_tabs)
        if (shown == tab) refresh();
}
