#pragma once

#include <QString>

// The screenshot markup editor. Not built yet.
namespace Markup {
// Opens an editor window on an image file.
void open(const QString& path);
} // namespace Markup
