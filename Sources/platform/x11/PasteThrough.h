#pragma once

#include <QString>

#include <functional>

// Types a text into the window in front through the clipboard: keeps every format the clipboard
// held (an image or a file list as much as text), puts the text there and posts Ctrl+V. X11 hands
// clipboard data over only when the target asks for it, so the earlier content comes back once the
// target has fetched the text from us (its request to our clipboard window). A target that asks
// nothing within `maxWaitMs` did not take the paste (a terminal pastes with Ctrl+Shift+V): the text
// then stays on the clipboard. A window of this very process reads without asking the server and
// counts as taking it. An empty clipboard stays holding the text.
namespace PasteThrough {

constexpr int kMaxWaitMs = 2000;

// False, with nothing changed, when no key can be posted. `done` hears, once, whether the target
// took the text.
bool paste(const QString& text, std::function<void(bool taken)> done = {}, int maxWaitMs = kMaxWaitMs);

// Called when the earlier content is back (tests).
void onRestored(std::function<void()> done);

} // namespace PasteThrough
