/*
 * Starts a race between the widget's first paint event and a single-shot timer; both lead to
 * finish(), whose m_done flag lets the work run at most once.
 */
#include "ui/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void FirstPaint::then(QWidget* widget, int waitMs, QObject* context, std::function<void()> work) {
    // Nothing keeps this pointer: the widget is the parent, so if it dies first the work never
    // runs.
    new FirstPaint(widget, waitMs, context, std::move(work));
}

FirstPaint::FirstPaint(QWidget* widget, int waitMs, QObject* context, std::function<void()> work)
    : QObject(widget), m_context(context), m_work(std::move(work)) {
    widget->installEventFilter(this);
    m_wait = new QTimer(this);
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &FirstPaint::finish);
    m_wait->start(waitMs);
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    // After the paint has been handled and flushed, not inside it.
    if (event->type() == QEvent::Paint && !m_done) {
        watched->removeEventFilter(this);
        m_wait->stop();
        QMetaObject::invokeMethod(this, &FirstPaint::finish, Qt::QueuedConnection);
    }
    return false;
}

void FirstPaint::finish() {
    if (m_done) return;
    // Set before the work, which may spin an event loop that leads back here.
    m_done = true;
    parent()->removeEventFilter(this);
    if (m_context && m_work) m_work();
    deleteLater();
}
