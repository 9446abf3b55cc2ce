#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

struct ActivityDay;
class ActivityTracker;
struct IslandPill;

// Today's number of finished focus sessions, for the inner ring. Handed in by the composition
// root, which also pokes it when the countdown's log changes.
class FocusSessions : public QObject {
    Q_OBJECT
public:
    static FocusSessions& shared();
    int count() const { return m_count ? m_count() : 0; }
    void setCount(std::function<int()> count);
    void poke() { emit changed(); }

signals:
    void changed();

private:
    std::function<int()> m_count;
};

// The three concentric activity rings in a square of the given size: Move (pointer travel, 100 m
// goal, red) outside, Type (5,000 keys, green) in the middle and Focus (4 sessions, cyan) inside.
class ActivityRings : public QWidget {
    Q_OBJECT
public:
    explicit ActivityRings(double size, QWidget* parent = nullptr);
    ActivityRings(ActivityTracker& tracker, double size, QWidget* parent = nullptr);

    struct Progress {
        double move = 0;
        double type = 0;
        double focus = 0;
    };
    // Rings that show a progress read elsewhere (another process's tracker), as it was then.
    ActivityRings(const Progress& fixed, double size, QWidget* parent = nullptr);
    static Progress progress(const ActivityDay& day, int sessions);
    Progress progress() const;
    // Line width and the square of each ring (outer first) in a widget of side `size`.
    static double lineWidth(double size);
    static QList<QRectF> frames(double size);

    // The rings on the closed pill, while the tracker is on and its setting puts them there.
    static IslandPill islandPill();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ActivityTracker* m_tracker = nullptr;
    Progress m_fixed;
    double m_size;
};
