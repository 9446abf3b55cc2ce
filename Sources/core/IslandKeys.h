#pragma once

#include "core/Tab.h"

#include <QtGlobal>

class QEvent;

// The island's own keys and right click, for events delivered to the notch panel: right click on
// the closed island opens the settings, Escape closes, Ctrl+, opens the settings, and in the
// clipboard tab the digits 1 to 9 paste the nth clip (also while its empty search field has the
// keyboard).
namespace IslandKeys {

struct State {
    bool isOpen = false;
    Tab tab = Tab::Home;
    bool pasteNumbers = false; // "clipboard.pasteNumbers"
    qsizetype clips = 0;       // clips that could be pasted
    bool textFocus = false;    // a text field of the panel has the keyboard and holds text
};

struct Decision {
    enum class Action { Pass, OpenSettings, Close, Paste };
    Action action = Action::Pass;
    int clip = 0; // for Paste: the position in the clipboard's display order, first = 1

    bool swallows() const { return action != Action::Pass; }
    bool operator==(const Decision&) const = default;
};

// First matching rule wins; anything else passes on unchanged.
Decision decide(const QEvent& event, const State& state);

} // namespace IslandKeys
