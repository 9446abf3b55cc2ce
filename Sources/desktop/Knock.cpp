/*
 * Recognises knocks from two sources, jolts in motion samples and short taps of Control, and runs
 * an action by how many came close together. sync() picks the source from the settings; samples()
 * feeds detect() and the input check, modifiersChanged() times the tap, and both end in counted().
 * There a restarting timer gathers the knocks before action() and run() turn the number into work.
 * Both sources share one key listener and one connection context, so starting or stopping one has
 * to respect what the other still uses.
 */
#include "desktop/Knock.h"

#include "core/InputGate.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/system/MotionSensor.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/KeyMonitor.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kNoSensorSeconds = 4;

QHash<QString, std::function<void()>>& actions() {
    static QHash<QString, std::function<void()>> table;
    return table;
}

void toggleIsland() {
    NotchModel& m = NotchModel::shared();
    if (m.isOpen())
        m.close();
    else
        m.open(std::nullopt, false);
}

} // namespace

Knock::Parts Knock::systemParts() {
    Parts p;
    p.accessible = [] { return InputGate::requireAccessibility(); };
    p.sensor = []() -> std::unique_ptr<MotionSensor> {
        auto sensor = std::make_unique<MotionSensor>();
        QString why;
        if (sensor->start(&why)) return sensor;
        qInfo("no motion sensor: %s", qPrintable(why));
        return nullptr;
    };
    p.keys = [] {
        QString why;
        std::shared_ptr<KeyMonitor> keys = KeyMonitor::shared(&why);
        if (!keys) qInfo("knocks see no keys: %s", qPrintable(why));
        return keys;
    };
    p.noSensor = [] {
        NotchModel::shared().flash(
            HUD::message(QStringLiteral("hand.tap.fill"),
                         QStringLiteral("No motion sensor here — use Modifier Key in Settings › Knock"),
                         NamedColors::color(NamedColor::Orange)),
            kNoSensorSeconds);
    };
    return p;
}

