#pragma once

#include <functional>

// The program's normal way out: the application's quit request, so the shut-down steps run.
// Quit buttons and a Stop aimed at our own process come here instead of killing anything.
namespace AppQuit {
// Asks the application to quit once the current event is done.
void request();
// Replaces what request() does (tests); an empty function puts the application's quit back.
void setHandler(std::function<void()> handler);
} // namespace AppQuit
