#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

// Runs fn on the global thread pool and waits for its result while the main event loop turns, the
// way the program gets results back. QFuture::result() alone may run an unstarted task on the
// calling thread, which would put blocking work on the main thread.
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
