/*
 * Keeps the state of the current player, taken on each poll from either the system stream or a
 * scripted player. A poll applies the system state at once, or runs a script step on the script
 * queue whose result comes back to apply() on the main thread. Both ways go through setters that
 * store a value and signal only on a change. The lyric clock runs from an anchor between polls,
 * and transport commands are followed by a new poll that corrects what was assumed. Request
 * counters discard late artwork and lyrics.
 */
#include "media/NowPlaying.h"

#include "core/NotchModel.h"
#include "media/DesktopLyrics.h"
#include "media/Lyrics.h"
#include "platform/apps/AppIdentity.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Two polls that agree with the running clock to within this keep its anchor.
constexpr double kAnchorSlack = 0.2;
// How long a paused player still shows on the pill.
constexpr double kPausedActivity = 30;
// The system stream is polled again this long after a command sent through it.
constexpr double kRemoteRepoll = 0.5;
constexpr double kTrackHUDSeconds = 3;
constexpr double kBookmarkHUDSeconds = 1.5;

// The first two also tell poll() that a system stream comes from a player that can be scripted.
const QString kMusic = QStringLiteral("com.apple.Music");
const QString kSpotify = QStringLiteral("com.spotify.client");
const QString kYouTubeMusic = QStringLiteral("com.google.Chrome.app.cinhimbnkkaeohfgghhklpknlkffjgod");

// Negative when `to` is earlier than `from`.
double seconds(const QDateTime& from, const QDateTime& to) { return double(from.msecsTo(to)) / 1000.0; }
// The anchor is kept in UTC: the lyric clock reads it every frame, and local times are costly to
// subtract.

