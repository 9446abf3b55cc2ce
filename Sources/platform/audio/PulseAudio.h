#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
struct pa_io_event;
class PulseSocketWatch;

// A sink (output) or a source (input, or the monitor of a sink) of the sound server.
struct PulseDevice {
    quint32 id = 0;      // ours: sinks odd, sources even, never 0
    quint32 index = 0;   // the server's index, unique per kind only
    QString name;        // the server's name, which addresses the device
    QString description; // the name people read
    double volume = 0;   // average channel volume over PA_VOLUME_NORM
    bool muted = false;
    quint32 rate = 0;       // sample rate
    QString monitor;        // sinks: the name of their monitor source
    bool isMonitor = false; // sources: the monitor of a sink
    // What kind of connection the device is, as a four-character code (PulseAudio::fourCC): "bltn"
    // built in, "usb ", "blue" Bluetooth, "hdmi", "dprt" DisplayPort, "airp" AirPlay (RAOP), "virt"
    // a virtual device;
    // 0 when the server does not say.
    quint32 transport = 0;
    quint32 module = kNoModule; // sinks: the server module that made it
    QString master;             // sinks: a filter's output ("device.master_device"); empty otherwise
    bool flatVolume = false;    // sinks: the loudest stream sets the device's own volume
    static constexpr quint32 kNoModule = 0xffffffffU;
    bool operator==(const PulseDevice&) const = default;
};

// A playback stream (sink input) or a recording stream (source output), and who opened it.
struct PulseStream {
    quint32 index = 0;
    quint32 device = 0;  // index of its sink or source
    bool corked = false; // paused: no audio flows
    qint64 pid = 0;      // "application.process.id", 0 when absent
    QString binary;      // "application.process.binary"
    QString appID;       // "application.id"
    QString appName;     // "application.name"
    QString flatpakID;   // the sandbox's application id, when the server knows it
    QString iconName;    // "application.icon_name"
    // Playback streams: the volume of each channel in server units (PulseAudio::kNormVolume is
    // full volume), and their average over full volume. Empty and 0 for recording streams.
    QList<quint32> channels;
    double volume = 0;
    // Playback streams: the names under which the server's stream memory (its stream-restore
    // module) may keep this stream's volume for the next stream of its kind.
    QStringList rememberedAs;
    quint32 module = PulseDevice::kNoModule; // playback streams a server module plays (a filter's own)
    bool operator==(const PulseStream&) const = default;
};

// Everything the program reads from the server, as of one moment.
struct PulseSnapshot {
    bool connected = false;
    QList<PulseDevice> sinks;
    QList<PulseDevice> sources;
    QList<PulseStream> playback;  // sink inputs
    QList<PulseStream> recording; // source outputs
    QString defaultSink;
    QString defaultSource;
    // The server's cookie: another value means another server (or the same one restarted), whose
    // stream indices mean other streams.
    quint32 cookie = 0;

    const PulseDevice* sink(const QString& name) const;
    const PulseDevice* source(const QString& name) const;
    const PulseDevice* sourceByIndex(quint32 index) const;
};

// What a write left behind: whether the server accepted it and the device's state read back
// afterwards (also after a refused write, as long as the device could still be read).
struct PulseWrite {
    bool accepted = false;
    bool readBack = false;
    double volume = 0;
    bool muted = false;
    QString defaultName; // default writes: the default read back
    quint32 module = 0;  // module loads: the new module's index
    QString error;
};

// The sound server (PulseAudio, or PipeWire speaking its protocol): one threaded main loop and
// one context. The server thread keeps a snapshot of devices and streams current through the
// server's change events; the main thread reads it and hears `changed`. Writes never block: their
// outcome comes back on the main thread. Modules are loaded only when asked (they outlive the
// program, so whoever loads one also unloads it).
class PulseAudio : public QObject {
    Q_OBJECT
public:
    enum class Kind { Sink, Source };

    static PulseAudio& shared();
    explicit PulseAudio(QObject* parent = nullptr);
    ~PulseAudio() override;

    // Connects in the background, to $PULSE_SERVER or the user's server; never starts one. Without
    // a server the snapshot stays empty; a server that appears or comes back later is joined: at
    // once when its socket appears in the runtime folder, else on the next look (every few seconds
    // for a server PULSE_SERVER names; once a minute while the runtime folder is watched).
    void start();
    bool started() const { return m_loop != nullptr; }
    // How many attempts to reach a server have failed so far. Any thread.
    int failedConnects() const { return m_failedConnects.load(); }

    // Any thread.
    PulseSnapshot snapshot() const;

    static quint32 sinkID(quint32 index) { return index * 2 + 1; }
    static quint32 sourceID(quint32 index) { return index * 2 + 2; }

    // Main thread; `done` runs on the main thread, also when the server is away.
    using Done = std::function<void(const PulseWrite&)>;
    // Sets the average channel volume, keeping the balance between channels.
    void setVolume(Kind kind, const QString& name, double volume, Done done = {});
    void setMute(Kind kind, const QString& name, bool muted, Done done = {});
    void setDefault(Kind kind, const QString& name, Done done = {});

    // Full volume in server units, and the conversion of a linear gain (1 = unchanged) to the
    // factor a channel volume is multiplied by.
    static constexpr quint32 kNormVolume = 0x10000U;
    static quint32 volumeFromLinear(double gain);
    // Each channel multiplied by a linear gain, clamped to the server's maximum.
    static QList<quint32> scaled(const QList<quint32>& channels, double gain);
    // Sets the channel volumes of a playback stream (sink input). `done` reports acceptance; the
    // read-back fields stay empty (the next snapshot shows the stream).
    void setStreamVolume(quint32 index, const QList<quint32>& channels, Done done = {});
    // Moves a playback stream to the sink of that name. `done` reports acceptance.
    void moveStream(quint32 index, const QString& sink, Done done = {});
    // Loads a server module; `done` reports acceptance and the module's index. The arguments go to
    // the server as they are: the caller quotes or refuses names from outside.
    void loadModule(const QString& name, const QString& arguments, Done done = {});
    void unloadModule(quint32 index, Done done = {});

