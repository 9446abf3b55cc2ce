/*
 * Makes one scene for each stop of the feature tour and a last one for the island afterwards. Each
 * scene runs the hide step of the stop before it, sets the shared island model, runs its own show
 * step and then builds a stage with the island and the card. The scenes hand state on to one
 * another, so they have to run in list order.
 */
#include "scenes/SceneLists.h"

#include "core/NotchModel.h"
#include "desktop/WindowDragSnap.h"
#include "diagnostics/SnapshotWindow.h"
#include "settings/Tour.h"
#include "settings/TourCard.h"

#include <QVBoxLayout>

namespace Snapshot {

namespace {

// The island filling the window with a tour card over it, centred, at a fixed distance from the top.
class TourStage : public QWidget {
public:
    // The card is a child of the stage but not in its layout, so the layout neither sizes nor
    // moves it; raise() keeps it above the island. A null island leaves the card alone on the
    // stage.
    TourStage(QWidget* island, int index, int top) : m_top(top) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (island) layout->addWidget(island);
        m_card = new TourCard(index, this);
        m_card->raise();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A stage 900 wide and a card 300 wide put the card at x = 300.
        m_card->move((width() - m_card->width()) / 2, m_top);
    }

private:
    TourCard* m_card;
    int m_top;
};

} // namespace

QList<Scene> tourScenes() {
    QList<Scene> list;
    const int count = int(Tour::stops().size());
    for (int i = 0; i < count; ++i) {
        // Padded to two digits, so the first stop is "60-tour-01". Only the index is captured; the
        // stop is looked up when the scene runs.
        list.append({QStringLiteral("60-tour-%1").arg(i + 1, 2, 10, QLatin1Char('0')), [i](SnapshotWindow& w) {
                         const QList<Tour::Stop>& stops = Tour::stops();
                         if (i > 0 && stops[i - 1].hide) stops[i - 1].hide();
                         NotchModel& m = NotchModel::shared();
                         m.setNotch(QSizeF(185, 32));
                         m.setHUD(std::nullopt);
                         const Tour::Stop& stop = stops[i];
                         if (stop.tab) {
                             m.setPage(std::nullopt);
                             m.setTab(*stop.tab);
                             m.setOpen(true);
                         } else {
                             m.setOpen(false);
                         }
                         if (stop.show) stop.show();
                         // Measured after the show step, which may change the island's size: a
                         // height of 32 puts the card at 36.
                         const int top = stop.pane ? 200 : int(m.size().height()) + 4;
                         w.setRoot(new TourStage(w.makeIsland(), i, top));
                     }});
    }
    list.append({QStringLiteral("60-tour-zz-end"), [](SnapshotWindow& w) {
                     const QList<Tour::Stop>& stops = Tour::stops();
                     // last() needs a list that isn't empty, so the tour must have at least one
                     // stop.
                     if (stops.last().hide) stops.last().hide();
                     WindowDragSnap::shared().setActive(false);
                     w.showIsland();
                 }});
    return list;
}

} // namespace Snapshot
