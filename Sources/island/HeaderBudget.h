#pragma once

// How many tool buttons fit the header row; the rest go into More Actions. A pure estimate from
// counts and switches: tab titles are not measured (the tab strip drops them when short of room).
struct HeaderBudget {
    double width = 0;         // the header's full width
    bool besideNotch = false; // "header.besideNotch"
    int stripItems = 0;       // header tabs + pinned applications + the add button
    double notchWidth = 0;    // the notch's width, used beside the notch only
    bool battery = false;     // the battery capsule is shown
    bool privacy = false;     // the privacy button is shown
    int candidates = 0;       // tool buttons switched on and kept, privacy excluded

    static constexpr double kButtonWidth = 30;
    // More Actions, pin and lock, reserved even when pin or lock is hidden.
    static constexpr double kFixedButtons = 90;

    // The row's spacing: 4 beside the notch, else 8.
    static double spacing(bool besideNotch) { return besideNotch ? 4 : 8; }
    // Everything but the tool buttons.
    double reserved() const;
    // The number of candidates shown in the row, from 0 to `candidates`.
    int fit() const;
};
