/*
 * Controls Spotify through blocking MPRIS calls made on one worker thread, so waiting for a reply
 * does not hold up the thread that asked. Callers reach that thread with post() or run(); state(),
 * command() and toggleRepeat() check onQueue() and refuse elsewhere. Each of them builds a
 * short-lived Mpris for the bus name and turns its replies into plain values, with an absent value
 * or false for failure. Meanwhile watch() follows the bus name's owner and hands changes to the
 * main thread, where setRunning() updates the flag that running() returns. stopQueue() drains the
 * queue before the thread objects are deleted.
 */
#include "platform/session/PlayerScripting.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QLatin1String kSeekPrefix("set player position to ");

// A map nested in a D-Bus variant, such as Metadata, arrives still marshalled as a QDBusArgument
// and has to be cast; a plain map converts directly. Anything else gives an empty map, so lookups
// in it simply find nothing.
QVariantMap mapOf(const QVariant& v) {
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

// Properties.Get wraps its answer in a D-Bus variant; without this step the callers' toBool() and
// toString() would be applied to the wrapper instead of the value.
QVariant unwrapped(const QVariant& v) {
    if (v.canConvert<QDBusVariant>()) return v.value<QDBusVariant>().variant();
    return v;
}

// Accepts both a single string and a list, since xesam:artist is a list: "A" and "B" become "A,
// B". A missing entry or another type gives an empty string.
QString textOf(const QVariant& v) {
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<QStringList>(v.value<QDBusArgument>()).join(QStringLiteral(", "));
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    if (v.typeId() == QMetaType::QString) return v.toString();
    return {};
}

// A number of any D-Bus integer or floating type; 0 otherwise.
double numberOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Double: {
        const double d = v.toDouble();
        // A NaN or infinite double becomes 0, so that later arithmetic and the cast to qlonglong
        // get a finite number.
        return std::isfinite(d) ? d : 0;
    }
    default: return 0;
    }
}

// The whole text must be a number from 0 to 1e9: "42.5" is accepted, while "42.5s", " 5" and "-1"
// are refused. from_chars ignores the locale, so the decimal sign is a point everywhere. The upper
// bound keeps the later conversion to microseconds in range: 1e9 s is 1e15, well inside a
// qlonglong.
std::optional<double> seconds(QStringView text) {
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const auto r = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (bytes.isEmpty() || r.ec != std::errc() || r.ptr != bytes.constData() + bytes.size() || !std::isfinite(value) ||
        value < 0 || value > 1e9)
        return std::nullopt;
    return value;
}

// One MPRIS player on the session bus, called from the script queue.
class Mpris {
public:
    Mpris(QString service, int timeoutMs) : m_service(std::move(service)), m_timeout(timeoutMs) {}

    // Blocks for at most m_timeout ms. An error reply or a timeout gives nullopt, whereas a
    // successful reply without values gives an empty list; set() and method() rely on that
    // difference to tell success from failure.
    std::optional<QList<QVariant>> call(const QString& interface, const QString& method,
                                        const QVariantList& args = {}) const {
        QDBusMessage message = QDBusMessage::createMethodCall(m_service, kPath, interface, method);
        message.setArguments(args);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, m_timeout);
        if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
        return reply.arguments();
    }
    // Reads all player properties in one round trip, so status, metadata and position come from
    // the same reply and there is only one timeout to wait for.
    std::optional<QVariantMap> all() const {
        const auto reply = call(kProperties, QStringLiteral("GetAll"), {kPlayer});
        if (!reply || reply->isEmpty()) return std::nullopt;
        return mapOf(reply->first());
    }
    std::optional<QVariant> get(const QString& property) const {
        const auto reply = call(kProperties, QStringLiteral("Get"), {kPlayer, property});
        if (!reply || reply->isEmpty()) return std::nullopt;
        return unwrapped(reply->first());
    }
    bool set(const QString& property, const QVariant& value) const {
        // Set expects its third argument as a D-Bus variant; a bare bool or string would be sent
        // with its own type and not match the method's signature.
        return call(kProperties, QStringLiteral("Set"), {kPlayer, property, QVariant::fromValue(QDBusVariant(value))})
            .has_value();
    }
    bool method(const QString& name, const QVariantList& args = {}) const {
        return call(kPlayer, name, args).has_value();
    }

private:
    QString m_service;
    int m_timeout;
};

} // namespace

QString PlayerScripting::name(Player player) {
    return player == Player::Music ? QStringLiteral("Music") : QStringLiteral("Spotify");
}

QString PlayerScripting::bundleID(Player player) {
    return player == Player::Music ? QStringLiteral("com.apple.Music") : QStringLiteral("com.spotify.client");
}

