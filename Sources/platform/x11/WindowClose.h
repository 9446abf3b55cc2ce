#pragma once

#include <QList>
#include <QWindow>

// Asks the window manager to close other programs' windows (_NET_CLOSE_WINDOW): the polite request
// a click on a window's close button makes, which the program may answer with its own questions.
namespace WindowClose {

// False without X11 or without a window.
bool ask(const QList<WId>& windows);

} // namespace WindowClose
