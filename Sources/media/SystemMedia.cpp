/*
 * Keeps the latest now-playing state by running an interpreter as a child process that loads a
 * media library and prints one JSON object per line. Output is split and decoded on the helper's
 * reading thread, then queued to this object's thread, where it replaces the stored state. Each
 * run carries an id, and whatever arrives for a run that is no longer current is ignored. A run
 * that ends clears the state and is started again after a delay, until too many short runs in a
 * row or terminate() stop that. Transport commands don't touch the running child: each starts a
 * detached helper that reads its command from an environment variable.
 */
#include "media/SystemMedia.h"

#include "platform/apps/AppIdentity.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/apps/RunningApps.h"
#include "platform/base/Clock.h"
#include "platform/files/ShippedFiles.h"
#include "platform/process/HelperProcess.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonValue>

#include <QMutex>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxAncestry = 16;
constexpr int kMaxArtworkSide = 8192;
const char* const kStreamExport = "zorbel_media_stream";
const char* const kSendExport = "zorbel_media_send";
const QString kChrome = QStringLiteral("com.google.Chrome");
const QString kYouTubeMusic = QStringLiteral("com.google.Chrome.app.cinhimbnkkaeohfgghhklpknlkffjgod");

// Read on the helper's reading thread.
std::atomic<const SystemMedia::AppLookup*> g_appLookup{nullptr};

// JSON numbers arrive as doubles, so fractions and values outside 32 bits are refused before the
// cast, which would be undefined for them: 4242 passes, 12.5 does not.
std::optional<qint32> pidOf(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < double(INT32_MIN) || d > double(INT32_MAX)) return std::nullopt;
    return qint32(d);
}

// A missing key and a value of another type both give an empty string, so callers only test
// isEmpty().
QString textOf(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Missing or non-numeric gives 0, which State::position reads as unknown: a duration of 0 sets no
// upper bound and a rate of 0 counts as 1.
double numberOf(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : 0.0;
}

// The regular application among the ancestors, by the installed lookup.
std::optional<SystemMedia::RunningApp> firstRegular(const QList<qint32>& chain) {
    // Loaded once, so the whole walk asks the same lookup even if another is installed meanwhile.
    const SystemMedia::AppLookup* lookup = g_appLookup.load();
    if (!lookup) return std::nullopt;
    for (const qint32 pid : chain)
        if (auto app = lookup->regularWithPid(pid)) return app;
    return std::nullopt;
}

// With -e the script is the program, and the two strings after it become $ARGV[0] and $ARGV[1],
// the library and the export that loaderScript looks up.
QStringList helperArguments(const QString& library, const char* exportName) {
    return {QStringLiteral("-e"), QString::fromLatin1(SystemMedia::loaderScript), library,
            QString::fromLatin1(exportName)};
}

} // namespace

// One run of the stream helper: the child and the thread that reads its output.
struct SystemMedia::Run {
    quint64 id = 0;
    HelperProcess helper;
    QDateTime launched;
};

// --- State ---

double SystemMedia::State::position(const QDateTime& at) const {
    // With elapsed 30, rate 1.5 and a timestamp 10 seconds before `at`, the result is 45, or 40
    // when the duration is 40. Paused, or without a timestamp, the reported position stands as it
    // is.
    if (!playing || !timestamp) return elapsed;
    const double r = rate > 0 ? rate : 1.0;
    double p = elapsed + double(timestamp->msecsTo(at)) / 1000.0 * r;
    if (duration > 0) p = std::min(p, duration);
    return p;
}

double SystemMedia::State::position() const { return position(::now()); }

// --- lifecycle ---

SystemMedia::SystemMedia(QObject* parent) : SystemMedia(Config{}, parent) {}

SystemMedia::SystemMedia(Config config, QObject* parent) : QObject(parent), m_config(std::move(config)) {}

SystemMedia::~SystemMedia() { terminate(); }

SystemMedia& SystemMedia::shared() {
    static SystemMedia instance;
    return instance;
}

std::optional<qint64> SystemMedia::process() const {
    if (!m_run) return std::nullopt;
    return m_run->helper.processId();
}

