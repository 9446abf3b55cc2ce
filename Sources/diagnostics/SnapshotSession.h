#pragma once

#include "diagnostics/Snapshot.h"
#include "platform/Clock.h"

#include <QImage>
#include <memory>

class SnapshotWindow;

// Everything a snapshot run sets up and puts back: the settings overlay with the registered
// defaults, a frozen clock, animations that settle at once, the models sampled once, the island
// model's sample screen, and the window.
class SnapshotSession {
public:
    explicit SnapshotSession(QSize windowSize = Snapshot::windowSize(std::nullopt));
    ~SnapshotSession();
    SnapshotSession(const SnapshotSession&) = delete;
    SnapshotSession& operator=(const SnapshotSession&) = delete;

    // How long each scene stands before it is captured, on the frozen clock.
    static constexpr double kSceneSeconds = 2.5;

    SnapshotWindow& window() { return *m_window; }
    ManualClock& clock() { return m_clock; }

    // Runs the set-up, lets the scene's time pass on the frozen clock, lets the views catch up
    // and captures the window.
    QImage play(const Snapshot::Scene& scene);
    // Delivers what the set-up posted, so the views show the new state.
    static void settle();

private:
    ManualClock m_clock;
    bool m_settledBefore = false;
    std::unique_ptr<SnapshotWindow> m_window;
};