// The match is exact and case-sensitive: "Spotify" is found, "spotify" is not.
std::optional<PlayerScripting::Player> PlayerScripting::named(const QString& name) {
    if (name == QLatin1String("Music")) return Player::Music;
    if (name == QLatin1String("Spotify")) return Player::Spotify;
    return std::nullopt;
}

QString PlayerScripting::busName(Player player) {
    // state(), command() and toggleRepeat() turn Music away before they build an Mpris, so the
    // empty name is not used as a call's destination.
    return player == Player::Spotify ? QStringLiteral("org.mpris.MediaPlayer2.spotify") : QString();
}

PlayerScripting& PlayerScripting::shared() {
    static PlayerScripting* instance = [] {
        auto* p = new PlayerScripting;
        // The queue posts its answers to the main thread, so it must end before the application
        // does; the shared instance itself is never destroyed.
        if (QCoreApplication::instance()) qAddPostRoutine([] { PlayerScripting::shared().stopQueue(); });
        return p;
    }();
    return *instance;
}

void PlayerScripting::stopQueue() {
    // The application's post routine and the destructor may both come here; the second call
    // returns at once. Since it waits for the thread to end, it must be called from outside the
    // queue.
    if (m_stopped) return;
    m_stopped = true;
    // The quit is queued behind every step already posted, so they all finish first.
    post([thread = m_thread] { thread->quit(); });
    m_thread->wait();
}

PlayerScripting::PlayerScripting(QObject* parent) : PlayerScripting(Config{}, parent) {}

PlayerScripting::PlayerScripting(Config config, QObject* parent) : QObject(parent), m_config(config) {
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("zorbel.applescript"));
    // Created without a parent because moveToThread() refuses an object that has one. Steps posted
    // before the event loop is up stay queued until it runs.
    m_queue = new QObject;
    m_queue->moveToThread(m_thread);
    m_thread->start();
    if (m_config.watchBus) watch();
}

PlayerScripting::~PlayerScripting() {
    // The thread must have ended before both deletions: a QThread may not be destroyed while
    // running, and m_queue belongs to that thread while it runs.
    stopQueue();
    delete m_queue; // its thread has ended, and with it the watcher's use of it
    delete m_thread;
}

void PlayerScripting::post(std::function<void()> step) {
    // Both conditions are needed: stopQueue() sets m_stopped before it posts its own quit step,
    // which still has to get through while the thread runs.
    if (m_stopped && !m_thread->isRunning()) return;
    QMetaObject::invokeMethod(m_queue, std::move(step), Qt::QueuedConnection);
}

// Answers from the last report without asking the bus, so it is false until the first report from
// watch() has reached the main thread.
bool PlayerScripting::running(Player player) const { return player == Player::Spotify && m_spotifyRunning; }

void PlayerScripting::setRunning(Player player, bool on) {
    // The first query and the watcher may report the same state; only a real change emits
    // runningChanged().
    if (player != Player::Spotify || m_spotifyRunning == on) return;
    m_spotifyRunning = on;
    emit runningChanged();
}

void PlayerScripting::watch() {
    // The step runs on the queue thread while this object belongs to another, so it carries only a
    // guarded pointer, and that is checked inside the call delivered to the main thread.
    QPointer<PlayerScripting> self(this);
    const int timeout = m_config.callTimeoutMs;
    post([self, queue = m_queue, timeout] {
        const QString name = busName(Player::Spotify);
        const auto report = [self](bool on) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, on] {
                    if (self) self->setRunning(Player::Spotify, on);
                },
                Qt::QueuedConnection);
        };
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        // Watch first, then ask, so that no change between the two is missed.
        auto* watcher = new QDBusServiceWatcher(name, bus, QDBusServiceWatcher::WatchForOwnerChange, queue);
        // An empty new owner means the name was given up, so the player has gone; any other value
        // means that it is there.
        QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, watcher,
                         [report](const QString&, const QString&, const QString& owner) { report(!owner.isEmpty()); });
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask.setArguments({name});
        const QDBusMessage reply = bus.call(ask, QDBus::Block, timeout);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            report(reply.arguments().first().toBool());
    });
}