Knock::Knock(const Defaults& defaults, Parts parts, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_parts(std::move(parts)) {}

Knock::~Knock() { tearDown(); }

Knock& Knock::shared() {
    // Allocated once and not deleted, so it is still there while other statics are destroyed at
    // exit.
    static Knock* instance = new Knock(Defaults::shared(), systemParts());
    return *instance;
}

double Knock::now() { return double(Clock::current().monotonicNsecs()) / 1e9; }

double Knock::thresholdFor(double sensitivity) {
    // NaN is caught first because clamp would let it through, and no jolt compares greater than a
    // NaN threshold. A sensitivity of 0.7 gives 0.03 + 0.3 × 0.3 = 0.12, 1 gives 0.03 and 0 gives
    // 0.33.
    const double s = std::isnan(sensitivity) ? kDefaultSensitivity : std::clamp(sensitivity, 0.0, 1.0);
    return 0.03 + 0.3 * (1 - s);
}

Knock::Source Knock::source() const {
    if (m_sensor) return Source::Sensor;
    if (m_modifier) return Source::Modifier;
    return Source::None;
}

void Knock::sync() {
    const QString sensitivity = QStringLiteral("knock.sensitivity");
    // Read before the enabled check, so detect() follows the setting even while no source runs. A
    // stored 0 is kept as 0; just a missing key takes the default.
    m_threshold =
        thresholdFor(m_defaults.contains(sensitivity) ? m_defaults.doubleValue(sensitivity) : kDefaultSensitivity);
    if (!m_defaults.boolValue(QStringLiteral("knock.enabled"))) {
        tearDown();
        return;
    }
    if (m_defaults.stringOr(QStringLiteral("knock.source"), QString()) == QLatin1String("Modifier Key")) {
        stopSensor();
        startModifier();
    } else {
        // The sensor starts before the modifier source stops, so the key listener is handed over
        // instead of being released and fetched again. If no sensor starts, stopModifier()
        // releases it.
        startSensor();
        stopModifier();
    }
}

void Knock::tearDown() {
    stopSensor();
    stopModifier();
}

void Knock::startSensor() {
    if (m_sensor) return;
    m_sensor = m_parts.sensor ? m_parts.sensor() : nullptr;
    if (!m_sensor) {
        // Nothing is kept, so the next sync looks again.
        if (m_parts.noSensor) m_parts.noSensor();
        return;
    }
    connect(m_sensor.get(), &MotionSensor::samples, this, &Knock::samples);
    // Typing and clicking shake the machine: the keys are watched while the sensor listens.
    if (!m_keys && m_parts.keys) m_keys = m_parts.keys();
    // A context that already exists belongs to the modifier source and delivers key presses as
    // well; stopModifier() then replaces it with one for the sensor.
    if (m_keys && !m_keyContext) {
        m_keyContext = new QObject(this);
        connect(m_keys.get(), &KeyMonitor::pressed, m_keyContext, [this] { keyDown(); });
    }
}

void Knock::stopSensor() {
    if (!m_sensor) return;
    m_sensor.reset();
    // The next start seeds gravity afresh, as the machine may lie differently by then.
    m_gravity.reset();
    if (!m_modifier) {
        delete m_keyContext;
        m_keyContext = nullptr;
        m_keys.reset();
    }
}

void Knock::startModifier() {
    if (m_modifier) return;
    // Asked just when the source is about to start, since the gate shows a message when it
    // refuses. A refusal leaves m_modifier false, so a later sync() asks again.
    if (!m_parts.accessible || !m_parts.accessible()) return;
    if (!m_keys && m_parts.keys) m_keys = m_parts.keys();
    if (!m_keys) return;
    // Any older context goes first, or a press would reach keyDown() through two connections.
    delete m_keyContext;
    m_keyContext = new QObject(this);
    connect(m_keys.get(), &KeyMonitor::pressed, m_keyContext, [this] { keyDown(); });
    connect(m_keys.get(), &KeyMonitor::modifiersChanged, m_keyContext,
            [this](quint32 f, quint32 ms) { modifiersChanged(f, ms); });
    m_modifier = true;
}

void Knock::stopModifier() {
    if (!m_modifier) return;
    m_modifier = false;
    // A Control press still waiting for its release must not complete as a tap after a restart.
    m_controlDown.reset();
    m_flags = 0;
    delete m_keyContext;
    m_keyContext = nullptr;
    if (m_sensor) {
        // The sensor keeps its view of the keys for the input check.
        m_keyContext = new QObject(this);
        connect(m_keys.get(), &KeyMonitor::pressed, m_keyContext, [this] { keyDown(); });
    } else {
        m_keys.reset();
    }
}

bool Knock::detect(double x, double y, double z, double at, std::optional<double> threshold) {
    if (!m_gravity) {
        // The first sample after a start only seeds the estimate.
        m_gravity = Gravity{x, y, z};
        return false;
    }
    // The jolt is measured against the estimate from before this sample, so a knock does not
    // dampen itself. At rest on (0, 0, 1), a sample of (0, 0, 1.2) gives a jolt of 0.2 and moves
    // the estimate just to 1.006.
    const Gravity g = *m_gravity;
    const double fresh = 1 - kGravityKeep;
    m_gravity = Gravity{kGravityKeep * g.x + fresh * x, kGravityKeep * g.y + fresh * y, kGravityKeep * g.z + fresh * z};
    const double jolt = std::sqrt((x - g.x) * (x - g.x) + (y - g.y) * (y - g.y) + (z - g.z) * (z - g.z));
    m_peak = std::max(m_peak, jolt);
    // The meter shows the largest jolt since its last update, so a short peak between two updates
    // is not lost.
    if (at - m_peakShown > kMeterSeconds) {
        m_peakShown = at;
        m_meter = m_peak;
        m_peak = 0;
        emit meterChanged(m_meter);
    }
    // A jolt equal to the threshold is no knock.
    if (!(jolt > threshold.value_or(m_threshold))) return false;
    // A continuing vibration keeps moving the last jolt, so it never counts twice.
    const double previous = m_lastJolt;
    m_lastJolt = at;
    // With jolts at 1.00, 1.08 and 1.16 s after a quiet spell the first alone counts, as the
    // others follow by 0.08 s. One at 1.30 s counts again, 0.14 s after the last.
    return at - previous > kRefractorySeconds;
}

void Knock::sample(double x, double y, double z, double at) {
    if (!detect(x, y, z, at)) return;
    // A knock dropped here has still moved the last jolt in detect(). Both input times start at
    // minus infinity, so the check passes until a key or click has been seen.
    if (at - m_lastKeyDown > kQuietInputSeconds && at - m_lastLeftPress > kQuietInputSeconds) counted();
}

void Knock::samples(const QList<MotionSample>& group) {
    // The sensor stamps its samples on the steady clock; each is placed that long before now.
    const double here = now();
    const qint64 there = MotionSensor::steadyNowNs();
    for (const MotionSample& s : group) sample(s.x, s.y, s.z, here - double(there - s.steadyNs) / 1e9);
}

void Knock::keyDown() {
    m_lastKeyDown = now();
    // Another key pressed while Control is down makes it a shortcut, so the release no longer
    // counts as a tap.
    m_controlDown.reset();
}

void Knock::leftPressed() { m_lastLeftPress = now(); }

void Knock::modifiersChanged(quint32 flags, quint32 serverMs) {
    const quint32 m = flags & KeyCodes::ModifierMask;
    const quint32 before = std::exchange(m_flags, m);
    // Whole nanoseconds, so a tap of exactly the limit is never taken for one just under it.
    const qint64 t = Clock::current().monotonicNsecs();
    constexpr qint64 limit = qint64(kControlTapSeconds * 1e9);
    // Valid just while m_controlDown is set, which the caller tests first. Across the wrap, a
    // press at 4294967290 and a release at 100 give 106 ms.
    const auto held = [&] {
        // The server's clock wraps after 49 days; an unsigned difference stays right across it.
        if (serverMs && m_controlDownServer) return qint64(quint32(serverMs - m_controlDownServer)) * 1'000'000;
        return t - *m_controlDown;
    };
    if (m == KeyCodes::Control && before == 0) {
        // Control went down alone; reaching Control by letting go of Shift is the end of a chord.
        m_controlDown = t;
        m_controlDownServer = serverMs;
    } else if (m == 0 && m_controlDown && held() < limit) {
        m_controlDown.reset();
        counted();
    } else {
        // Reached when a second modifier joins Control or the press was held too long; either ends
        // the tap.
        m_controlDown.reset();
    }
}

void Knock::counted() {
    // m_count is the current series and goes back to 0 when it runs; m_detected keeps growing for
    // the listeners of detectedChanged.
    ++m_count;
    ++m_detected;
    emit detectedChanged(m_detected);
    if (m_fire) m_fire->cancel();
    // Each knock restarts the window; a source change does not end it.
    m_fire = Clock::current().after(kWindowSeconds, this, [this] {
        const int n = m_count;
        // Cleared before the action runs, so a knock arriving during it begins a new series.
        m_count = 0;
        m_fire.reset();
        // Four or more knocks count as three.
        run(action(std::min(n, 3), m_defaults));
    });
}

QString Knock::action(int count, const Defaults& defaults) {
    switch (count) {
    case 1: return defaults.stringOr(QStringLiteral("knock.single"), QStringLiteral("Open Notch"));
    case 2: return defaults.stringOr(QStringLiteral("knock.double"), QStringLiteral("Lock Screen"));
    default: return defaults.stringOr(QStringLiteral("knock.triple"), QStringLiteral("Nothing"));
    }
}

void Knock::run(const QString& action) {
    const auto it = actions().constFind(action);
    // A function set for a name wins over the built-in "Open Notch" below.
    if (it != actions().constEnd() && *it) {
        // The copy keeps the function alive if it changes the table through setAction() while
        // running.
        const std::function<void()> fn = *it;
        fn();
    } else if (action == QLatin1String("Open Notch")) {
        toggleIsland();
    }
}

// A second function for the same name replaces the first.
void Knock::setAction(const QString& name, std::function<void()> run) { actions().insert(name, std::move(run)); }
