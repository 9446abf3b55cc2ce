#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>

// Runs the work on the global thread pool and waits for its result while the calling thread's
// event loop turns, so blocking work stays off the main thread and what workers hand back to it
// still arrives. QFuture::result() alone may run an unstarted task on the calling thread.
template <class Work> auto offMain(Work work) -> decltype(work()) {
    using Result = decltype(work());
    QFuture<Result> future = QtConcurrent::run(std::move(work));
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec();
    if constexpr (!std::is_void_v<Result>) return future.result();
}