// Seconds in shortest decimal form, a whole number keeping one decimal: 42.5, 42.0.
QString decimal(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no check. The output has no terminating zero; its length comes from
    // r.ptr.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    QString text = QString::fromLatin1(buf, int(r.ptr - buf));
    // A value of 42 prints as "42" and gets ".0". An exponent form such as "1e+20", "nan" and
    // "inf" are left as they are.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

// Gives a null image on any failure. The size is asked for before the pixels are decoded, so an
// oversized picture is turned down without allocating memory for it; a format that cannot tell its
// size is turned down too.
QImage decodeArtwork(const UrlLoader::Response& response, int maxSide) {
    if (!response.ok || response.body.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(response.body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

// What one scripting step found, handed from the script queue to the main thread.
struct ScriptedResult {
    // Empty when the player gave no answer, which apply() treats as nothing playing.
    std::optional<PlayerScripting::TrackState> state;
    std::optional<QUrl> artwork; // present: the artwork is replaced by what this link gives
    QDateTime at;                // the moment the state describes
};

} // namespace

NowPlaying::Sources NowPlaying::Sources::standard() {
    Sources s;
    s.scripting = &PlayerScripting::shared();
    // The lambdas look up their shared objects when called, not while the sources are being built.
    s.systemState = [] { return SystemMedia::shared().state(); };
    s.systemSend = [](const QString& command) { SystemMedia::send(command); };
    s.fetchLyrics = [](const QString& title, const QString& artist, double duration,
                       std::function<void(const QList<LyricLine>&)> done) {
        Lyrics::fetch(title, artist, duration, std::move(done));
    };
    s.flash = [](const HUD& hud, double secs) { NotchModel::shared().flash(hud, secs); };
    s.syncDesktopLyrics = [] { DesktopLyrics::sync(); };
    return s;
}

NowPlaying& NowPlaying::shared() {
    // A heap object behind a static pointer is not destroyed with the statics at exit, so late
    // users of shared() do not meet a dead model.
    static NowPlaying* instance = new NowPlaying(Sources::standard());
    return *instance;
}

NowPlaying::NowPlaying(Sources sources, QObject* parent) : QObject(parent), m_sources(std::move(sources)) {
    m_anchor = {0, ::now().toUTC()};
    m_bookmarks = Defaults::shared().object("music.bookmarks").toStringList();
    // These settings feed showsActivity(), whose result is published through refreshActivity(), so
    // a change has to trigger it.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("musicActivity") || key == QLatin1String("nowPlaying.hideWhenPaused"))
            refreshActivity();
    });
}

NowPlaying::~NowPlaying() {
    if (m_pauseCheck) m_pauseCheck->cancel();
}

// --- published properties ---

void NowPlaying::setApp(const std::optional<QString>& app) {
    // Polls repeat the same values over and over; leaving early keeps them from waking listeners.
    if (m_app == app) return;
    m_app = app;
    emit appChanged();
}

void NowPlaying::setText(QString& field, const QString& value, void (NowPlaying::*signal)()) {
    if (field == value) return;
    // Stored before the signal goes out, so a slot that reads the property sees the new value.
    field = value;
    emit(this->*signal)();
}

void NowPlaying::setFlag(bool& field, bool value, void (NowPlaying::*signal)()) {
    if (field == value) return;
    field = value;
    emit(this->*signal)();
}

void NowPlaying::setTrack(const std::optional<QString>& app, const QString& title, const QString& artist) {
    setApp(app);
    setText(m_title, title, &NowPlaying::titleChanged);
    setText(m_artist, artist, &NowPlaying::artistChanged);
    refreshActivity();
}

void NowPlaying::setDuration(double duration) {
    if (m_duration == duration) return;
    m_duration = duration;
    emit durationChanged();
}

void NowPlaying::setArtwork(const QImage& artwork) {
    if (m_artwork.isNull() && artwork.isNull()) return;
    // Cache keys are compared instead of pixels. A copy of the same image is no change, while an
    // equal picture decoded a second time counts as a new one.
    if (m_artwork.cacheKey() == artwork.cacheKey()) return;
    m_artwork = artwork;
    emit artworkChanged();
}

void NowPlaying::setLyricLines(const QList<LyricLine>& lines) {
    if (m_lyrics == lines) return;
    m_lyrics = lines;
    emit lyricsChanged();
}

void NowPlaying::setLyricsLoading(bool loading) {
    setFlag(m_lyricsLoading, loading, &NowPlaying::lyricsLoadingChanged);
}

void NowPlaying::setRemote(bool remote) { setFlag(m_remote, remote, &NowPlaying::remoteChanged); }

// The anchor is moved before the flag flips, because the elapsed time depends on the old state.
// Started at 30, the anchor stays at 30 with the current time; stopped 5 seconds later, it becomes
// 35.
void NowPlaying::setPlaying(bool playing) {
    if (m_playing == playing) return;
    const QDateTime n = ::now();
    // Stopping keeps the position reached; starting restarts the anchor's time.
    const double elapsed = m_playing ? seconds(m_anchor.at, n) : 0;
    m_anchor = {m_anchor.pos + elapsed, n.toUTC()};
    m_playing = playing;
    emit playingChanged(playing);
    refreshActivity();
}

// With an anchor of 10 set 3 seconds ago the clock stands at 13. A reported 13.1 keeps the anchor,
// so lyrics do not jitter with every poll; a reported 14 moves it. While paused the anchor is
// replaced each time. m_position takes the reported value in either case.
void NowPlaying::setPosition(double position) {
    const QDateTime n = ::now();
    const double running = m_anchor.pos + seconds(m_anchor.at, n);
    if (!(m_playing && std::abs(running - position) <= kAnchorSlack)) m_anchor = {position, n.toUTC()};
    if (m_position == position) return;
    m_position = position;
    emit positionChanged();
}

void NowPlaying::setPausedSince(const std::optional<QDateTime>& since) {
    if (m_pausedSince == since) return;
    m_pausedSince = since;
    // A check left over from an earlier pause would fire at the wrong moment, so it goes before a
    // new one is set.
    if (m_pauseCheck) m_pauseCheck->cancel();
    m_pauseCheck.reset();
    if (since) {
        // Time running out sends no signal, hence the timer. A pause that began 12 seconds ago is
        // checked again in 18; one older than the limit is checked with no delay.
        const double left = kPausedActivity - seconds(*since, ::now());
        m_pauseCheck = Clock::current().after(std::max(left, 0.0), this, [this] { refreshActivity(); });
    }
}

// showsActivity() is worked out anew on each call, while m_shownActivity holds what listeners were
// last told. Call this after changing anything that showsActivity() depends on.
void NowPlaying::refreshActivity() {
    const bool shows = showsActivity();
    if (shows == m_shownActivity) return;
    m_shownActivity = shows;
    emit showsActivityChanged(shows);
}

// --- source choice ---

std::optional<NowPlaying::Player> NowPlaying::scriptedPlayer() const {
    // Music is asked first, so it is chosen when both players are running.
    if (!m_sources.scripting) return std::nullopt;
    for (const Player p : {Player::Music, Player::Spotify})
        if (m_sources.scripting->running(p)) return p;
    return std::nullopt;
}

void NowPlaying::poll() {
    // One scripted step runs at a time. A poll that arrives meanwhile is dropped, not queued.
    if (m_busy) return;
    const std::optional<Player> player = scriptedPlayer();
    const std::optional<SystemMedia::State> state = m_sources.systemState ? m_sources.systemState() : std::nullopt;
    if (state) {
        // A stream without a bundle identifier counts as another application. A browser that plays
        // beats a running Spotify, a paused browser yields to it, and a stream from Music or
        // Spotify itself is left to scripting, which also gives shuffle and repeat.
        const bool fromPlayer = state->bundleID && (*state->bundleID == kMusic || *state->bundleID == kSpotify);
        // Another application's stream wins while it plays or while no player runs.
        if (!fromPlayer && (state->playing || !player)) {
            applySystem(*state);
            return;
        }
    }
    if (!player) {
        // The model is emptied on the first poll that finds nothing; later ones see no app and
        // skip the work.
        if (m_app) clear();
        return;
    }
    // The system stream has replaced the artwork, so the remembered track is forgotten and the
    // next step hands its artwork over again. This is posted before the step, and on the script
    // queue because the key belongs to it.
    if (m_remote) m_sources.scripting->post([key = m_artKey] { key->clear(); });
    setRemote(false);
    m_busy = true;
    scriptedStep(*player);
}

// The first function runs on the script queue and so captures the scripting object and the shared
// key, not this object. The second one runs on the main thread and may touch the members.
void NowPlaying::scriptedStep(Player player) {
    PlayerScripting* scripting = m_sources.scripting;
    scripting->run(
        [scripting, player, key = m_artKey] {
            ScriptedResult out;
            const QDateTime start = ::now();
            out.state = scripting->state(player);
            const QDateTime end = ::now();
            // The answer was formed somewhere between the two readings, so the midpoint is taken:
            // a script that took 400 ms is dated 200 ms after its start.
            out.at = start.addMSecs(start.msecsTo(end) / 2);
            if (out.state) {
                const QString k = out.state->title + u'|' + out.state->album;
                if (k != *key) {
                    *key = k;
                    // Spotify hands out a link; the download happens on the main thread's loader,
                    // so the queue never waits for it. Music's raw artwork has no counterpart.
                    out.artwork = player == Player::Spotify ? QUrl(out.state->artworkUrl) : QUrl();
                }
            } else {
                // Without an answer, apply() clears the artwork. Forgetting the key lets the same
                // track bring its artwork back when the player answers again.
                key->clear();
            }
            return out;
        },
        this,
        [this, player](ScriptedResult out) {
            // Released before apply(), so a poll started by one of its signals is not dropped.
            m_busy = false;
            apply(player, out.state, out.artwork, out.at);
        });
}

bool NowPlaying::sameTrack(const QString& title, const QString& artist, const QString& album, double duration) const {
    // Two tracks may share a title ("Intro"); the artist, album and length tell them apart.
    return title == m_title && artist == m_artist && album == m_album &&
           std::abs(duration - m_duration) <= kSameDuration;
}

void NowPlaying::apply(Player player, const std::optional<PlayerScripting::TrackState>& result,
                       const std::optional<QUrl>& artwork, const QDateTime& at) {
    // A player that runs but has no state to give is shown as nothing playing.
    if (!result) {
        clear();
        return;
    }
    const QString name = PlayerScripting::name(player);
    // A non-finite duration would fail the comparison in sameTrack() on every poll and make the
    // track look new each time, so it becomes 0.
    const double duration = std::isfinite(result->duration) ? result->duration : 0;
    // Has to be worked out before the setters below overwrite the fields it compares with.
    const bool changed = !sameTrack(result->title, result->artist, result->album, duration) || !m_app || *m_app != name;

    setApp(name);
    setText(m_title, result->title, &NowPlaying::titleChanged);
    setText(m_artist, result->artist, &NowPlaying::artistChanged);
    setText(m_album, result->album, &NowPlaying::albumChanged);
    setDuration(duration);

    const QDateTime n = ::now();
    const double pos = std::isfinite(result->position) ? result->position : 0;
    if (result->playing) {
        // The script's answer describes its halfway moment; move it on to now.
        setPosition(pos + seconds(at, n));
        setPausedSince(std::nullopt);
    } else {
        setPosition(pos);
        // Stamped on the first paused poll only; stamping again would restart the 30 seconds each
        // time. It comes before setPlaying(), which refreshes the activity and would otherwise
        // find no pause time and hide the pill briefly.
        if (!m_pausedSince) setPausedSince(n);
    }
    setPlaying(result->playing);
    setFlag(m_shuffle, result->shuffle, &NowPlaying::shuffleChanged);
    // An empty mode counts as off. "one" sets both flags, while another mode such as "all" sets
    // just m_repeatOn.
    const QString mode = result->repeatMode.isEmpty() ? QStringLiteral("off") : result->repeatMode;
    const bool repeatOn = mode != QLatin1String("off") && mode != QLatin1String("false");
    if (repeatOn != m_repeatOn || (mode == QLatin1String("one")) != m_repeatOne) {
        m_repeatOn = repeatOn;
        m_repeatOne = mode == QLatin1String("one");
        emit repeatChanged();
    }
    // No value means the same track, so the picture stays. An empty link removes it, and a real
    // link removes it and then starts a download. Raising the counter first makes any earlier
    // download worthless.
    if (artwork) {
        ++m_artworkRequest;
        setArtwork({});
        if (!artwork->isEmpty()) loadArtwork(*artwork);
    }
    // Left until the title, duration and playing state are set, because the lyric request and the
    // track HUD read them.
    if (changed) {
        trackChanged();
        if (player == Player::Music) {
            PlayerScripting* scripting = m_sources.scripting;
            // Asked once per track change and not on every poll. No answer counts as not liked.
            scripting->run([scripting] { return scripting->favorited(Player::Music); }, this,
                           [this](std::optional<bool> liked) {
                               setFlag(m_liked, liked.value_or(false), &NowPlaying::likedChanged);
                           });
        }
    }
    refreshActivity();
}

// The caller has already raised the counter and removed the old picture, so a refused link or a
// failed download leaves no artwork.
void NowPlaying::loadArtwork(const QUrl& url) {
    if (!UrlLoader::permitted(url, true)) return;
    // If this track holds number 7 and the next one raises the counter to 8, an image arriving for
    // 7 is dropped.
    const quint64 request = m_artworkRequest;
    UrlLoader::Request r;
    r.url = url;
    r.timeout = kArtworkTimeout;
    r.maxBytes = kArtworkMaxBytes;
    r.allowPlainHttp = true;
    UrlLoader::shared().get(
        r, this, [](const UrlLoader::Response& response) { return decodeArtwork(response, kArtworkMaxSide); },
        [this, request](const QImage& image) {
            if (request == m_artworkRequest) setArtwork(image); // a later track or source has taken over
        });
}

void NowPlaying::applySystem(const SystemMedia::State& state) {
    // Compared before the setters run. Coming over from a scripted player also counts as a change,
    // even for the same title.
    const bool changed = !sameTrack(state.title, state.artist, state.album, state.duration) || !m_app ||
                         *m_app != state.app || !m_remote;
    setRemote(true);
    ++m_artworkRequest; // scripted artwork still on its way is not wanted now
    setApp(state.app);
    setText(m_title, state.title, &NowPlaying::titleChanged);
    setText(m_artist, state.artist, &NowPlaying::artistChanged);
    setText(m_album, state.album, &NowPlaying::albumChanged);
    setDuration(state.duration);
    // Set before the playing flag, as in apply(): a stopped clock takes the new position exactly,
    // and setPlaying() then starts it from there.
    setPosition(state.position());
    if (state.playing)
        setPausedSince(std::nullopt);
    else if (!m_pausedSince)
        setPausedSince(::now());
    setPlaying(state.playing);
    // Shuffle, repeat and liked are reset here so that the values of a scripted player do not
    // linger under another source.
    setFlag(m_shuffle, false, &NowPlaying::shuffleChanged);
    if (m_repeatOn || m_repeatOne) {
        m_repeatOn = m_repeatOne = false;
        emit repeatChanged();
    }
    setFlag(m_liked, false, &NowPlaying::likedChanged);
    // Runs on every poll; the cache key test in setArtwork() keeps an unchanged image from
    // signalling.
    setArtwork(state.artwork);
    if (changed) trackChanged();
    refreshActivity();
}

void NowPlaying::clear() {
    // The app goes first, so showsActivity() is already false when the setters below refresh it.
    setApp(std::nullopt);
    setPlaying(false);
    setText(m_title, {}, &NowPlaying::titleChanged);
    setText(m_artist, {}, &NowPlaying::artistChanged);
    setText(m_album, {}, &NowPlaying::albumChanged);
    ++m_artworkRequest;
    setArtwork({});
    setDuration(0);
    // Needs the clock stopped by setPlaying(false) above: while playing, a position close to the
    // running one would keep the old anchor.
    setPosition(0);
    setLyricLines({});
    // An outstanding request can no longer land, so it is not outstanding any more.
    ++m_lyricsRequest;
    setLyricsLoading(false);
    refreshActivity();
}

void NowPlaying::trackChanged() {
    setLyricLines({});
    setLyricsLoading(false);
    // Raised even when lyrics are off, so an answer for the previous track cannot fill the new
    // one.
    ++m_lyricsRequest;
    if (Defaults::shared().boolValue("lyrics.enabled")) loadLyrics();
    // A track that changes while paused shows no HUD.
    if (Defaults::shared().string("nowPlaying.trackInfo") == QLatin1String("On Change") && m_playing && m_sources.flash)
        m_sources.flash(HUD::message(QStringLiteral("music.note"), m_title + QStringLiteral(" — ") + m_artist),
                        kTrackHUDSeconds);
}

void NowPlaying::loadLyrics() {
    if (!m_sources.fetchLyrics) return;
    // Each request is tagged: only the answer to the latest one is used.
    const quint64 request = ++m_lyricsRequest;
    // Set before the fetch: should the answer come during the call itself, setting it afterwards
    // would leave it on for good.
    setLyricsLoading(true);
    // The answer may arrive after this object is gone; the guarded pointer is null then and the
    // answer is dropped.
    QPointer<NowPlaying> self(this);
    m_sources.fetchLyrics(m_title, m_artist, m_duration, [self, request](const QList<LyricLine>& lines) {
        if (!self || self->m_lyricsRequest != request) return;
        self->setLyricLines(lines);
        self->setLyricsLoading(false);
    });
}

void NowPlaying::setLyrics(bool on) {
    Defaults::shared().set("lyrics.enabled", on);
    // Lines already loaded are reused. Switching off does not clear them, so switching on again
    // for the same track needs no new fetch.
    if (on && m_lyrics.isEmpty() && !m_title.isEmpty()) loadLyrics();
    if (m_sources.syncDesktopLyrics) m_sources.syncDesktopLyrics();
}

// --- the lyric clock and derived values ---

double NowPlaying::lyricTime(const QDateTime& at) const {
    // With an anchor of 30 set 5 seconds ago and an offset of 0.5 this gives 35.5 while playing
    // and 30.5 while paused. A positive offset brings lines up earlier.
    const double running = m_playing ? seconds(m_anchor.at, at) : 0;
    return m_anchor.pos + running + Defaults::shared().doubleValue("lyrics.offset");
}

std::optional<std::pair<LyricLine, double>> NowPlaying::sung(const QDateTime& at) const {
    return LyricLine::sung(m_lyrics, lyricTime(at));
}

std::optional<QString> NowPlaying::currentLyric() const {
    const auto line = sung(::now());
    // A line with empty text gives no lyric, the same as having no line at all.
    if (!line || line->first.text.isEmpty()) return std::nullopt;
    return line->first.text;
}

std::optional<QString> NowPlaying::currentTranslation() const {
    if (!Defaults::shared().boolValue("lyrics.translations")) return std::nullopt;
    const auto line = sung(::now());
    if (!line) return std::nullopt;
    return line->first.translation;
}

std::optional<QString> NowPlaying::nextLyric() const {
    // Takes the first line that starts later, which relies on the lines being in time order: with
    // lines at 10 and 15 and the clock at 12, it is the one at 15.
    const double t = lyricTime(::now());
    for (const LyricLine& line : m_lyrics)
        if (line.time > t) return line.text;
    return std::nullopt;
}

bool NowPlaying::hasBackgroundVocals() const {
    return std::any_of(m_lyrics.cbegin(), m_lyrics.cend(), [](const LyricLine& l) { return l.background.has_value(); });
}

// A paused player stays shown unless hideWhenPaused is on; then it shows for less than 30 seconds
// from m_pausedSince, and not at all without one.
bool NowPlaying::showsActivity() const {
    if (!m_app || !Defaults::shared().boolValue("musicActivity")) return false;
    if (m_playing) return true;
    if (!Defaults::shared().boolValue("nowPlaying.hideWhenPaused")) return true;
    return m_pausedSince && seconds(*m_pausedSince, ::now()) < kPausedActivity;
}

// --- transport ---

void NowPlaying::send(const QString& command) {
    // With nothing playing there is no player to command, so any command opens the preferred music
    // application instead.
    if (!m_app) {
        openMusic();
        return;
    }
    if (m_remote) {
        if (m_sources.systemSend) m_sources.systemSend(command);
        // The stream gives no reply to a command, so the result is read by a poll a little later.
        Clock::current().after(kRemoteRepoll, this, [this] { poll(); });
        return;
    }
    const auto player = PlayerScripting::named(*m_app);
    if (!player || !m_sources.scripting) return;
    PlayerScripting* scripting = m_sources.scripting;
    // Polls whether or not the command worked, so values changed ahead of the answer are brought
    // back to the player's own.
    scripting->run([scripting, p = *player, command] { return scripting->command(p, command); }, this,
                   [this](bool) { poll(); });
}

void NowPlaying::playPause() {
    if (!m_app) {
        openMusic();
        return;
    }
    // A pause counts from when it is sent: the paused music keeps its activity until the player's
    // own answer comes, so the pill under the pointer does not shrink for a moment.
    if (m_playing)
        setPausedSince(::now());
    else
        setPausedSince(std::nullopt);
    // Flipped before the player answers, so the button responds at once; the poll after the
    // command settles it. The pause time is set first because this call refreshes the activity.
    setPlaying(!m_playing);
    send(QStringLiteral("playpause"));
}

void NowPlaying::seek(double seconds) {
    // Anything else would end up as "nan" or "inf" in the script text and in the anchor.
    if (!std::isfinite(seconds)) return;
    setPosition(seconds);
    // The number is written by decimal(), which ignores the locale, so the command reads "set
    // player position to 42.5" with a point everywhere.
    send(QStringLiteral("set player position to ") + decimal(seconds));
}

void NowPlaying::toggleShuffle() {
    // Shown at once, while the command tells the player to invert its own setting. The poll that
    // follows corrects the flag if the two disagreed.
    setFlag(m_shuffle, !m_shuffle, &NowPlaying::shuffleChanged);
    send(m_app == QLatin1String("Spotify") ? QStringLiteral("set shuffling to not shuffling")
                                           : QStringLiteral("set shuffle enabled to not shuffle enabled"));
}

void NowPlaying::cycleRepeat() {
    // Nothing is changed ahead of the answer here; the new mode arrives with the poll.
    if (!m_app || m_remote || !m_sources.scripting) return;
    const Player player = *m_app == QLatin1String("Spotify") ? Player::Spotify : Player::Music;
    PlayerScripting* scripting = m_sources.scripting;
    scripting->run([scripting, player] { return scripting->toggleRepeat(player); }, this, [this](bool) { poll(); });
}

void NowPlaying::toggleLike() {
    // An empty app also differs from "Music", so this returns when nothing is playing.
    if (m_app != QLatin1String("Music") || !m_sources.scripting) return;
    setFlag(m_liked, !m_liked, &NowPlaying::likedChanged);
    PlayerScripting* scripting = m_sources.scripting;
    // The new value is copied into the function, as the script queue must not read the member
    // while the main thread may change it.
    scripting->post([scripting, on = m_liked] { scripting->setFavorited(Player::Music, on); });
}

void NowPlaying::bookmark() {
    if (m_title.isEmpty()) return;
    const QString entry = m_title + QStringLiteral(" — ") + m_artist;
    // Newest first. A track already in the list is neither added again nor moved up, but the HUD
    // still confirms it.
    if (!m_bookmarks.contains(entry)) {
        m_bookmarks.prepend(entry);
        emit bookmarksChanged();
    }
    Defaults::shared().set("music.bookmarks", m_bookmarks);
    if (m_sources.flash)
        m_sources.flash(HUD::message(QStringLiteral("bookmark.fill"), QStringLiteral("Bookmarked")),
                        kBookmarkHUDSeconds);
}

void NowPlaying::clearBookmarks() {
    if (!m_bookmarks.isEmpty()) {
        m_bookmarks.clear();
        emit bookmarksChanged();
    }
    // Removed even when the list in memory is empty, so no stored entry is left behind.
    Defaults::shared().remove("music.bookmarks");
}

// Any other choice, "Automatic" included, falls through to Music.
QString NowPlaying::musicAppBundleID(const QString& choice) {
    if (choice == QLatin1String("Spotify")) return kSpotify;
    if (choice == QLatin1String("YouTube Music")) return kYouTubeMusic;
    return kMusic;
}

void NowPlaying::openMusic() {
    // The setting is read here on the calling thread; the background task gets just the finished
    // string.
    const QString bundle = musicAppBundleID(Defaults::shared().stringOr("nowPlaying.musicApp", "Automatic"));
    // Finding the desktop entry reads files. Music has no Linux counterpart, so "Automatic" and
    // "Music" find nothing and nothing happens.
    (void)QtConcurrent::run([bundle] { AppIdentity::launch(bundle); });
}
