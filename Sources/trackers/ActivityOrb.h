#pragma once

// The floating activity-rings panel, shown while "activity.enabled" and "activity.orb" are on.
// Not built yet: nothing shows.
namespace ActivityOrb {
void sync();
} // namespace ActivityOrb
