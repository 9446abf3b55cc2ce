/*
 * Ties one callback to the change signals of the island model and of the shared services, and
 * keeps no state of its own. The receiver is the context object of each connection, so the
 * callback runs in its thread and the connections end when it is destroyed.
 */
#include "island/IslandWatch.h"

#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "desktop/WindowDragSnap.h"
#include "media/Calls.h"
#include "media/NowPlaying.h"
#include "notifications/BannerMirror.h"
#include "productivity/Agenda.h"
#include "productivity/Countdown.h"

// Each connection holds its own copy of the callback, so the caller's function object may go away,
// but whatever it captures by reference must outlive the receiver. One user action can fire
// several of these signals, so the callback has to bear running repeatedly with nothing new.
void watchIsland(QObject* receiver, NotchModel& model, const std::function<void()>& react) {
    QObject::connect(&model, &NotchModel::changed, receiver, react);
    QObject::connect(&model, &NotchModel::maximumSizeChanged, receiver, react);
    QObject::connect(&AgentHook::shared(), &AgentHook::currentChanged, receiver, react);
    QObject::connect(&BannerMirror::shared(), &BannerMirror::currentChanged, receiver, react);
    QObject::connect(&AgentTurns::shared(), &AgentTurns::currentChanged, receiver, react);
    QObject::connect(&WindowDragSnap::shared(), &WindowDragSnap::activeChanged, receiver, react);
    QObject::connect(&Calls::shared(), &Calls::activeChanged, receiver, react);
    QObject::connect(&Agenda::shared(), &Agenda::upcomingChanged, receiver, react);
    QObject::connect(&NowPlaying::shared(), &NowPlaying::showsActivityChanged, receiver, react);
    QObject::connect(&NowPlaying::shared(), &NowPlaying::lyricsChanged, receiver, react);
    // The sung line, and with it the lyric pill, follows the position: a seek or the next poll.
    QObject::connect(&NowPlaying::shared(), &NowPlaying::positionChanged, receiver, react);
    Countdown& countdown = Countdown::shared();
    QObject::connect(&countdown, &Countdown::runningChanged, receiver, react);
    QObject::connect(&countdown, &Countdown::remainingChanged, receiver, react);
    QObject::connect(&countdown, &Countdown::totalChanged, receiver, react);
    QObject::connect(&countdown, &Countdown::modeChanged, receiver, react);
}
