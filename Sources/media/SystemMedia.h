#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DelayedWork;

// Owner of the media helper: runs ZorbelMedia's stream export inside /usr/bin/perl, turns its JSON
// lines into the last now-playing state, restarts it when it ends (giving up after three short
// runs in a row), and sends transport commands through a short-lived second helper.
class SystemMedia : public QObject {
    Q_OBJECT

public:
    struct State {
        QString app; // owning application's or the player's own name, else "Browser"
        std::optional<QString> bundleID;
        QString title; // never empty in a stored state
        QString artist;
        QString album;
        double duration = 0;
        double elapsed = 0; // position at `timestamp`
        double rate = 0;
        std::optional<QDateTime> timestamp;
        bool playing = false;
        QImage artwork; // null when absent

        // The position now: elapsed moved on by the time since `timestamp` while playing.
        double position(const QDateTime& at) const;
        double position() const;
    };

    // A regular application as the running-applications facility reports it.
    struct RunningApp {
        QString name;
        std::optional<QString> bundleID;
    };
    // How SystemMedia asks about running applications; installed once by the launch sequence.
    // Without it no process has an owning application and lines report "Browser". Called off the
    // main thread, on the helper's reading thread.
    class AppLookup {
    public:
        virtual ~AppLookup() = default;
        virtual std::optional<RunningApp> regularWithPid(qint32 pid) const = 0;
        virtual std::optional<RunningApp> firstWithBundleID(const QString& bundleID) const = 0;
    };

    struct Config {
        QString interpreter = QStringLiteral("/usr/bin/perl");
        std::optional<QString> library; // instead of helper()
        double restartDelay = 5.0;      // seconds from a helper's end to the next start
        double shortRun = 10.0;         // shorter runs are failures; a longer one clears them
    };

    // The loader the interpreter runs: load the library, find the export, call it.
    static constexpr const char* loaderScript =
        "use DynaLoader; my $l = DynaLoader::dl_load_file($ARGV[0], 0) or die DynaLoader::dl_error(); "
        "my $s = DynaLoader::dl_find_symbol($l, $ARGV[1]) or die DynaLoader::dl_error(); "
        "DynaLoader::dl_install_xsub('main::f', $s); f();";
    static constexpr qsizetype maxLineBytes = qsizetype(12) << 20;

    explicit SystemMedia(QObject* parent = nullptr);
    explicit SystemMedia(Config config, QObject* parent = nullptr);
    ~SystemMedia() override;
    static SystemMedia& shared();

    // Starts the stream helper unless one runs, it gave up, or the library is missing.
    void start();
    // At quit: ends the running helper; nothing starts again.
    void terminate();

    const std::optional<State>& state() const { return m_state; }
    // Process id of the running stream helper.
    std::optional<qint64> process() const;
    // Short runs since the last healthy one (3 after a launch that failed).
    int failures() const { return m_failures; }

    // Fire and forget: "playpause", "next track", "previous track", "set player position to <s>".
    // False when nothing was started (unknown command, bad number, no library).
    static bool send(const QString& command);
    static bool send(const QString& command, const Config& config);

    // The library beside the program or in the installed program's private library folder, when
    // trustworthy.
    static std::optional<QString> helper();
    // The interpreter's arguments that run the library's stream export.
    static QStringList streamArguments(const QString& library);
    // A regular file that only its owner (us or root) can change.
    static bool trustedLibrary(const QString& path);

    // The nearest regular application among the process and its ancestors.
    static std::optional<RunningApp> owning(qint32 pid);
    // Installs the lookup (not owned); nullptr: none.
    static void installAppLookup(const AppLookup* lookup);

    // --- pieces of the pipeline, public for tests ---

    // Splits the helper's output into lines; a line over the cap is dropped up to its newline.
    class LineSplitter {
    public:
        explicit LineSplitter(qsizetype cap = maxLineBytes) : m_cap(cap) {}
        void feed(const char* data, qsizetype size, const std::function<void(const QByteArray&)>& line);

    private:
        QByteArray m_buffer;
        qsizetype m_cap;
        bool m_skipping = false;
    };

    // One parsed line with the slow parts done off the main thread.
    struct Line {
        QJsonObject object;
        QImage artwork;         // decoded "artwork", null when absent or not a PNG/JPEG
        QList<qint32> ancestry; // "pid" and its ancestors, nearest first, at most 16
        // The nearest regular application among them, else the player's desktop entry or identity.
        std::optional<RunningApp> owner;
    };
    static std::optional<Line> decodeLine(const QByteArray& bytes);
    // The player as it names itself: its desktop entry's name when one is installed, else its
    // identity; none when it says neither.
    static std::optional<RunningApp> playerNamed(const QString& desktopEntry, const QString& identity);
    // Strict base64 of PNG or JPEG bytes; anything else gives a null image.
    static QImage decodeArtwork(const QJsonValue& value);
    // The process and its parents (from /proc), stopping before pid 1; at most 16 entries.
    static QList<qint32> ancestry(qint32 pid);
    // The variable a send command sets, or none for a command that is not accepted.
    static std::optional<std::pair<QString, QString>> sendVariable(const QString& command);
    // The application's environment without PERL* variables, which perl would act on.
    static QProcessEnvironment helperEnvironment();

signals:
    // A line stored a new state (a line without a title clears it silently).
    void stateReported();
    void processChanged();

private:
    struct Run;
    void apply(const Line& line, quint64 run);
    void ended(quint64 run);
    void launchFailed(quint64 run);
    void finishRun();

    Config m_config;
    std::optional<State> m_state;
    std::unique_ptr<Run> m_run;
    std::shared_ptr<DelayedWork> m_restart;
    quint64 m_runCounter = 0;
    int m_failures = 0;
    bool m_terminated = false;
};
