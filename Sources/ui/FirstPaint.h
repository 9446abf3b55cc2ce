#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;

// Runs a piece of work once, just after a widget has painted for the first time (its frame is then
// on its way to the screen), or after a wait when no paint comes (a window the desktop keeps
// hidden). The work runs on the main thread unless the context object is gone.
class FirstPaint : public QObject {
    Q_OBJECT
public:
    static void then(QWidget* widget, int waitMs, QObject* context, std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaint(QWidget* widget, int waitMs, QObject* context, std::function<void()> work);
    void finish();

    QPointer<QObject> m_context;
    std::function<void()> m_work;
    QTimer* m_wait = nullptr;
    bool m_done = false;
};
