/*
 * Counts seconds of presence per reminder and, when one falls due, plays a sound and flashes a
 * message. The caller must tick once a second, because a tick stands for one second and no clock
 * is read. The tick without arguments runs on a shared state and shared inputs, which setInputs()
 * can replace one by one; the other works only on what it is handed.
 */
#include "desktop/Breaks.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/audio/Sounds.h"
#include "platform/files/Defaults.h"
#include "platform/session/ScreenLock.h"
#include "platform/x11/IdleTime.h"

#include <algorithm>

namespace Breaks {

namespace {

struct Reminder {
    const char* key;
    const char* everyKey; // minutes; none for the fixed 20 minutes
    const char* symbol;
    const char* text;
    double hudSeconds;
};

constexpr Reminder kReminders[] = {
    {"breaks.lookAway", nullptr, "eye.fill", "Look at something 20 feet away for 20 seconds", 20},
    {"breaks.standUp", "breaks.standUpEvery", "figure.stand", "Time to stand up and stretch", 8},
    {"breaks.water", "breaks.waterEvery", "drop.fill", "Have some water", 8},
};

// Returns seconds. Stored minutes are held between 15 and 1440 before multiplying, so the result
// fits an int: 5 gives 900, 2000 gives 86400.
int interval(const Reminder& r, const Defaults& defaults) {
    if (!r.everyKey) return 1200;
    const qint64 minutes = std::max<qint64>(defaults.integer(QLatin1String(r.everyKey)), kShortestMinutes);
    return int(std::min<qint64>(minutes, 24 * 60) * 60);
}

State& sharedState() {
    static State state;
    return state;
}

Inputs& sharedInputs() {
    static Inputs inputs{
        &IdleTime::seconds,
        [] { return ScreenLock::shared().isLocked(); },
        {},
        {},
        {},
        &Sounds::play,
        [](const HUD& hud, double seconds) { NotchModel::shared().flash(hud, seconds); },
    };
    return inputs;
}

// A function that is not set answers no.
bool ask(const std::function<bool()>& f) { return f && f(); }

} // namespace

void tick() { tick(sharedState(), sharedInputs(), Defaults::shared()); }

// Takes over only the functions that are set, so a caller can hand in focus, camera and call and
// keep the other defaults.
void setInputs(Inputs inputs) {
    Inputs& shared = sharedInputs();
    if (inputs.idleSeconds) shared.idleSeconds = std::move(inputs.idleSeconds);
    if (inputs.locked) shared.locked = std::move(inputs.locked);
    if (inputs.focus) shared.focus = std::move(inputs.focus);
    if (inputs.camera) shared.camera = std::move(inputs.camera);
    if (inputs.call) shared.call = std::move(inputs.call);
    if (inputs.play) shared.play = std::move(inputs.play);
    if (inputs.flash) shared.flash = std::move(inputs.flash);
}

void tick(State& state, const Inputs& inputs, const Defaults& defaults) {
    if (!defaults.boolValue(QStringLiteral("breaks.enabled"))) return;

    const std::optional<double> idle = inputs.idleSeconds ? inputs.idleSeconds() : std::nullopt;
    if (idle.value_or(0) > kIdleLimit || ask(inputs.locked)) {
        ++state.awayFor;
        // Shorter absences only pause the counts. With no input at all, away ticks begin once
        // idleness passes 60 seconds, so the counts are cleared about six minutes after the last
        // input.
        if (state.awayFor >= kResetAfter) state.active.clear();
        return;
    }
    state.awayFor = 0;

    for (const Reminder& r : kReminders) {
        const QString key = QLatin1String(r.key);
        if (!defaults.boolValue(key)) continue;
        int& count = state.active[key];
        if (++count < interval(r, defaults)) continue;
        // Reset before the focus, camera and call checks, so a dropped reminder waits a full
        // interval again instead of appearing as soon as the call ends.
        count = 0;
        if (ask(inputs.focus) || ask(inputs.camera) || ask(inputs.call)) continue;
        // A key with no value at all plays the reminders' own sound; "None" is silence.
        const QString sound = defaults.contains(QStringLiteral("sound.other"))
                                  ? defaults.stringOr(QStringLiteral("sound.other"), QStringLiteral("None"))
                                  : QStringLiteral("Glass");
        if (inputs.play) inputs.play(sound);
        if (inputs.flash) {
            HUD hud;
            hud.icon = QLatin1String(r.symbol);
            hud.text = QLatin1String(r.text);
            hud.tint = NamedColors::color(NamedColor::Teal);
            inputs.flash(hud, r.hudSeconds);
        }
        // Ends the tick after one reminder. Those further down the table are not counted in this
        // second, so two due together appear on successive ticks.
        return;
    }
}

} // namespace Breaks
