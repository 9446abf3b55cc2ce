#include "settings/SettingsPanes.h"

// Face unlock's enrolment, threshold and password belong to the face-unlock component, not to
// the table: this pane only acts.
QList<Section> SettingsPanes::faceUnlockSections() {
    using C = NamedColor;
    using K = RowKind;
    return {
        makeSection(
            "Face Unlock",
            {
                makeRow("faceid", C::Green, "Set Up Face Unlock",
                        "Unlock your computer by looking at it. Takes a few seconds", "", K::button("Set Up…")),
                makeRow("exclamationmark.shield", C::Blue,
                        "Face Unlock is a convenience feature, not a security feature. A webcam cannot measure "
                        "depth, so a photo or video of you, or someone who looks like you, may unlock this computer. "
                        "It is not a hardware face sensor and does not measure depth. Your password is still "
                        "required after a restart, and Lumbra never sends your face or password anywhere. "
                        "Don't use it on a computer with sensitive data or one other people can reach.",
                        "", "", K::info()),
            }),
        makeSection("Battery",
                    {
                        makeRow("leaf.fill", C::Green, "Face Unlock Only",
                                "Turn off the notch and every other feature to save battery. Face Unlock keeps working "
                                "on the lock screen.",
                                "", K::button("Turn On…")),
                    }),
    };
}
