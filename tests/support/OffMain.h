#pragma once

#include "platform/base/OffMain.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

// Waits until every task on the global thread pool has ended, then runs what they handed back to
// the main thread: after it, work that was started has either shown its result or never will.
inline void settleWorkers() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Waits until the work queued to the main thread before this call has run: a marker queued now
// runs after it. A check that nothing happened makes it first.
inline bool settleQueued(int timeoutMs = 5000) {
    bool reached = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&reached] { return reached; }, timeoutMs);
}
