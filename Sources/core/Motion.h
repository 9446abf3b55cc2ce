#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRectF>
#include <QTimer>
#include <functional>
#include <optional>

// How a change moves: a timed ease-in-out curve or a damped spring.
struct Animation {
    enum class Kind { EaseInOut, Spring };
    Kind kind = Kind::Spring;
    double duration = 0;    // seconds, ease-in-out only
    double response = 0.40; // seconds, spring only
    double dampingFraction = 0.80;
    double blendDuration = 0;
    double speed = 1; // playback factor: 2 plays twice as fast
    bool operator==(const Animation&) const = default;
};

namespace Motion {
// The one animation for island changes, read afresh from "motion.reduce", "motion.style" and "motion.speed".
Animation spring();
// Makes `change` with spring() (or the given animation) as the current transaction; views that update in
// response read currentTransaction() to animate, and jump when there is none.
void animate(const std::function<void()>& change);
void animate(const Animation& animation, const std::function<void()>& change);
std::optional<Animation> currentTransaction();
// Tests and snapshots: every animation jumps to its end.
bool settleAtOnce();
void setSettleAtOnce(bool on);
} // namespace Motion

// One value moving towards its target, stepped by the caller at display rate. Springs keep their velocity
// when the target changes mid-flight, so a retarget never jerks.
class SpringValue {
public:
    explicit SpringValue(double value = 0);

    void setTarget(double target, const Animation& animation);
    // Places the value at once, without motion.
    void jumpTo(double value);
    double value() const { return m_value; }
    double target() const { return m_target; }
    double velocity() const { return m_velocity; } // units per second
    bool settled() const { return m_settled; }
    void step(double dtSeconds);

private:
    void settle();
    Animation m_animation;
    double m_value = 0;
    double m_target = 0;
    double m_velocity = 0;
    double m_from = 0;    // ease-in-out start
    double m_elapsed = 0; // ease-in-out time played, after speed
    bool m_settled = true;
};

// A rectangle moved by four springs on a ~60 Hz timer that stops once everything has settled.
class SpringGeometry : public QObject {
    Q_OBJECT
public:
    explicit SpringGeometry(const QRectF& initial = {}, QObject* parent = nullptr);

    QRectF value() const;
    QRectF target() const;
    bool settled() const;
    bool running() const { return m_timer.isActive(); }

    void setTarget(const QRectF& target, const Animation& animation);
    // Animates with the current transaction, or jumps when the change is made outside one.
    void setTarget(const QRectF& target);
    void jumpTo(const QRectF& rect);
    // One frame by hand; the timer calls it with the real time elapsed.
    void step(double dtSeconds);

signals:
    void changed(const QRectF& value);

private:
    void frame();
    SpringValue m_x, m_y, m_width, m_height;
    QTimer m_timer;
    QElapsedTimer m_sinceFrame;
};
