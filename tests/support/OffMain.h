#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// Runs fn on the global thread pool and waits for its result while the main event loop turns, the
// way the program gets results back. QFuture::result() alone may run an unstarted task on the
// calling thread, which would put blocking work on the main thread.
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

template <class F> auto offMain(F fn) {
    using R = decltype(fn());
    QFuture<R> future = QtConcurrent::run(std::move(fn));
    QFutureWatcher<R> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<R>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec();
    if constexpr (!std::is_void_v<R>) return future.result();
}