void SystemMedia::start() {
    // Once m_failures reaches 3 it stays there, because only a long enough run resets it and no
    // run starts any more.
    if (m_run || m_failures > 2 || m_terminated) return;
    const std::optional<QString> library = m_config.library ? m_config.library : helper();
    if (!library) return;

    auto run = std::make_unique<Run>();
    run->id = ++m_runCounter;
    const quint64 id = run->id;
    run->launched = ::now();
    // Stored before the helper starts, because launchFailed can run inside helper.start() and has
    // to find this run by its id.
    m_run = std::move(run);
    const HelperProcess::Launch launch{m_config.interpreter, streamArguments(*library), helperEnvironment()};
    // Holds the unfinished line between two chunks. It is shared so that copies of the reading
    // callback feed the same buffer.
    auto splitter = std::make_shared<LineSplitter>();
    // Runs on the reading thread. Only the decoded line crosses over, as a queued call, so m_state
    // is touched on this object's thread alone.
    const auto deliver = [this, id](const QByteArray& bytes) {
        auto line = decodeLine(bytes);
        if (!line) return;
        QMetaObject::invokeMethod(
            this, [this, id, l = std::move(*line)] { apply(l, id); }, Qt::QueuedConnection);
    };
    const bool started = m_run->helper.start(
        launch, this, [splitter, deliver](const char* data, qsizetype size) { splitter->feed(data, size, deliver); },
        [this, id] { ended(id); }, [this, id] { launchFailed(id); });
    if (!started) { // no pipe: nothing ran
        // This neither counts as a failure nor schedules a restart; a later start() may try again.
        m_run.reset();
        return;
    }
    // launchFailed has then already emitted processChanged, so it isn't emitted twice.
    if (!m_run || m_run->id != id) return; // the launch failed inside start()
    emit processChanged();
}

void SystemMedia::launchFailed(quint64 id) {
    if (!m_run || m_run->id != id) return;
    // A helper that cannot even be launched will not launch next time either.
    m_failures = 3;
    // The count is set first, so a processChanged listener that calls start() is turned away.
    finishRun();
}

void SystemMedia::ended(quint64 id) {
    if (!m_run || m_run->id != id) return;
    const double lasted = double(m_run->launched.msecsTo(::now())) / 1000.0;
    // Only quick endings in a row mean a broken helper; one healthy run clears the count.
    if (lasted < m_config.shortRun)
        ++m_failures;
    else
        m_failures = 0;
    finishRun();
    // Scheduled even after the third quick ending; start() then refuses. m_terminated is read
    // after finishRun because a listener of processChanged could have called terminate().
    if (!m_terminated) m_restart = Clock::current().after(m_config.restartDelay, this, [this] { start(); });
}

// Run and state are both gone before the signal, so listeners see no process and no leftover
// track.
void SystemMedia::finishRun() {
    m_run.reset();
    m_state.reset();
    emit processChanged();
}

void SystemMedia::terminate() {
    // Set before the helper is stopped, so that an ended() arriving from the stop schedules no
    // restart.
    m_terminated = true;
    if (m_restart) m_restart->cancel();
    if (!m_run || !m_run->helper.launched()) {
        m_run.reset();
        return;
    }
    const quint64 id = m_run->id;
    m_run->helper.stop();
    // If ended() already ran during stop(), the run is gone and must not be finished a second
    // time.
    if (m_run && m_run->id == id) finishRun();
}

// --- reading ---

void SystemMedia::LineSplitter::feed(const char* data, qsizetype size,
                                     const std::function<void(const QByteArray&)>& line) {
    // With an empty buffer, the chunk "ab\ncd" delivers "ab" and keeps "cd" until a later chunk
    // brings its newline.
    while (size > 0) {
        const char* nl = static_cast<const char*>(std::memchr(data, '\n', size_t(size)));
        const qsizetype part = nl ? nl - data : size;
        if (!m_skipping) {
            // Tested before appending, so the buffer never grows past m_cap; a line of exactly
            // m_cap bytes still passes.
            if (m_buffer.size() + part > m_cap) {
                // Too long to be a line of ours: drop it and pick up again after its newline.
                m_buffer.clear();
                m_skipping = true;
            } else {
                m_buffer.append(data, part);
            }
        }
        if (!nl) return;
        // The callback gets the buffer itself, which is cleared right afterwards, so it must not
        // hold on to the reference.
        if (!m_skipping) line(m_buffer);
        m_buffer.clear();
        m_skipping = false;
        data = nl + 1;
        size -= part + 1;
    }
}

