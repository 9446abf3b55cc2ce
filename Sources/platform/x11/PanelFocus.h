#pragma once

// How the island model asks the notch window to take or give up keyboard focus. The notch panel
// installs itself here; with nothing installed both requests do nothing.
class PanelFocus {
public:
    virtual ~PanelFocus() = default;
    virtual void makeKey() = 0;
    virtual void resignKey() = 0;

    // The installed focus handle, or nullptr.
    static PanelFocus* current();
    static void install(PanelFocus* focus);
};
