#include "trackers/ActivityRings.h"

#include <cmath>

ActivityRings::ActivityRings(double size, QWidget* parent) : QWidget(parent) {
    const int side = int(std::lround(size));
    setFixedSize(side, side);
}
