/*
 * Holds at most one cost summary and changes or clears it inside the island's animation. A pass
 * over the tracker collects the turns that ended and queues each to this object's thread, where it
 * is shown and a timer is armed to clear it. The overlay reports a size only while a summary is
 * set, and it is watched through currentChanged.
 */
#include "agents/AgentTurns.h"

#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "platform/base/Clock.h"

#include <QDir>
#include <QPointer>
#include <QThreadPool>

AgentTurns& AgentTurns::shared() {
    static AgentTurns* instance = new AgentTurns;
    return *instance;
}

void AgentTurns::setCurrent(const std::optional<Summary>& summary) {
    // An equal summary emits nothing, but a caller that arms the dismissal again still extends its
    // time.
    if (m_current == summary) return;
    m_current = summary;
    emit currentChanged();
}

void AgentTurns::show(const Summary& summary) {
    Motion::animate([&] { setCurrent(summary); });
}

void AgentTurns::armDismiss(double seconds) {
    // All summaries share one timer. With a second summary 3 s after the first, the old timer
    // would otherwise clear it after 2 s instead of 5.
    if (m_dismiss) m_dismiss->cancel();
    // The clock drops the work once this object is gone; it clears whichever summary shows then.
    m_dismiss =
        Clock::current().after(seconds, this, [this] { Motion::animate([this] { setCurrent(std::nullopt); }); });
}

void AgentTurns::holdDismiss() {
    if (m_dismiss) m_dismiss->cancel();
}

void AgentTurns::close() {
    holdDismiss();
    Motion::animate([this] { setCurrent(std::nullopt); });
}

// The handle stays set after the work ran or was cancelled, so a null check alone would not do.
bool AgentTurns::dismissPending() const { return m_dismiss && !m_dismiss->cancelled() && !m_dismiss->done(); }

void AgentTurns::start() {}

void AgentTurns::poll() {
    // Runs off the main thread, so only copies of the summaries cross over; m_current and
    // m_dismiss are touched in the queued calls.
    const QList<Summary> ended = m_tracker.poll(now());
    // In listing order: a later one replaces an earlier one at once.
    for (const Summary& summary : ended)
        QMetaObject::invokeMethod(
            this,
            [this, summary] {
                show(summary);
                armDismiss(kShowSeconds);
            },
            Qt::QueuedConnection);
}

void AgentTurns::preview() {
    const QString folder = QDir::homePath() + QStringLiteral("/Projects");
    show(TurnTracker::costSummary(folder, 102.33, 5.75, 14300000, [folder] { revealLater(folder); }));
    armDismiss(kShowSeconds);
}

void AgentTurns::revealLater(const QString& folder) {
    // /proc and the window manager answer slowly: never on the main thread.
    QThreadPool::globalInstance()->start([folder] { AgentTerminal::reveal(folder); });
}

IslandOverlay AgentTurns::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        if (!shared().current()) return std::nullopt;
        return QSizeF(480, notchHeight + 84);
    };
    overlay.largest = [](double notchHeight) { return QSizeF(480, notchHeight + 84); };
    overlay.watch = watchShared<AgentTurns>(&AgentTurns::currentChanged);
    return overlay;
}