    // A sink's `transport` from its name, its active port and its "device.bus", "device.api",
    // "device.class" and "device.profile.name" properties (absent ones empty).
    // 0x61697270 → "airp"; 0 → empty.
    static QString fourCCText(quint32 code);
    static quint32 sinkTransport(const QString& name, const QString& activePort,
                                 const QHash<QString, QString>& properties);

    // The server's stream memory keeps the last volume of a stream for the next one of the same
    // application (or role). Entries named in `names` whose volume is still `from` (within two
    // units a channel) get `to` back, so a volume we set does not outlive the stream it was set
    // on. Nothing happens without that memory.
    // `done` (main thread) tells whether anything was written back.
    void resetRememberedVolume(const QStringList& names, const QList<quint32>& from, const QList<quint32>& to,
                               std::function<void(bool reset)> done = {});

    // "airp" → 0x61697270.
    static constexpr quint32 fourCC(const char (&code)[5]) {
        return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16 | quint32(quint8(code[2])) << 8 |
               quint32(quint8(code[3]));
    }

    // A recording stream. `samples` runs on the server thread with interleaved 32-bit floats; it
    // must not block or allocate. Ends when destroyed, and must be destroyed before its server.
    using Samples = std::function<void(const float* interleaved, size_t frames, int channels)>;
    class Recording {
    public:
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
        quint32 rate() const { return m_rate; }
        // The server ended the stream (its source went away).
        bool failed() const { return m_failed.load(std::memory_order_relaxed); }

    private:
        friend class PulseAudio;
        friend struct PulseCallbacks;
        Recording() = default;
        PulseAudio* m_server = nullptr;
        pa_stream* m_stream = nullptr;
        Samples m_samples;
        std::atomic<bool> m_failed{false};
        quint32 m_rate = 0;
        int m_channels = 0;
    };
    // Records `source` at `rate` (0: the source's own rate), mixed to `channels`, in fragments of
    // `fragmentFrames` frames (0: about 20 ms). The stream stays on that source and never keeps it
    // from suspending. None while not connected or when the server refuses the stream.
    std::unique_ptr<Recording> record(const QString& source, const QString& streamName, int channels, quint32 rate,
                                      Samples samples, quint32 fragmentFrames = 0);
    // The rate a recording of `source` at rate 0 gets: its own, or 48000 when unknown.
    quint32 recordingRate(const QString& source) const;

    // A playback stream on the default output. `render` runs on the server thread and fills
    // `frames` interleaved 32-bit float frames; it must not block or allocate. Ends when
    // destroyed, and must be destroyed before its server.
    using Render = std::function<void(float* interleaved, size_t frames, int channels)>;
    class Playback {
    public:
        ~Playback();
        Playback(const Playback&) = delete;
        Playback& operator=(const Playback&) = delete;
        quint32 rate() const { return m_rate; }
        // The server ended the stream.
        bool failed() const { return m_failed.load(std::memory_order_relaxed); }
        // The server's index of the stream (its sink input), 0 until it is known. 0 is also a
        // real index (a fresh server's first stream): ready() tells them apart.
        quint32 index() const { return m_index.load(std::memory_order_acquire); }
        bool ready() const { return m_ready.load(std::memory_order_acquire); }

    private:
        friend class PulseAudio;
        friend struct PulseCallbacks;
        Playback() = default;
        PulseAudio* m_server = nullptr;
        pa_stream* m_stream = nullptr;
        Render m_render;
        std::atomic<bool> m_failed{false};
        std::atomic<quint32> m_index{0};
        std::atomic<bool> m_ready{false};
        quint32 m_rate = 0;
        int m_channels = 0;
    };
    // Plays on the default sink at `rate` (0: the sink's own), in `channels`, with about 80 ms
    // buffered. None while not connected or when the server refuses the stream.
    std::unique_ptr<Playback> play(const QString& streamName, int channels, Render render, quint32 rate = 0);
    // The rate a playback at rate 0 gets: the default sink's own, or 48000 when unknown.
    quint32 playbackRate() const;

signals:
    // A new snapshot (main thread).
    void changed();

private:
    friend struct PulseCallbacks;
    struct Write;
    struct Refresh;
    // Server thread, main loop locked.
    void connectContext();
    void dropContext();
    void scheduleReconnect();
    void refresh();
    void refreshed(Refresh* r);
    void run(Write* w);
    void finish(Write* w);
    void publish(PulseSnapshot s);
    void submit(Write* w);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_time_event* m_reconnect = nullptr;
    std::unique_ptr<PulseSocketWatch> m_socketWatch;
    pa_io_event* m_socketEvent = nullptr;
    int m_quickTries = 0; // reconnects at the usual pace before the watch alone is waited on
    std::atomic<int> m_failedConnects{0};
    Refresh* m_refresh = nullptr; // the refresh in flight
    bool m_dirty = false;         // another refresh is due after it
    bool m_stopping = false;
    QSet<Write*> m_writes; // writes waiting for the server
    QSet<Recording*> m_recordings;
    QSet<Playback*> m_playbacks;
    mutable QMutex m_mutex;
    PulseSnapshot m_snapshot; // guarded by m_mutex
};
