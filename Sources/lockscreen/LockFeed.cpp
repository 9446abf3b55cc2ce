#include "lockscreen/LockFeed.h"

namespace {
LockFeed& slot() {
    static LockFeed feed;
    return feed;
}
} // namespace

void LockFeed::install(LockFeed feed) { slot() = std::move(feed); }

const LockFeed& LockFeed::installed() { return slot(); }
