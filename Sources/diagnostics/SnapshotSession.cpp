/*
 * Puts the program into a controlled state for a series of captures and restores it afterwards.
 * Each capture delivers pending events, advances the frozen clock, delivers again and then grabs
 * the image. The overlay, clock and animation switch must be in place before the stage is prepared
 * and the window is built; destruction removes the window first and then undoes them in reverse.
 */
#include "diagnostics/SnapshotSession.h"

#include "core/Motion.h"
#include "core/NotchModel.h"
#include "diagnostics/SnapshotWindow.h"
#include "platform/files/Defaults.h"

#include <QCoreApplication>

SnapshotSession::SnapshotSession(const SnapshotStage& stage, QSize windowSize)
    : m_clock(QDateTime::currentDateTimeUtc()) {
    // Scenes write settings; the overlay keeps every write in memory, so nothing outlives the
    // run, not even when it is interrupted.
    Defaults::shared().beginOverlay();
    Clock::install(&m_clock);
    m_settledBefore = Motion::settleAtOnce();
    Motion::setSettleAtOnce(true);
    if (stage.prepare) stage.prepare();

    NotchModel& m = NotchModel::shared();
    m.setNotch(QSizeF(185, 32));
    m.setScreen(QRectF(0, 0, 1470, 956));

    m_window = std::make_unique<SnapshotWindow>(windowSize, stage.island);
    settle();
}

SnapshotSession::~SnapshotSession() {
    m_window.reset();
    settle();
    Motion::setSettleAtOnce(m_settledBefore);
    Clock::install(nullptr);
    Defaults::shared().endOverlay();
}

void SnapshotSession::settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // processEvents does not carry out deferred deletions, so objects released with deleteLater
    // would linger without this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage SnapshotSession::play(const Snapshot::Scene& scene) {
    if (scene.setUp) scene.setUp(*m_window);
    settle();
    m_clock.advance(kSceneSeconds);
    settle();
    return m_window->capture();
}

QImage SnapshotSession::stand(QWidget* content) {
    settle();
    m_clock.advance(kPaneSeconds);
    settle();
    content->ensurePolished();
    return content->grab().toImage();
}
