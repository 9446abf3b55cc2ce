#pragma once

#include "diagnostics/Snapshot.h"
#include "platform/base/Clock.h"

#include <QImage>
#include <memory>

#include <functional>

class QWidget;
class SnapshotWindow;

// What the program puts on the stage of a run: its registered defaults and the models it samples
// once (run on the overlay, with the frozen clock), the maker of the island's root view, and the
// settings window: opened off screen on its first pane (its content comes back, nullptr when
// there is no window) and switched to a pane by id.
struct SnapshotStage {
    std::function<void()> prepare;
    std::function<QWidget*()> island;
    std::function<QWidget*()> openSettings;
    std::function<void(const QString&)> showSettingsPane;
};

// Everything a snapshot run sets up and puts back: the settings overlay, a frozen clock,
// animations that settle at once, the stage, the island model's sample screen, and the window.
class SnapshotSession {
public:
    explicit SnapshotSession(const SnapshotStage& stage, QSize windowSize = Snapshot::windowSize(std::nullopt));
    ~SnapshotSession();
    SnapshotSession(const SnapshotSession&) = delete;
    SnapshotSession& operator=(const SnapshotSession&) = delete;

    // How long each scene stands before it is captured, and each settings pane, on the frozen clock.
    static constexpr double kSceneSeconds = 2.5;
    static constexpr double kPaneSeconds = 1.0;

    SnapshotWindow& window() { return *m_window; }
    ManualClock& clock() { return m_clock; }

    // Runs the set-up, lets the scene's time pass on the frozen clock, lets the views catch up
    // and captures the window.
    QImage play(const Snapshot::Scene& scene);
    // Delivers what the set-up posted, so the views show the new state.
    static void settle();
    // Lets a settings pane's time pass, lets the views catch up and captures the widget.
    QImage stand(QWidget* content);

private:
    ManualClock m_clock;
    bool m_settledBefore = false;
    std::unique_ptr<SnapshotWindow> m_window;
};