std::optional<PlayerScripting::TrackState> PlayerScripting::state(Player player) {
    if (!onQueue() || player != Player::Spotify) return std::nullopt;
    const Mpris mpris(busName(player), m_config.callTimeoutMs);
    const auto props = mpris.all();
    if (!props) return std::nullopt;
    const QString status = props->value(QStringLiteral("PlaybackStatus")).toString();
    // A stopped player has no current track.
    if (status != QLatin1String("Playing") && status != QLatin1String("Paused")) return std::nullopt;
    // Metadata is optional here: without it the texts stay empty and the duration is 0, but the
    // state is still returned.
    const QVariantMap meta = mapOf(props->value(QStringLiteral("Metadata")));
    TrackState s;
    s.title = textOf(meta.value(QStringLiteral("xesam:title")));
    s.artist = textOf(meta.value(QStringLiteral("xesam:artist")));
    s.album = textOf(meta.value(QStringLiteral("xesam:album")));
    // MPRIS counts in microseconds: a length of 215000000 becomes 215.0 seconds.
    s.duration = numberOf(meta.value(QStringLiteral("mpris:length"))) / 1e6;
    s.position = numberOf(props->value(QStringLiteral("Position"))) / 1e6;
    s.playing = status == QLatin1String("Playing");
    s.shuffle = props->value(QStringLiteral("Shuffle")).toBool();
    // Spotify's scripting reports repeat as on or off only.
    s.repeatMode =
        props->value(QStringLiteral("LoopStatus"), QStringLiteral("None")).toString() == QLatin1String("None")
            ? QStringLiteral("false")
            : QStringLiteral("true");
    s.artworkUrl = textOf(meta.value(QStringLiteral("mpris:artUrl")));
    return s;
}

bool PlayerScripting::command(Player player, const QString& command) {
    if (!onQueue() || player != Player::Spotify) return false;
    const Mpris mpris(busName(player), m_config.callTimeoutMs);
    if (command == QLatin1String("playpause")) return mpris.method(QStringLiteral("PlayPause"));
    if (command == QLatin1String("next track")) return mpris.method(QStringLiteral("Next"));
    if (command == QLatin1String("previous track")) return mpris.method(QStringLiteral("Previous"));
    // Both phrases do the same: read Shuffle, then write its opposite. If the read fails, nothing
    // is written, as the value to invert is unknown.
    if (command == QLatin1String("set shuffling to not shuffling") ||
        command == QLatin1String("set shuffle enabled to not shuffle enabled")) {
        const auto shuffle = mpris.get(QStringLiteral("Shuffle"));
        return shuffle && mpris.set(QStringLiteral("Shuffle"), !shuffle->toBool());
    }
    if (command.startsWith(kSeekPrefix)) {
        const auto to = seconds(QStringView(command).sliced(kSeekPrefix.size()));
        if (!to) return false;
        // Rounded rather than truncated, so a decimal fraction that a double holds slightly too
        // low does not lose a microsecond: "42.5" gives 42500000.
        const qlonglong micros = qlonglong(std::llround(*to * 1e6));
        const auto meta = mpris.get(QStringLiteral("Metadata"));
        // The track id may come as an object path or as plain text, so both are tried. SetPosition
        // needs it to tell the player which track the position is meant for.
        const QVariant track = meta ? mapOf(*meta).value(QStringLiteral("mpris:trackid")) : QVariant();
        QString path;
        if (track.canConvert<QDBusObjectPath>()) path = track.value<QDBusObjectPath>().path();
        if (path.isEmpty() && track.typeId() == QMetaType::QString) path = track.toString();
        if (!path.isEmpty())
            return mpris.method(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(path)), micros});
        // Without a track id only a relative seek is possible.
        const auto position = mpris.get(QStringLiteral("Position"));
        if (!position) return false;
        // Seek takes an offset, not a target: to reach 42500000 from 40000000 it is sent 2500000,
        // and going back gives a negative offset.
        return mpris.method(QStringLiteral("Seek"), {micros - qlonglong(numberOf(*position))});
    }
    return false;
}

bool PlayerScripting::toggleRepeat(Player player) {
    if (!onQueue() || player != Player::Spotify) return false;
    const Mpris mpris(busName(player), m_config.callTimeoutMs);
    const auto loop = mpris.get(QStringLiteral("LoopStatus"));
    if (!loop) return false;
    // Both "Track" and "Playlist" count as on, so either one switches to "None"; "None" switches
    // to "Playlist". Repeating a single track is therefore never chosen here.
    const bool on = loop->toString() != QLatin1String("None");
    return mpris.set(QStringLiteral("LoopStatus"), on ? QStringLiteral("None") : QStringLiteral("Playlist"));
}

std::optional<bool> PlayerScripting::favorited(Player) { return std::nullopt; }

bool PlayerScripting::setFavorited(Player, bool) { return false; }

void PlayerScripting::runScript(const QString&, QObject* context,
                                std::function<void(std::optional<QVariantList>)> done) {
    // Going through run() even without work keeps the promised order and thread: done gets its
    // empty result after earlier steps, and not at all if the context has gone.
    run([] { return std::optional<QVariantList>(); }, context, std::move(done));
}
