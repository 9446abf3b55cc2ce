#pragma once

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <utility>

// Hands a worker's result to `context`'s thread on a later turn of its event loop, and only while
// the context lives. QFuture::then(context, ...) runs its continuation at once, inside the caller,
// when the work has already ended by the time it is attached: an answer promised for later would
// then come during the call that asked for it.
template <class T, class F> void handBack(QFuture<T> future, QObject* context, F done) {
    QPointer<QObject> target(context);
    (void)future.then([target, done = std::move(done)](T value) mutable {
        if (QObject* t = target.data())
            QMetaObject::invokeMethod(
                t, [done = std::move(done), value = std::move(value)]() mutable { done(std::move(value)); },
                Qt::QueuedConnection);
    });
}
