#include "island/HeaderBudget.h"

#include <algorithm>
#include <cmath>

double HeaderBudget::reserved() const {
    const double s = spacing(besideNotch);
    double sum = s;
    sum += stripItems * 28.0 + 10;           // the tab strip estimate
    sum += 4;                                // the spacer after it
    if (besideNotch) sum += notchWidth + 16; // the gap for the notch
    if (battery) sum += s + 78;              // the battery capsule
    sum += 4;                                // the button capsule's insets
    sum += kFixedButtons;
    if (privacy) sum += kButtonWidth;
    return sum;
}

int HeaderBudget::fit() const {
    const double room = (width - reserved()) / kButtonWidth;
    if (std::isnan(room) || room <= 0) return 0;
    // Truncation toward zero: a room between -1 and 0 is 0, never -1.
    return int(std::trunc(std::min(room, double(std::max(0, candidates)))));
}
