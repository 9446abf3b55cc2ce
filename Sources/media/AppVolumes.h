#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class Defaults;
class NotchModel;
class PulseAudio;
class StreamGains;
struct PulseSnapshot;
struct PulseStream;

// The gain a running tap applies; the main thread changes it while the tap runs.
struct Gain {
    std::atomic<float> value{1.0f};
};

// The output limiter's state: the reduction it applied last, 1 at the start.
struct Limiter {
    float reduction = 1.0f;
};

// One channel buffer of 32-bit float samples; `bytes` is its size in bytes.
struct AudioBuffer {
    float* data = nullptr;
    quint32 bytes = 0;
};

// One gain over a chosen set of the sound server's playback streams: every stream the selector
// accepts, those that appear later included, plays at its own volume times the gain until the tap
// stops, and then gets its own volume back.
class AppTap {
public:
    using Selects = std::function<bool(const PulseStream&)>;

    // None when the sound server is not connected or has no default output.
    static std::unique_ptr<AppTap> make(StreamGains& gains, Selects selects, float gain, const QString& name);
    // A tap that covers no stream: for scenes and view tests, which run without a sound server.
    static std::unique_ptr<AppTap> idle(float gain, const QString& name);
    ~AppTap();
    AppTap(const AppTap&) = delete;
    AppTap& operator=(const AppTap&) = delete;

    std::shared_ptr<Gain> gain() const { return m_gain; }
    // Changes the gain of the running tap.
    void setGain(float value);
    // Gives every stream its own volume back; the tap does nothing afterwards.
    void stop();
    // The running tap covers the stream.
    bool selects(const PulseStream& stream) const;
    QString name() const { return m_name; }

    // Keeps the peak of the buffers at 0.95: the reduction drops at once to what that needs and
    // relaxes towards 1 by 6 % of the distance per call; every sample ends within -1...1.
    static void limit(std::span<AudioBuffer> buffers, Limiter& limiter);

private:
    AppTap() = default;
    std::shared_ptr<Gain> m_gain;
    QString m_name;
    Selects m_selects;
    QPointer<StreamGains> m_gains;
    quint64 m_id = 0;
};

// The per-application mixer: the applications that play sound and a level for each, from 0 to 1,
// stored in "mixer.levels". An application below 99.5 % plays all its streams at that level.
class AppVolumes : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString id; // bundle identifier, the grouping key
        QString name;
        QString iconName;       // a theme icon name or an image path; empty for none
        QList<quint32> objects; // the playback streams (sink inputs) of its processes
        QList<qint64> pids;     // its processes
        bool operator==(const Entry&) const = default;
    };

    // A regular running application, as the running-applications facility reports it.
    struct RunningApp {
        qint64 pid = 0;
        QString bundleID; // empty when it has none
        QString name;
        QString iconName;
    };

    static AppVolumes& shared();
    // Gains on the streams of `pulse`, of its own and without a restore record (tests, scenes).
    AppVolumes(PulseAudio& pulse, NotchModel& notch, Defaults& defaults, QObject* parent = nullptr);
    // Gains kept by `gains`, which its owner starts.
    AppVolumes(StreamGains& gains, NotchModel& notch, Defaults& defaults, QObject* parent = nullptr);
    ~AppVolumes() override;

    StreamGains& gains() const { return m_gains; }

    // Rebuilds `playing` in the background; nothing once held.
    void refresh();
    // Keeps what is published from then on: refreshes leave it alone (scenes, which have no sound
    // server to rebuild it from).
    void hold() { m_held = true; }
    const QList<Entry>& playing() const { return m_playing; }
    const QHash<QString, double>& levels() const { return m_levels; }
    // The stored level, 1 when none.
    double level(const QString& id) const;
    // Stores and applies a level (sliders, 0...1).
    void set(double level, const Entry& entry);
    // Every stream of every running tap.
    QList<quint32> tappedObjects() const;
    // A running tap of ours covers the stream (the boost leaves such streams alone).
    bool claims(const PulseStream& stream) const;
    // Stops every tap; their streams get their own volumes back.
    void stopAll();
    // Applies every stored level below full volume (at launch, once the server is connected), so
    // the mixer never shows a level the application does not play at. Failures stay quiet.
    void applyStored();

    // The applications playing sound in a snapshot: the processes that play and are not
    // `ownPid`, grouped under their owning application, sorted by name.
    static QList<Entry> listing(const PulseSnapshot& snapshot, const QList<RunningApp>& apps, qint64 ownPid);

    // The main-thread step of `refresh`: publishes a list as `playing` (scenes and tests too).
    void publish(QList<Entry> entries);
    // The regular running applications in the workspace's order; installed by the launch
    // sequence, none until then. Called off the main thread.
    std::function<QList<RunningApp>()> runningApps;

signals:
    void playingChanged();
    void levelsChanged();
    // A tap was added or removed (the boost rebuilds its own).
    void tapsChanged();

private:
    void loadLevels();
    // Builds and keeps a tap for the entry at the level; false when none could be built.
    bool build(const Entry& entry, double level);

    std::unique_ptr<StreamGains> m_ownGains;
    StreamGains& m_gains;
    PulseAudio& m_pulse;
    NotchModel& m_notch;
    Defaults& m_defaults;
    QList<Entry> m_playing;
    QHash<QString, double> m_levels;
    QHash<QString, std::shared_ptr<AppTap>> m_taps;
    QHash<QString, QList<quint32>> m_tapObjects;
    quint64 m_refreshGeneration = 0;
    bool m_held = false;
};