std::optional<SystemMedia::Line> SystemMedia::decodeLine(const QByteArray& bytes) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    Line line;
    line.object = doc.object();
    line.artwork = decodeArtwork(line.object.value(QLatin1String("artwork")));
    if (const auto pid = pidOf(line.object.value(QLatin1String("pid")))) line.ancestry = ancestry(*pid);
    // Asking the window server and reading desktop entries may block: done here, off the main thread.
    if ((line.owner = firstRegular(line.ancestry))) {
        const AppLookup* lookup = g_appLookup.load();
        // A Chrome line that carries an album is credited to the web app if the lookup finds it;
        // otherwise Chrome stays the owner. The pointer is tested again because it was loaded a
        // second time.
        if (line.owner->bundleID == kChrome && !textOf(line.object, "album").isEmpty() && lookup)
            if (auto web = lookup->firstWithBundleID(kYouTubeMusic)) line.owner = web;
    } else {
        // A player without a window of its own (mpv playing audio) still says who it is.
        line.owner = playerNamed(textOf(line.object, "desktopEntry"), textOf(line.object, "identity"));
    }
    return line;
}

std::optional<SystemMedia::RunningApp> SystemMedia::playerNamed(const QString& desktopEntry, const QString& identity) {
    if (DesktopEntries::validId(desktopEntry)) {
        // Lines come often and name the same player: the entry is read once per id in a row.
        static QMutex mutex;
        static QString lastId;
        static std::optional<DesktopEntries::Entry> lastEntry;
        QMutexLocker locker(&mutex);
        // A failed search is remembered too: lastId is set either way, so a missing entry isn't
        // searched for on each line.
        if (lastId != desktopEntry) {
            lastEntry = DesktopEntries::find(desktopEntry);
            lastId = desktopEntry;
        }
        if (lastEntry && !lastEntry->name.isEmpty()) {
            const QString id = lastEntry->id;
            return RunningApp{lastEntry->name, AppIdentity::bundleID(id).value_or(id)};
        }
    }
    // Reached when no entry was found or the entry has no name. The desktop id, if valid, still
    // serves as the bundle id.
    const QString name = identity.trimmed();
    if (name.isEmpty()) return std::nullopt;
    std::optional<QString> bundleID;
    if (DesktopEntries::validId(desktopEntry)) bundleID = AppIdentity::bundleID(desktopEntry).value_or(desktopEntry);
    return RunningApp{name.left(64), bundleID};
}

QImage SystemMedia::decodeArtwork(const QJsonValue& value) {
    if (!value.isString()) return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QByteArray& bytes = *decoded;
    const char* format = nullptr;
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")))
        format = "PNG";
    else if (bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF")))
        format = "JPEG";
    // The leading bytes alone choose the decoder, and with detection switched off below, the
    // reader can't pick another format.
    if (!format) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    // Checked before read() decodes the pixels, so a small file can't demand a huge image. A side
    // of 8192 passes, 8193 doesn't; an unknown size is left for read() to judge.
    if (size.isValid() && (size.width() > kMaxArtworkSide || size.height() > kMaxArtworkSide)) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

QList<qint32> SystemMedia::ancestry(qint32 pid) {
    QList<qint32> chain;
    for (const qint64 p : RunningApps::ancestry(pid)) chain.append(qint32(p));
    return chain;
}

// --- applying ---

void SystemMedia::apply(const Line& line, quint64 run) {
    if (!m_run || m_run->id != run) return; // a line of a run that has ended
    const QJsonObject& o = line.object;
    State s;
    s.title = textOf(o, "title");
    if (s.title.isEmpty()) {
        m_state.reset();
        return;
    }
    s.app = QStringLiteral("Browser");
    if (const auto& app = line.owner) {
        // An owner without a name keeps "Browser" but still gives its bundle id.
        if (!app->name.isEmpty()) s.app = app->name;
        s.bundleID = app->bundleID;
    }
    s.artist = textOf(o, "artist");
    s.album = textOf(o, "album");
    s.duration = numberOf(o, "duration");
    s.elapsed = numberOf(o, "elapsed");
    s.rate = numberOf(o, "rate");
    const QJsonValue ts = o.value(QLatin1String("timestamp"));
    // The timestamp is in seconds: 1700000000.25 becomes 1700000000250 ms. The bound keeps the
    // product at 1e16 or less, well inside qint64.
    if (ts.isDouble() && std::abs(ts.toDouble()) < 1e13)
        s.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ts.toDouble() * 1000.0)), Qt::UTC);
    const QJsonValue playing = o.value(QLatin1String("playing"));
    s.playing = playing.isBool() ? playing.toBool() : (playing.isDouble() && playing.toDouble() != 0);
    // A line without a picture keeps the previous one while the title is unchanged, so this must
    // come before m_state is replaced.
    if (!line.artwork.isNull())
        s.artwork = line.artwork;
    else if (m_state && m_state->title == s.title)
        s.artwork = m_state->artwork;
    m_state = std::move(s);
    emit stateReported();
}

