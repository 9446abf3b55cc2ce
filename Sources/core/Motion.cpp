#include "core/Motion.h"

#include "platform/files/Defaults.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kReducedDuration = 0.18;
constexpr double kMinimumSpeed = 0.5;
// Close enough to rest to snap: far below a pixel or a visible alpha step.
constexpr double kPositionEpsilon = 0.005;
constexpr double kVelocityEpsilon = 0.05;
// A stalled event loop should not make the next frame leap.
constexpr double kLongestFrame = 0.1;

std::vector<Animation>& transactions() {
    static std::vector<Animation> stack;
    return stack;
}

bool g_settleAtOnce = false;

// The standard ease-in-out curve, cubic Bézier (0.42, 0) (0.58, 1): progress for a fraction of the time.
double easeInOut(double p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    constexpr double x1 = 0.42, x2 = 0.58;
    const auto bez = [](double t, double a, double b) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    // x(t) is monotonic, so bisection always finds the parameter.
    double lo = 0, hi = 1, t = p;
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        if (bez(t, x1, x2) < p)
            lo = t;
        else
            hi = t;
    }
    return bez(t, 0, 1);
}

double effectiveSpeed(const Animation& a) { return std::isfinite(a.speed) && a.speed > 0 ? a.speed : 1; }

class TransactionScope {
public:
    explicit TransactionScope(const Animation& a) { transactions().push_back(a); }
    ~TransactionScope() { transactions().pop_back(); }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;
};

} // namespace

namespace Motion {

Animation spring() {
    const Defaults& d = Defaults::shared();
    if (d.boolValue("motion.reduce")) {
        Animation a;
        a.kind = Animation::Kind::EaseInOut;
        a.duration = kReducedDuration;
        a.response = 0;
        a.dampingFraction = 0;
        return a;
    }
    Animation a;
    const QString style = d.stringOr("motion.style", QString());
    if (style == "Calm") {
        a.response = 0.55;
        a.dampingFraction = 0.92;
    } else if (style == "Bouncy") {
        a.response = 0.48;
        a.dampingFraction = 0.62;
    } else {
        a.response = 0.40;
        a.dampingFraction = 0.80;
    }
    const double speed = d.doubleValue("motion.speed");
    a.speed = std::isfinite(speed) && speed > kMinimumSpeed ? speed : kMinimumSpeed;
    return a;
}

void animate(const std::function<void()>& change) { animate(spring(), change); }

void animate(const Animation& animation, const std::function<void()>& change) {
    TransactionScope scope(animation);
    if (change) change();
}

std::optional<Animation> currentTransaction() {
    if (transactions().empty()) return std::nullopt;
    return transactions().back();
}

bool settleAtOnce() { return g_settleAtOnce; }

void setSettleAtOnce(bool on) { g_settleAtOnce = on; }

} // namespace Motion

SpringValue::SpringValue(double value) : m_value(value), m_target(value) {}

void SpringValue::jumpTo(double value) {
    m_value = m_target = value;
    settle();
}

void SpringValue::settle() {
    m_value = m_target;
    m_velocity = 0;
    m_settled = true;
}

void SpringValue::setTarget(double target, const Animation& animation) {
    m_target = target;
    m_animation = animation;
    const bool instant =
        Motion::settleAtOnce() ||
        (animation.kind == Animation::Kind::EaseInOut ? animation.duration <= 0 : animation.response <= 0);
    if (instant || (m_value == target && m_velocity == 0)) {
        settle();
        return;
    }
    m_from = m_value;
    m_elapsed = 0;
    m_settled = false;
}

