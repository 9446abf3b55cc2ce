#pragma once

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <functional>

// What this system lets the program do, as far as it can be found out. Linux has no privacy gate
// that grants or asks: each fact is a probe of the facility itself, and an unknown fact is absent,
// never a grant.
struct PermissionFacts {
    bool inputControl = false; // X11 with XInput and XTest: watch and post input
    bool screenGrab = false;   // a grab of the screen returns pixels
    bool camera = false;       // a readable /dev/video* device
    bool microphone = false;   // a PulseAudio source that is not a sink's monitor
    bool bluetooth = false;    // BlueZ reachable on the system bus
    bool calendars = false;    // the support folder's "Calendars" is readable
    bool location = false;     // GeoClue2 reachable on the system bus
    bool speechModel = false;  // the speech recognition model is installed
    QStringList mediaPlayers;  // MPRIS players on the session bus, by lower-case name
    bool operator==(const PermissionFacts&) const = default;
};

// The facts, cached and refreshed in the background: reads come from the cache and never block;
// probes that touch a bus, a sound server or the file system run on a worker thread.
class PermissionProbe : public QObject {
    Q_OBJECT
public:
    static PermissionProbe& shared();
    explicit PermissionProbe(QObject* parent = nullptr);

    // How long probed facts are used before a read starts a new probe.
    static constexpr double kFreshSeconds = 5;

    // The cached facts, with `inputControl` read live. A read of facts that were never probed or
    // are older than kFreshSeconds starts a refresh; `changed` tells when new facts arrive.
    PermissionFacts facts();
    bool hasProbed() const { return m_probedAt.isValid(); }
    // Starts a probe unless one runs; a request during a probe runs one more after it.
    void refresh();

    // What keeps input control away: not an X11 display, or an X server without one of the two
    // extensions it needs.
    enum class InputGap { None, NotX11, NoXTest, NoXInput2 };
    // The first missing piece on Qt's connection. Cheap: the server's answer is cached.
    static InputGap inputControlGap();
    // X11 with XInput and XTest: no gap.
    static bool inputControlAvailable() { return inputControlGap() == InputGap::None; }
    // Decides what inputControlGap answers in place of the probe (tests).
    class GapCheck {
    public:
        virtual ~GapCheck() = default;
        virtual InputGap gap() const = 0;
    };
    // Installs a check (not owned); nullptr puts the probe back.
    static void installGapCheck(const GapCheck* check);

    // Replaces the probes (tests). `onMain` runs on the main thread, `inBackground` on a worker.
    using Probe = std::function<void(PermissionFacts&)>;
    void setProbes(Probe onMain, Probe inBackground);

    // The probes' pieces.
    static bool cameraReadable(const QString& deviceFolder = "/dev");
    // `pactl list short sources` output.
    static bool hasInputSource(const QString& shortSourceList);
    // Session bus names to MPRIS player names: "org.mpris.MediaPlayer2.spotify.instance42" -> "spotify".
    static QStringList mediaPlayers(const QStringList& busNames);
    static bool folderReadable(const QString& path);
    static QString calendarsFolder();
    static QString speechModelFolder();

signals:
    void changed();

private:
    static void probeOnMain(PermissionFacts& facts);
    static void probeInBackground(PermissionFacts& facts);
    void landed();

    Probe m_onMain;
    Probe m_inBackground;
    PermissionFacts m_facts;
    QDateTime m_probedAt;
    bool m_again = false;
    QFutureWatcher<PermissionFacts> m_watcher;
};
