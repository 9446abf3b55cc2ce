#pragma once

#include "platform/OffMain.h"

#include <QCoreApplication>
#include <QThreadPool>

// Waits until every task on the global thread pool has ended, then runs what they handed back to
// the main thread: after it, work that was started has either shown its result or never will.
inline void settleWorkers() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}
