#pragma once

#include <QList>
#include <QString>
#include <optional>

// The header's tool buttons, in the fixed order of the header row and of More Actions.
enum class PillButton {
    IdentifySong,
    Stats,
    Ports,
    Volume,
    Caffeine,
    CleanKeyboard,
    Camera,
    Privacy,
    Qr,
    ScrollShot,
    Dictation,
    Palette,
    Timer
};

namespace PillButtons {
const QList<PillButton>& allCases();
// The case name: "identifySong", "stats", ... ; also the key after "btn." and "minimal.btn.".
QString id(PillButton button);
std::optional<PillButton> fromId(const QString& id);
// Symbol and title for the current state of the feature behind the button.
QString icon(PillButton button);
QString title(PillButton button);
// What a click on the header button does; More Actions runs the same.
void run(PillButton button);
} // namespace PillButtons
