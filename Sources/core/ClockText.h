#pragma once

#include <QString>

// The time text of a countdown or an elapsed time: "m:ss" below an hour, "h:mm:ss" from then on.
// Seconds are rounded up first, so 59.1 reads 1:00 and 3599.5 already reads 1:00:00.
QString clockText(double seconds);
