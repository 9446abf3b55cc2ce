#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

// Tells the places the user drags a window to apart from every other move: the window manager's
// own (taking the window, a new frame) and those of a native window made anew for a compositor
// change, after which the window goes back to its place. A drag begins with a press on the window
// and ends once the window rests with no pointer button held; only then is the place announced.
class DragPlace : public QObject {
    Q_OBJECT
public:
    // For a top-level window; after its TranslucentWindow, if it has one.
    explicit DragPlace(QWidget* window);

    // A left press on the window: a drag may follow.
    void pressed();
    // The program puts the window here: no drag, and the place it comes back to.
    void place(const QPoint& at);
    QPoint placed() const { return m_placed; }
    // Announces a place still waiting for the window to rest (it closes).
    void flush();

signals:
    void rested(const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QPoint m_placed;
    bool m_dragging = false;
    QTimer m_rest;
};
