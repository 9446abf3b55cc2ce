#pragma once

#include "lockscreen/LockFeedWire.h"

#include <QWidget>

#include <array>
#include <functional>

class LockCards;
class LockPill;

// The lock screen as a saver module draws it inside the locker's own window: black, with the pill
// hanging from the top and the band of cards where the overlay would put them, the same views on a
// snapshot of the running program's feed. The snapshot's settings go into the store's throw-away
// layer, never into the user's file. Without a snapshot it is only black. Nothing on it acts: the
// locker holds the keyboard and pointer.
class LockSaverView : public QWidget {
    Q_OBJECT
public:
    using Rings = std::function<QWidget*(const std::array<double, 3>& progress, double side, QWidget* parent)>;
    // `base` lends the bars and the outline; `rings` draws a progress read elsewhere.
    LockSaverView(LockFeed base, Rings rings, QWidget* parent = nullptr);

    void apply(const LockFeedWire::Snapshot& snapshot);
    // Where the locker's window is on the root, in device pixels: only the one over the notch
    // screen's centre draws (a locker runs one saver per monitor). Unknown: it draws.
    void setPlace(const QRect& onRoot);
    // The feed went away: back to black.
    void clear();

    LockPill* pill() const { return m_pill; }
    LockCards* cards() const { return m_cards; }

signals:
    void readingChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    LockFeed m_feed;
    std::optional<LockFeedWire::Snapshot> m_snapshot;
    QRect m_onRoot;
    LockPill* m_pill = nullptr;
    LockCards* m_cards = nullptr;
};
