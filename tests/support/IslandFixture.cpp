#include "support/IslandFixture.h"

#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "desktop/WindowDragSnap.h"
#include "media/Calls.h"
#include "media/NowPlaying.h"
#include "notifications/BannerMirror.h"
#include "platform/Defaults.h"
#include "productivity/Agenda.h"
#include "productivity/Countdown.h"
#include "settings/SettingsData.h"

IslandTest::IslandTest() {
    // Tests of one process share the settings store: start each from the registered defaults.
    Defaults::shared().clearAllBut({});
    registerSettingDefaults();
    HUDMetrics::install(&metrics);
    model.setScreen(kScreen);
    model.pointerLocation = [] { return QPointF(-5000, -5000); };
}

IslandTest::~IslandTest() {
    reset();
    HUDMetrics::install(nullptr);
}

void IslandTest::set(const QString& key, const QVariant& value) { Defaults::shared().set(key, value); }

void IslandTest::reset() {
    AgentHook::shared().setCurrent(std::nullopt);
    BannerMirror::shared().setCurrent(std::nullopt);
    BannerMirror::shared().setPendingHover(std::nullopt);
    AgentTurns::shared().setCurrent(std::nullopt);
    WindowDragSnap::shared().setActive(false);
    Calls::shared().setActive(std::nullopt);
    Countdown::shared().setRunning(false);
    Countdown::shared().setTotal(300);
    Countdown::shared().setRemaining(300);
    NowPlaying::shared().setPlaying(false);
    NowPlaying::shared().setShowsActivity(false);
    NowPlaying::shared().setSung(std::nullopt);
    NowPlaying::shared().setLyrics({});
    Agenda::shared().setUpcoming(std::nullopt);
    set("activity.enabled", false);
    set("activity.ringsInNotch", false);
    model.setPinned(false);
    model.setHidden(false);
    model.close();
    model.setPeeking(false);
    model.setCardHeight(0);
    model.setContentHeight(0);
    // Leaving a closed, unpeeked island cancels what hovering scheduled and schedules nothing; then
    // any HUD runs out.
    model.mouseMoved(QPointF(-5000, -5000));
    time.clock.advance(NotchModel::kMaxHUDSeconds + 1);
}

void IslandTest::make(Busy busy) {
    switch (busy) {
    case Busy::None: break;
    case Busy::Call: Calls::shared().setActive(Calls::Call{"Zoom", "us.zoom.xos", now()}); break;
    case Busy::Timer: Countdown::shared().setRunning(true); break;
    case Busy::PausedTimer: Countdown::shared().setRemaining(120); break;
    case Busy::Music: NowPlaying::shared().setShowsActivity(true); break;
    case Busy::Event: {
        Agenda::Event standup;
        standup.title = "Standup";
        standup.start = now();
        standup.end = now().addSecs(900);
        Agenda::shared().setUpcoming(standup);
        break;
    }
    case Busy::Rings:
        set("activity.enabled", true);
        set("activity.ringsInNotch", true);
        break;
    }
}

HUD IslandTest::textHUD(const QString& text, double width, std::function<void()> action) {
    metrics.widths.insert(text, width);
    HUD h = HUD::message("checkmark", text);
    h.action = std::move(action);
    return h;
}
