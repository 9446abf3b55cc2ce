#pragma once

#include <QWidget>

// The three concentric activity rings over the activity tracker and the countdown, in a square of
// the given size. Draws nothing yet.
class ActivityRings : public QWidget {
    Q_OBJECT
public:
    explicit ActivityRings(double size, QWidget* parent = nullptr);
};