void SpringValue::step(double dtSeconds) {
    if (m_settled || !(dtSeconds > 0)) return;
    const double speed = effectiveSpeed(m_animation);
    const double t = dtSeconds * speed;

    if (m_animation.kind == Animation::Kind::EaseInOut) {
        m_elapsed += t;
        // A hair of tolerance so frames that sum to the duration in decimal also end it.
        if (m_elapsed >= m_animation.duration - 1e-9) {
            settle();
            return;
        }
        const double before = m_value;
        m_value = m_from + (m_target - m_from) * easeInOut(m_elapsed / m_animation.duration);
        m_velocity = (m_value - before) / dtSeconds;
        return;
    }

    // Damped oscillator of unit mass, solved exactly over the step so any frame length is stable:
    // stiffness (2π/response)², damping 4π·ζ/response.
    const double w0 = 2 * std::numbers::pi / m_animation.response;
    const double zeta = std::max(0.0, m_animation.dampingFraction);
    const double x0 = m_value - m_target;
    const double v0 = m_velocity / speed; // in the spring's own time
    double x, v;
    if (std::abs(zeta - 1) < 1e-6) {
        const double e = std::exp(-w0 * t);
        const double b = v0 + w0 * x0;
        x = e * (x0 + b * t);
        v = e * (b - w0 * (x0 + b * t));
    } else if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double e = std::exp(-zeta * w0 * t);
        const double b = (v0 + zeta * w0 * x0) / wd;
        const double c = std::cos(wd * t), s = std::sin(wd * t);
        x = e * (x0 * c + b * s);
        v = e * ((b * wd - zeta * w0 * x0) * c - (x0 * wd + zeta * w0 * b) * s);
    } else {
        const double root = w0 * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * w0 + root, r2 = -zeta * w0 - root;
        const double c2 = (v0 - r1 * x0) / (r2 - r1);
        const double c1 = x0 - c2;
        const double e1 = std::exp(r1 * t), e2 = std::exp(r2 * t);
        x = c1 * e1 + c2 * e2;
        v = c1 * r1 * e1 + c2 * r2 * e2;
    }
    m_value = m_target + x;
    m_velocity = v * speed;
    if (std::abs(x) < kPositionEpsilon && std::abs(m_velocity) < kVelocityEpsilon) settle();
}

SpringGeometry::SpringGeometry(const QRectF& initial, QObject* parent)
    : QObject(parent), m_x(initial.x()), m_y(initial.y()), m_width(initial.width()), m_height(initial.height()) {
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SpringGeometry::frame);
}

QRectF SpringGeometry::value() const { return {m_x.value(), m_y.value(), m_width.value(), m_height.value()}; }

QRectF SpringGeometry::target() const { return {m_x.target(), m_y.target(), m_width.target(), m_height.target()}; }

bool SpringGeometry::settled() const {
    return m_x.settled() && m_y.settled() && m_width.settled() && m_height.settled();
}

void SpringGeometry::setTarget(const QRectF& target, const Animation& animation) {
    const QRectF before = value();
    m_x.setTarget(target.x(), animation);
    m_y.setTarget(target.y(), animation);
    m_width.setTarget(target.width(), animation);
    m_height.setTarget(target.height(), animation);
    if (settled()) {
        m_timer.stop();
        if (value() != before) emit changed(value());
        return;
    }
    if (!m_timer.isActive()) {
        m_sinceFrame.start();
        m_timer.start();
    }
}

void SpringGeometry::setTarget(const QRectF& target) {
    if (const auto animation = Motion::currentTransaction())
        setTarget(target, *animation);
    else
        jumpTo(target);
}

void SpringGeometry::jumpTo(const QRectF& rect) {
    const QRectF before = value();
    m_x.jumpTo(rect.x());
    m_y.jumpTo(rect.y());
    m_width.jumpTo(rect.width());
    m_height.jumpTo(rect.height());
    m_timer.stop();
    if (value() != before) emit changed(value());
}

void SpringGeometry::step(double dtSeconds) {
    const QRectF before = value();
    m_x.step(dtSeconds);
    m_y.step(dtSeconds);
    m_width.step(dtSeconds);
    m_height.step(dtSeconds);
    if (settled()) m_timer.stop();
    if (value() != before) emit changed(value());
}

void SpringGeometry::frame() {
    const double dt = std::min(kLongestFrame, m_sinceFrame.restart() / 1000.0);
    step(dt);
}
