/*
 * Sets up an island model for a test and drives the shared models around it. The constructor
 * starts from default settings and puts in the fixed text metrics; make(), music() and singing()
 * then give the neighbouring models something to show. Those models are singletons that outlive
 * the test, so the destructor runs reset() to hand them idle to the next one.
 */
#include "support/IslandFixture.h"

#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "calendar/Agenda.h"
#include "desktop/WindowDragSnap.h"
#include "media/Calls.h"
#include "media/NowPlaying.h"
#include "media/SystemMedia.h"
#include "notifications/BannerMirror.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "timer/Countdown.h"

IslandTest::IslandTest() {
    // Tests of one process share the settings store: start each from the registered defaults.
    Defaults::shared().clearAllBut({});
    // Must follow the clearing, which would otherwise take place after the defaults were
    // registered.
    registerSettingDefaults();
    HUDMetrics::install(&metrics);
    model.setScreen(kScreen);
    // Far outside the screen, so the real pointer of the machine cannot hover the island.
    model.pointerLocation = [] { return QPointF(-5000, -5000); };
}

IslandTest::~IslandTest() {
    reset();
    // Taken out here because the metrics are a member and die right after this body.
    HUDMetrics::install(nullptr);
}

void IslandTest::set(const QString& key, const QVariant& value) { Defaults::shared().set(key, value); }

void IslandTest::reset() {
    AgentHook::shared().setQueue({});
    BannerMirror::shared().setCurrent(std::nullopt);
    BannerMirror::shared().setPendingHover(std::nullopt);
    AgentTurns::shared().setCurrent(std::nullopt);
    WindowDragSnap::shared().setActive(false);
    Calls::shared().setActive(std::nullopt);
    // Stopped with the full 300 seconds left is the idle state; make() gets a paused timer from it
    // by lowering only the remaining time.
    Countdown::shared().setRunning(false);
    Countdown::shared().setTotal(300);
    Countdown::shared().setRemaining(300);
    music(false);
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
    // The clock moves forward on each reset, so times a test took before it lie in the past
    // afterwards.
    time.clock.advance(NotchModel::kMaxHUDSeconds + 1);
}

void IslandTest::music(bool on) {
    auto& np = NowPlaying::shared();
    if (!on) {
        // The lyric lines are emptied separately, so that a line from singing() does not stay
        // behind.
        np.clear();
        np.setLyricLines({});
        return;
    }
    SystemMedia::State state;
    state.app = "Spotify";
    state.bundleID = "com.spotify.client";
    state.title = "Song";
    state.duration = 200;
    state.playing = true;
    state.timestamp = now();
    np.applySystem(state);
}

void IslandTest::singing(const LyricLine& line) {
    auto& np = NowPlaying::shared();
    np.setLyricLines({line});
    // Half a second into the line: one that starts at 12 puts the position at 12.5.
    np.setPosition(line.time + 0.5); // the test clock stands still, so the line stays sung
}

// Adds to what is already shown and clears nothing, so two calls give two activities at once; call
// reset() between cases that must not mix.
void IslandTest::make(Busy busy) {
    switch (busy) {
    case Busy::None: break;
    case Busy::Call: Calls::shared().setActive(Calls::Call{"Zoom", "us.zoom.xos", now()}); break;
    case Busy::Timer: Countdown::shared().setRunning(true); break;
    // After reset() this is 120 of 300 seconds and not running, which makes it paused.
    case Busy::PausedTimer: Countdown::shared().setRemaining(120); break;
    case Busy::Music: music(true); break;
    case Busy::Event: {
        Agenda::Event standup;
        standup.title = "Standup";
        // Starts at this very moment and lasts 15 minutes, so it is under way while the clock
        // stands still.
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
    // Widths are kept by text, so a second HUD with the same text changes the measure of the
    // first.
    metrics.widths.insert(text, width);
    HUD h = HUD::message("checkmark", text);
    h.action = std::move(action);
    return h;
}
