#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The program's scheduler: the one-time start of the services that need no panel, the one-second
// tick that drives every periodic poll, and the settings hub that re-applies settings after a change.
namespace Services {
void start();
// One effective tick: nothing at all while "faceUnlockOnly" is on (the count stands still).
void tick();
// One settings pass. Changes of the store are gathered per event-loop turn into one pass.
void settingsChanged();

// A step of the tick or of a settings pass: its name, whether it is due (asked when its turn
// comes, so it sees what earlier steps changed), and the real call.
struct Step {
    QString name;
    std::function<bool()> when;
    std::function<void()> call;
};
// The tick's steps in order; their conditions read seconds().
const QList<Step>& tickSteps();
// A settings pass's steps in order.
const QList<Step>& settingsSteps();
// Effective ticks so far; the first effective tick sees 1.
qint64 seconds();

// The keep-awake step for the stored wish: only an untimed keep-awake follows "caffeine.on".
enum class KeepAwake { Nothing, Start, Stop };
KeepAwake keepAwakeAction(bool wish, bool active, bool timed);

// How long the caps-lock watcher waits between looks.
constexpr int kCapsIntervalMs = 250;

namespace Testing {
// Runs in place of the call of every step that is due (a test records names); an empty function
// puts the real calls back.
void setRunner(std::function<void(const Step&)> runner);
void setSeconds(qint64 s);
// Replaces the check for the system desktop widget.
void setSystemWidgetShown(std::function<bool()> shown);
// Replaces writing the login item; it runs on the hub's worker and says whether it worked.
void setLoginItemWriter(std::function<bool(bool on)> writer);
// A login-item write is on its way.
bool loginItemBusy();
// Replaces reading Caps Lock (none: unknown), and runs the watcher once.
void setCapsReader(std::function<std::optional<bool>()> reader);
void checkCaps();
// Settings passes run so far.
int passes();
} // namespace Testing
} // namespace Services
