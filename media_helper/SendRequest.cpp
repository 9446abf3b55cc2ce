/*
 * Reads the seek and command texts into numbers and plans how a seek is made. fromEnvironment
 * keeps an unset variable apart from one that reads as 0, and planSeek then chooses between an
 * absolute position, an offset or no seek at all.
 */
#include "media_helper/SendRequest.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace zorbel {

namespace {

const char* skipSpace(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    return p;
}

int64_t microsOf(double seconds) {
    const double us = std::round(seconds * 1e6);
    // Casting a double outside the int64_t range is undefined, so values near the limit, about
    // 9.22e18, are clamped first.
    if (us >= 9.2e18) return INT64_MAX;
    if (us <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(us);
}

constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

} // namespace

double readDouble(const char* text) {
    if (!text) return 0;
    const char* p = skipSpace(text);
    // from_chars rejects a leading plus, so it is skipped; "+-5" keeps its plus and reads as 0
    // instead of -5.
    if (*p == '+' && p[1] != '-') ++p;
    double v = 0;
    const auto r = std::from_chars(p, p + std::strlen(p), v);
    return r.ec == std::errc() ? v : 0;
}

int readInt(const char* text) {
    if (!text) return 0;
    const char* p = skipSpace(text);
    if (*p == '+' && p[1] != '-') ++p;
    long long v = 0;
    const auto r = std::from_chars(p, p + std::strlen(p), v);
    if (r.ec == std::errc::result_out_of_range) return *p == '-' ? INT_MIN : INT_MAX;
    if (r.ec != std::errc()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

SendRequest SendRequest::fromEnvironment(const char* seek, const char* command) {
    SendRequest r;
    if (seek) r.seekSeconds = readDouble(seek);
    if (command) r.command = readInt(command);
    return r;
}

const char* mprisMethodFor(int command) {
    switch (command) {
    case 2: return "PlayPause";
    case 4: return "Next";
    case 5: return "Previous";
    default: return nullptr;
    }
}

SeekPlan planSeek(double target, const PlayerProperties& player) {
    SeekPlan plan;
    // from_chars accepts "inf" and "nan", so a seek text can arrive here non-finite; it gets the
    // empty plan.
    if (!std::isfinite(target)) return plan;
    if (target < 0) target = 0;
    if (player.canSeek && player.trackId && !player.trackId->empty() && *player.trackId != kNoTrack) {
        plan.kind = SeekPlan::Kind::SetPosition;
        plan.trackId = *player.trackId;
        plan.micros = microsOf(target);
        return plan;
    }
    if (!player.positionMicros || !std::isfinite(*player.positionMicros)) return plan;
    plan.kind = SeekPlan::Kind::Seek;
    // With a target of 30 and a position of 45000000 the offset is -15000000, a seek backwards.
    plan.micros = microsOf(target - *player.positionMicros / 1e6);
    return plan;
}

} // namespace zorbel
