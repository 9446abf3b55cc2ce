/*
 * A one-thread pool serves as the queue; keepThread stops its idle thread expiring.
 */
#include "platform/base/SerialQueue.h"

#include <QThreadPool>

QThreadPool* newSerialQueue(bool keepThread) {
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(1);
    if (keepThread) pool->setExpiryTimeout(-1);
    return pool;
}
