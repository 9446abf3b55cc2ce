#pragma once

#include <QString>

// The desktop's clipboard, for what the program copies on purpose.
namespace Pasteboard {
// Clears the clipboard, then puts the text on it as plain text.
void copyText(const QString& text);
// The plain text on the clipboard now.
QString text();
} // namespace Pasteboard
