#pragma once

// Trackpad feedback. Linux has no such device interface, so the system performer does nothing;
// tests install a recording one.
enum class HapticPattern { Generic, Alignment, LevelChange };

class HapticPerformer {
public:
    virtual ~HapticPerformer() = default;
    virtual void perform(HapticPattern pattern) = 0;

    static HapticPerformer& current();
    // Installs a performer (not owned); nullptr puts the system one back.
    static void install(HapticPerformer* performer);
};

class NullHapticPerformer : public HapticPerformer {
public:
    void perform(HapticPattern) override {}
};
