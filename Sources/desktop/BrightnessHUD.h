#pragma once

#include "core/NotchModel.h"

#include <QObject>
#include <functional>
#include <optional>

class QTimer;

// Shows the built-in screen's brightness on the island when it changes (the brightness keys, the
// desktop's own slider) and lets external monitors follow, while "hud.brightness" is on. The
// backlight is read when the kernel reports a change of it (or a new one); where the kernel's
// events cannot be heard, it is polled four times a second.
namespace BrightnessHUD {

// The built-in screen's level 0…1 now; none without a backlight.
std::optional<double> get();
// Starts or stops the poll as "hud.brightness" says.
void sync();
// What external monitors do with a new level; handed in at launch.
void setFollow(std::function<void(float level)> follow);

// One poll loop over what it is handed, for the shared one and for tests.
class Poll : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::optional<double>()> read;
        std::function<void(float)> follow;
        std::function<bool()> quiet;
        std::function<void(const HUD&, double seconds)> flash;
        // Whether each change is reported (someone calls check() then): no timer runs.
        std::function<bool()> reported;
    };
    explicit Poll(Hooks hooks, QObject* parent = nullptr);

    static constexpr int kInterval = 250; // ms
    static constexpr double kThreshold = 0.03;
    static constexpr double kSeconds = 1.5;

    // Starts (reading the level to compare with) or stops; starting twice keeps one timer, and
    // changes that are reported need none.
    void sync(bool on);
    bool running() const;
    // One poll: a change of kThreshold or more since the last reading is followed and flashed.
    void check();
    std::optional<double> last() const { return m_last; }
    Hooks& hooks() { return m_hooks; }

private:
    Hooks m_hooks;
    QTimer* m_timer = nullptr;
    bool m_on = false;
    std::optional<double> m_last;
};

} // namespace BrightnessHUD
