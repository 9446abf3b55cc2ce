/*
 * Sets up two scenes of the lock-screen cards that must run in order. The first fills the shared
 * models and defaults, then gives the window a new sheet of cards over a gradient. The second
 * writes only the layout default and waits until the cards report the strip form, so it relies on
 * the sheet the first one left. The defaults written here outlast both scenes; the desktop widgets
 * scene in the view list removes them again.
 */
#include "scenes/SceneLists.h"

#include "diagnostics/SnapshotWindow.h"
#include "lockscreen/LockCards.h"
#include "media/NowPlaying.h"
#include "monitors/Weather.h"
#include "platform/files/Defaults.h"
#include "timer/Countdown.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Snapshot {

namespace {

// The lock screen's stand-in: a dusk gradient from top to bottom.
class Dusk : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        // The height is read on each paint, so the gradient spans the whole sheet after any
        // resize.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor::fromRgbF(0.2f, 0.25f, 0.45f));
        g.setColorAt(1, QColor::fromRgbF(0.5f, 0.3f, 0.45f));
        QPainter(this).fillRect(rect(), g);
    }
};

QWidget* lockCardSheet() {
    auto* page = new Dusk;
    auto* centre = new QVBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* cards = new LockCards(page);
    cards->setFixedHeight(150);
    // Only the vertical alignment is given, so the cards keep the full page width.
    centre->addWidget(cards, 0, Qt::AlignVCenter);
    return page;
}

// Null when the window has no root yet or when no cards sit below it.
LockCards* shownCards(const SnapshotWindow& w) { return w.root() ? w.root()->findChild<LockCards*>() : nullptr; }

} // namespace

QList<Scene> lockCardScenes() {
    return {
        {"50-lock-cards",
         [](SnapshotWindow& w) {
             NowPlaying& np = NowPlaying::shared();
             np.setTrack(QStringLiteral("Music"), QStringLiteral("Tin Lantern"), QStringLiteral("VELVETHARBOR"));
             np.setPlaying(true);
             Countdown::shared().setMode(Countdown::Mode::Timer);
             Countdown::shared().begin(1500);
             for (const char* id : {"activity", "sun", "stocks", "worldClock"})
                 Defaults::shared().set(QStringLiteral("lockScreen.card.") + QLatin1String(id), true);
             // Offline the weather card shows what the model already holds.
             Weather::shared().refresh();
             // The sheet comes last, so the cards are built over models that are already filled.
             w.setRoot(lockCardSheet());
         }},
        {"50-lock-strip",
         [](SnapshotWindow& w) {
             Defaults::shared().set(QStringLiteral("lockScreen.layout"), QStringLiteral("Single Strip"));
             // The sheet of the scene before stays and lays itself out again.
             settleUntil([&w] {
                 // Looked up afresh on each turn; a missing sheet counts as done, which spares the
                 // full timeout.
                 const LockCards* cards = shownCards(w);
                 return !cards || cards->strip();
             });
         }},
    };
}

} // namespace Snapshot
