/*
 * Keeps two due times, one for a pending query and one for the next parent check, and derives the
 * wait from the earlier one.
 */
#include "media_helper/StreamSchedule.h"

#include <algorithm>
#include <cmath>

namespace zorbel {

void StreamSchedule::signal(double now) {
    if (m_queryAt < 0) m_queryAt = now + kCoalesce;
}

bool StreamSchedule::takeQuery(double now) {
    if (m_queryAt < 0 || now < m_queryAt) return false;
    m_queryAt = -1;
    return true;
}

bool StreamSchedule::takeParentCheck(double now) {
    if (now < m_nextParentCheck) return false;
    m_nextParentCheck = now + kParentCheck;
    return true;
}

int StreamSchedule::timeoutMs(double now) const {
    double due = m_nextParentCheck;
    if (m_queryAt >= 0) due = std::min(due, m_queryAt);
    // Rounded up, so that 0.4 ms left gives 1 and not a wait of 0 that would spin.
    const double ms = std::ceil((due - now) * 1000.0);
    return static_cast<int>(std::clamp(ms, 0.0, kParentCheck * 1000.0));
}

} // namespace zorbel
