/*
 * Picks one player out of several by status, then by how recently its bus connection was made.
 * Connection names are compared as numbers where they have that shape, and choosePlayer returns an
 * index into the caller's list, or nothing for an empty list.
 */
#include "media_helper/PlayerChoice.h"

#include <charconv>
#include <tuple>

namespace zorbel {

namespace {

int rank(PlaybackStatus s) {
    switch (s) {
    case PlaybackStatus::Playing: return 0;
    case PlaybackStatus::Paused: return 1;
    case PlaybackStatus::Other: break;
    }
    return 2;
}

// ":<major>.<minor>" as numbers; names of another shape sort before every numbered one.
std::tuple<bool, unsigned long long, unsigned long long> connectionOrder(std::string_view name) {
    if (name.size() < 4 || name.front() != ':') return {false, 0, 0};
    const char* p = name.data() + 1;
    const char* end = name.data() + name.size();
    unsigned long long major = 0, minor = 0;
    auto r1 = std::from_chars(p, end, major);
    // The end check comes before the dot test because a string_view need not have a character
    // after its last one.
    if (r1.ec != std::errc() || r1.ptr == end || *r1.ptr != '.') return {false, 0, 0};
    auto r2 = std::from_chars(r1.ptr + 1, end, minor);
    if (r2.ec != std::errc() || r2.ptr != end) return {false, 0, 0};
    return {true, major, minor};
}

} // namespace

PlaybackStatus playbackStatusFrom(std::string_view s) {
    if (s == "Playing") return PlaybackStatus::Playing;
    if (s == "Paused") return PlaybackStatus::Paused;
    return PlaybackStatus::Other;
}

bool newerConnection(std::string_view a, std::string_view b) {
    const auto oa = connectionOrder(a), ob = connectionOrder(b);
    // As numbers ":1.10" beats ":1.9", which a text comparison would put the other way round.
    if (oa != ob) return oa > ob;
    return a > b;
}

std::optional<size_t> choosePlayer(const std::vector<PlayerCandidate>& players) {
    std::optional<size_t> best;
    for (size_t i = 0; i < players.size(); ++i) {
        if (!best) {
            best = i;
            continue;
        }
        const auto& p = players[i];
        const auto& b = players[*best];
        const int rp = rank(p.status), rb = rank(b.status);
        if (rp < rb || (rp == rb && newerConnection(p.uniqueName, b.uniqueName))) best = i;
    }
    return best;
}

} // namespace zorbel