// --- owning application ---

std::optional<SystemMedia::RunningApp> SystemMedia::owning(qint32 pid) { return firstRegular(ancestry(pid)); }

// The reading thread may still be using the pointer it loaded earlier, so a replaced lookup has to
// outlive that use.
void SystemMedia::installAppLookup(const AppLookup* lookup) { g_appLookup = lookup; }

// --- the library and the send helper ---

bool SystemMedia::trustedLibrary(const QString& path) { return HelperProcess::ownedFile(path); }

QStringList SystemMedia::streamArguments(const QString& library) { return helperArguments(library, kStreamExport); }

std::optional<QString> SystemMedia::helper() {
    for (const QString& candidate : ShippedFiles::candidates(QStringLiteral("ZorbelMedia.so")))
        if (trustedLibrary(candidate)) return candidate;
    return std::nullopt;
}

QProcessEnvironment SystemMedia::helperEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // keys() returns a separate list, so removing entries doesn't disturb the loop.
    for (const QString& key : env.keys())
        if (key.startsWith(QLatin1String("PERL"))) env.remove(key);
    return env;
}

std::optional<std::pair<QString, QString>> SystemMedia::sendVariable(const QString& command) {
    const QString commandKey = QStringLiteral("ZORBEL_MEDIA_COMMAND");
    if (command == QLatin1String("playpause")) return std::pair{commandKey, QStringLiteral("2")};
    if (command == QLatin1String("next track")) return std::pair{commandKey, QStringLiteral("4")};
    if (command == QLatin1String("previous track")) return std::pair{commandKey, QStringLiteral("5")};
    const QLatin1String seekPrefix("set player position to ");
    if (!command.startsWith(seekPrefix)) return std::nullopt;
    const QByteArray rest = command.mid(seekPrefix.size()).toUtf8();
    double seconds = 0;
    const auto r = std::from_chars(rest.constData(), rest.constData() + rest.size(), seconds);
    // The number must fill the whole rest: "12.5" passes, "12.5s" doesn't. from_chars also accepts
    // "inf" and "nan", hence the finite test.
    if (rest.isEmpty() || r.ec != std::errc() || r.ptr != rest.constData() + rest.size() || !std::isfinite(seconds))
        return std::nullopt;
    char buf[32];
    const auto w = std::to_chars(buf, buf + sizeof buf, seconds);
    QString text = QString::fromLatin1(buf, int(w.ptr - buf));
    // to_chars writes 90 as "90", which becomes "90.0"; text with a point or an exponent is left
    // alone.
    if (!text.contains('.') && !text.contains('e')) text += QStringLiteral(".0");
    return std::pair{QStringLiteral("ZORBEL_MEDIA_SEEK"), text};
}

bool SystemMedia::send(const QString& command) { return send(command, Config{}); }

bool SystemMedia::send(const QString& command, const Config& config) {
    const std::optional<QString> library = config.library ? config.library : helper();
    if (!library) return false;
    const auto variable = sendVariable(command);
    if (!variable) return false;
    QProcessEnvironment env = helperEnvironment();
    env.insert(variable->first, variable->second);
    // Nothing waits for the detached helper, so true doesn't tell whether the player obeyed.
    return HelperProcess::startDetached({config.interpreter, helperArguments(*library, kSendExport), env});
}
