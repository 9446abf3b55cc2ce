#pragma once

#include "core/NamedColor.h"
#include "core/Tab.h"

#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class KeyPanel;
class TourCard;

// The first-run feature tour: fourteen stops, each a card in a floating panel under the island (or
// above the bottom of the screen while it shows a settings pane). Entering a stop opens the island
// on its tab or closes it, runs the stop's demonstration and shows its pane. The tour starts by
// itself shortly after the first launch, remembered in "tour.seen", and again on request.
class Tour {
public:
    struct Stop {
        QString icon;
        NamedColor color = NamedColor::Blue;
        QString title;
        QString text;
        std::optional<Tab> tab;
        std::optional<QString> pane;
        QString keys;
        QString tryLabel; // empty: no try-it button
        std::function<void()> tryIt;
        std::function<void()> show;
        std::function<void()> hide;
    };
    static const QList<Stop>& stops();

    // What the tour shows of features it does not own; the composition root lends them.

    static constexpr double kFirstLaunchDelay = 1.5;
    static constexpr double kRefrontDelay = 0.25;

    // Starts the tour kFirstLaunchDelay after launch unless "tour.seen" is on.
    static void startIfFirstLaunch();
    // Starts the tour at its first stop, or brings a running one forward.
    static void start();
    // Shows that stop; an index outside the stops ends the tour. Nothing while no tour runs.
    static void go(int index);
    // Ends the tour and puts back what it changed.
    static void finish();

    static bool running();
    static std::optional<int> shown();
    static KeyPanel* panel();
    // The card on screen, nullptr while no tour runs.
    static TourCard* card();

    // Where the card goes, in Qt coordinates: centred on the island's screen, its top 10 below the
    // island; with a pane its bottom 40 above the bottom of the notch screen's usable area (or of
    // the island's screen when there is none).
    static QRect placement(QSize card, const QRectF& islandScreen, double islandHeight, bool withPane,
                           const std::optional<QRectF>& notchScreenAvailable);
};
