#include "desktop/BrightnessHUD.h"

#include "desktop/Popups.h"
#include "platform/files/Defaults.h"
#include "platform/system/Backlight.h"
#include "platform/system/KernelEvents.h"
#include "ui/Look.h"

#include <QTimer>

#include <cmath>

namespace BrightnessHUD {

namespace {

// Levels are ratios of whole numbers: 0.83 − 0.80 comes out a hair under 0.03 in binary.
constexpr double kSlack = 1e-9;

std::function<void(float)>& follower() {
    static std::function<void(float)> follow;
    return follow;
}

// The backlight class reports every change made through it (keys, sliders, logind) and every
// device added, so nothing needs a look in between. Listened to from the first start on.
bool listen(Poll* poll) {
    static KernelEvents* events = nullptr;
    if (!events) {
        events = new KernelEvents(QByteArrayLiteral("backlight"), poll);
        QObject::connect(events, &KernelEvents::changed, poll, [poll] {
            if (poll->running()) poll->check();
        });
    }
    return events->listening();
}

Poll& shared() {
    static Poll* poll = new Poll({[] { return get(); },
                                  [](float level) {
                                      if (follower()) follower()(level);
                                  },
                                  [] { return Popups::quiet(); },
                                  [](const HUD& hud, double seconds) { NotchModel::shared().flash(hud, seconds); },
                                  [] { return listen(poll); }});
    return *poll;
}

} // namespace

std::optional<double> get() { return Backlight::level(); }

void sync() { shared().sync(Defaults::shared().boolValue(QStringLiteral("hud.brightness"))); }

void setFollow(std::function<void(float)> follow) { follower() = std::move(follow); }

Poll::Poll(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {}

bool Poll::running() const { return m_on; }

void Poll::sync(bool on) {
    if (!on) {
        delete m_timer;
        m_timer = nullptr;
        m_on = false;
        return;
    }
    if (m_on) return;
    m_on = true;
    m_last = m_hooks.read ? m_hooks.read() : std::nullopt;
    if (m_hooks.reported && m_hooks.reported()) return;
    m_timer = new QTimer(this);
    m_timer->setInterval(kInterval);
    connect(m_timer, &QTimer::timeout, this, &Poll::check);
    m_timer->start();
}

void Poll::check() {
    const std::optional<double> v = m_hooks.read ? m_hooks.read() : std::nullopt;
    if (!v) return;
    if (m_last && std::abs(*v - *m_last) >= kThreshold - kSlack) {
        if (m_hooks.follow) m_hooks.follow(float(*v));
        if (!(m_hooks.quiet && m_hooks.quiet()) && m_hooks.flash)
            m_hooks.flash(HUD::levelHUD(*v < 0.3 ? QStringLiteral("sun.min.fill") : QStringLiteral("sun.max.fill"), *v,
                                        Look::named(NamedColor::Yellow)),
                          kSeconds);
    }
    // Also below the threshold, so a slow drift never adds up to a popup.
    m_last = v;
}

} // namespace BrightnessHUD
