#pragma once

#include <QWidget>

struct IslandPill;

// The three concentric activity rings over the activity tracker and the countdown, in a square of
// the given size. Draws nothing yet.
class ActivityRings : public QWidget {
    Q_OBJECT
public:
    explicit ActivityRings(double size, QWidget* parent = nullptr);
    // The rings on the closed pill, while the tracker is on and its setting puts them there.
    static IslandPill islandPill();
};
