#pragma once

#include "media/LyricLine.h"
#include "media/SystemMedia.h"
#include "platform/base/Clock.h"
#include "platform/session/PlayerScripting.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

struct HUD;

struct IslandPill;

// What is playing, chosen on every poll from the system's now-playing stream (the media helper)
// or the scripting of a music player, with the lyric clock that drives synced lyrics and the
// transport commands. One shared model; everything runs on the main thread.
class NowPlaying : public QObject {
    Q_OBJECT
public:
    using Player = PlayerScripting::Player;

    // Where the model reads and sends; the shared model uses the real ones, tests their own.
    struct Sources {
        PlayerScripting* scripting = nullptr;
        std::function<std::optional<SystemMedia::State>()> systemState;
        std::function<void(const QString& command)> systemSend;
        std::function<void(const QString& title, const QString& artist, double duration,
                           std::function<void(const QList<LyricLine>&)> done)>
            fetchLyrics;
        std::function<void(const HUD& hud, double seconds)> flash;
        std::function<void()> syncDesktopLyrics;
        static Sources standard();
    };

    // The clock's reference: the position `pos` held at moment `at` (in UTC).
    struct Anchor {
        double pos = 0;
        QDateTime at;
    };

    static NowPlaying& shared();
    // The pill's music face, its peek and the sung lyric line under it.
    static IslandPill islandPill();
    explicit NowPlaying(Sources sources, QObject* parent = nullptr);
    ~NowPlaying() override;

    // Published.
    std::optional<QString> app() const { return m_app; }
    QString title() const { return m_title; }
    QString artist() const { return m_artist; }
    QString album() const { return m_album; }
    bool playing() const { return m_playing; }
    bool shuffle() const { return m_shuffle; }
    bool repeatOn() const { return m_repeatOn; }
    bool repeatOne() const { return m_repeatOne; }
    bool liked() const { return m_liked; }
    double duration() const { return m_duration; }
    double position() const { return m_position; }
    QImage artwork() const { return m_artwork; } // null when absent
    const QList<LyricLine>& lyrics() const { return m_lyrics; }
    QStringList bookmarks() const { return m_bookmarks; }
    bool lyricsLoading() const { return m_lyricsLoading; }

    // Setters of the properties with rules: playing re-anchors the clock, position keeps or
    // moves the anchor.
    void setPlaying(bool playing);
    void setPosition(double position);
    void setLyricLines(const QList<LyricLine>& lines);
    // Plain assignments of a track, without what a poll does besides (source choice, lyric
    // loading, the track HUD); the snapshot scenes set their sample track this way.
    void setTrack(const std::optional<QString>& app, const QString& title, const QString& artist);
    void setDuration(double duration);
    void setArtwork(const QImage& artwork);

    // Plain state.
    Anchor anchor() const { return m_anchor; }
    bool busy() const { return m_busy; }
    bool remote() const { return m_remote; } // the system stream is the source
    std::optional<QDateTime> pausedSince() const { return m_pausedSince; }

    // Refreshes from the chosen source.
    void poll();

    // The lyric clock.
    double lyricTime(const QDateTime& at) const;
    // The lyric line being sung at that moment and how much of it is sung (0 to 1).
    std::optional<std::pair<LyricLine, double>> sung(const QDateTime& at) const;
    std::optional<QString> currentLyric() const;
    std::optional<QString> currentTranslation() const;
    std::optional<QString> nextLyric() const;
    // Some loaded line has a background-vocal part.
    bool hasBackgroundVocals() const;
    // Whether the closed pill shows music.
    bool showsActivity() const;

    // Switches synced lyrics on or off.
    void setLyrics(bool on);
    // Lines are set with setLyricLines; without this, setLyrics({}) would quietly pick the Bool.
    void setLyrics(std::initializer_list<LyricLine>) = delete;

    // Transport.
    void playPause();
    void send(const QString& command);
    void seek(double seconds);
    void toggleShuffle();
    void cycleRepeat();
    void toggleLike();
    void bookmark();
    // Forgets every bookmark, stored ones included.
    void clearBookmarks();
    // Opens the preferred music application ("nowPlaying.musicApp").
    static void openMusic();
    // The bundle identifier openMusic launches for a choice of "nowPlaying.musicApp".
    static QString musicAppBundleID(const QString& choice);

    // Steps of a poll, public for tests.
    void applySystem(const SystemMedia::State& state);
    void apply(Player player, const std::optional<PlayerScripting::TrackState>& result,
               const std::optional<QUrl>& artwork, const QDateTime& at);
    void clear();

    // Artwork links of players: http(s) only, fetched with these limits.
    static constexpr double kArtworkTimeout = 10;
    static constexpr qint64 kArtworkMaxBytes = qint64(8) << 20;
    static constexpr int kArtworkMaxSide = 4096;
    // Durations within this of each other are one track's.
    static constexpr double kSameDuration = 0.5;

signals:
    void appChanged();
    void titleChanged();
    void artistChanged();
    void albumChanged();
    void playingChanged(bool playing);
    void shuffleChanged();
    void repeatChanged();
    void likedChanged();
    void durationChanged();
    void positionChanged();
    void artworkChanged();
    void lyricsChanged();
    void bookmarksChanged();
    void lyricsLoadingChanged();
    void remoteChanged();
    void showsActivityChanged(bool shows);

private:
    void setApp(const std::optional<QString>& app);
    void setText(QString& field, const QString& value, void (NowPlaying::*signal)());
    void setFlag(bool& field, bool value, void (NowPlaying::*signal)());
    void setLyricsLoading(bool loading);
    void setRemote(bool remote);
    void setPausedSince(const std::optional<QDateTime>& since);
    void refreshActivity();
    bool sameTrack(const QString& title, const QString& artist, const QString& album, double duration) const;
    void trackChanged();
    void loadLyrics();
    void loadArtwork(const QUrl& url);
    void scriptedStep(Player player);
    std::optional<Player> scriptedPlayer() const;

    Sources m_sources;
    std::optional<QString> m_app;
    QString m_title, m_artist, m_album;
    bool m_playing = false, m_shuffle = false, m_repeatOn = false, m_repeatOne = false, m_liked = false;
    double m_duration = 0, m_position = 0;
    QImage m_artwork;
    QList<LyricLine> m_lyrics;
    QStringList m_bookmarks;
    bool m_lyricsLoading = false;

    Anchor m_anchor;
    bool m_busy = false;
    bool m_remote = false;
    std::optional<QDateTime> m_pausedSince;
    // Touched only on the script queue: the track whose artwork was last asked for.
    std::shared_ptr<QString> m_artKey = std::make_shared<QString>();
    quint64 m_lyricsRequest = 0; // answers of older requests are dropped
    quint64 m_artworkRequest = 0;
    bool m_shownActivity = false;
    DelayedWorkHandle m_pauseCheck;
};
