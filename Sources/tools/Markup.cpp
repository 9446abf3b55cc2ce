#include "tools/Markup.h"

namespace Markup {
void open(const QString&) {}
} // namespace Markup
