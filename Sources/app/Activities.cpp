#include "app/Activities.h"

#include "agents/AIUsage.h"
#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "calendar/Agenda.h"
#include "core/IslandActivities.h"
#include "desktop/WindowDragSnap.h"
#include "media/Calls.h"
#include "media/NowPlaying.h"
#include "notifications/BannerMirror.h"
#include "quicktools/updates/Updates.h"
#include "timer/Countdown.h"
#include "trackers/ActivityRings.h"

void registerIslandActivities(IslandActivities& activities) {
    // The closed pill: a call, then the timer, music, the next event and the rings.
    activities.add(10, Calls::islandPill());
    activities.add(20, Countdown::islandPill());
    activities.add(30, NowPlaying::islandPill());
    activities.add(40, Agenda::islandPill());
    activities.add(50, ActivityRings::islandPill());
    // Over everything: an agent's request, a banner, a turn summary, the snap zones.
    activities.add(10, AgentHook::islandOverlay());
    activities.add(20, BannerMirror::islandOverlay());
    activities.add(30, AgentTurns::islandOverlay());
    activities.add(40, WindowDragSnap::islandOverlay());
    activities.onTabShown(Tab::Apps, [] { Updates::shared().checkIfStale(); });
    activities.onTabShown(Tab::AiUsage, [] { AIUsage::shared().refresh(false); });
}
