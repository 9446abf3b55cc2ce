#include "tools/SongID.h"

namespace SongID {
void identify() {}
} // namespace SongID
