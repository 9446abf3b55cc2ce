#pragma once

#include "platform/base/Clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class Defaults;
class KeyMonitor;
class MotionSensor;
struct MotionSample;

// Knock gestures: a knock on the case, felt by the motion sensor, or a short tap of Control alone.
// One, two or three knocks in quick succession run the action chosen for that count. At most one
// source runs at a time; creating a detector starts nothing.
class Knock : public QObject {
    Q_OBJECT
public:
    // What a detector reaches outside itself: the system's parts by default, fakes in tests.
    struct Parts {
        // The input gate; it shows its own message when it answers false.
        std::function<bool()> accessible;
        // A started motion sensor, or none when the machine has none this user can read.
        std::function<std::unique_ptr<MotionSensor>()> sensor;
        // The session's one key listener, or none without one.
        std::function<std::shared_ptr<KeyMonitor>()> keys;
        // Says there is no motion sensor to listen to.
        std::function<void()> noSensor;
    };
    static Parts systemParts();

    // A detector on these settings. Parts left empty do nothing: a detector for `detect` alone.
    explicit Knock(const Defaults& defaults, Parts parts = {}, QObject* parent = nullptr);
    ~Knock() override;
    // The program's detector, on the user's settings and the system's parts.
    static Knock& shared();

    static constexpr double kInitialThreshold = 0.11;
    static constexpr double kDefaultSensitivity = 0.7;
    // A jolt is measured against gravity after this much smoothing per sample.
    static constexpr double kGravityKeep = 0.97;
    static constexpr double kMeterSeconds = 0.1;
    static constexpr double kRefractorySeconds = 0.12;
    static constexpr double kQuietInputSeconds = 0.25;
    static constexpr double kControlTapSeconds = 0.3;
    static constexpr double kWindowSeconds = 0.45;
    // A jolt this large fills the meter.
    static constexpr double kMeterFull = 0.5;

    // The jolt a knock must exceed for a sensitivity (clamped to 0…1): 0.03 + 0.3 × (1 − s).
    static double thresholdFor(double sensitivity);

    // Re-reads the knock settings and starts or stops the sources; a running source stays running.
    void sync();
    // Stops both sources.
    void tearDown();

    enum class Source { None, Sensor, Modifier };
    Source source() const;

    // One sample (in g) at `at` seconds without the input check or counting: true when it is a
    // knock. Moves the same state the sensor path moves.
    bool detect(double x, double y, double z, double at, std::optional<double> threshold = std::nullopt);
    // The sensor path: `detect`, then the input check, then counting.
    void sample(double x, double y, double z, double at);
    // A group from the motion sensor, each sample at its own time.
    void samples(const QList<MotionSample>& group);

    // What the one global input listener saw, at the clock's now.
    void keyDown();
    void leftPressed();
    // The Shift, Control, Option and Command flags held after a modifier key went down or up, with
    // the X server's time of that key event (0 when unknown: the clock's now counts then). The
    // server's times measure a tap as it was typed, however late the main thread sees it.
    void modifiersChanged(quint32 flags, quint32 serverMs = 0);

    double meter() const { return m_meter; }
    int detected() const { return m_detected; }
    double threshold() const { return m_threshold; }

    // The action chosen for one, two or three knocks.
    static QString action(int count, const Defaults& defaults);
    // Runs a named action; names with nothing to run do nothing.
    static void run(const QString& action);
    // What an action does; the composition root lends the ones that live in other features.
    static void setAction(const QString& name, std::function<void()> run);

    // The seconds on the clock's monotonic scale.
    static double now();

signals:
    void meterChanged(double meter);
    void detectedChanged(int detected);

private:
    struct Gravity {
        double x, y, z;
    };
    void counted();
    void startSensor();
    void stopSensor();
    void startModifier();
    void stopModifier();

    const Defaults& m_defaults;
    Parts m_parts;
    std::unique_ptr<MotionSensor> m_sensor;
    std::shared_ptr<KeyMonitor> m_keys;
    QObject* m_keyContext = nullptr;
    bool m_modifier = false;
    std::optional<Gravity> m_gravity;
    double m_meter = 0;
    int m_detected = 0;
    double m_lastJolt = 0;
    double m_peak = 0;
    double m_peakShown = 0;
    int m_count = 0;
    DelayedWorkHandle m_fire;
    std::optional<qint64> m_controlDown; // monotonic nanoseconds
    quint32 m_controlDownServer = 0;     // the server's milliseconds of that press, 0 when unknown
    quint32 m_flags = 0;
    double m_lastKeyDown = -std::numeric_limits<double>::infinity();
    double m_lastLeftPress = -std::numeric_limits<double>::infinity();
    double m_threshold = kInitialThreshold;
};
