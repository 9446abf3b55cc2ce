#pragma once

#include "lockscreen/LockFeed.h"
#include "platform/base/Clock.h"

#include <QWidget>

class TextLine;

// The island's copy that hangs from the notch while the screen is locked: a lock at the leading
// side and, at the trailing side, the visualizer bars while music plays, else the time (drawn
// again every 30 seconds), all on black inside the island's outline.
class LockPill : public QWidget {
    Q_OBJECT
public:
    explicit LockPill(LockFeed feed, QWidget* parent = nullptr);
    static constexpr double kTopRadius = 6;
    static constexpr double kBottomRadius = 12;

    QPainterPath outline() const;
    // The time shown, empty while the bars are.
    QString timeText() const;
    QWidget* bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render();
    void tick();

    LockFeed m_feed;
    TextLine* m_time;
    QWidget* m_bars = nullptr;
    DelayedWorkHandle m_tick;
};
