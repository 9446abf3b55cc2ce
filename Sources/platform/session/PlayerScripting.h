#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <functional>
#include <optional>
#include <type_traits>

// Scripting of the two music players, Music and Spotify, on the one serial script queue: every
// script of the program runs there, one at a time, and results come back to the main thread.
// On Linux the players are reached over MPRIS on the session bus, every call with a short
// timeout. "Music" has no Linux counterpart and is never running; scripts addressed to any other
// application (Notes, Messages) are unavailable.
class PlayerScripting : public QObject {
    Q_OBJECT
public:
    enum class Player { Music, Spotify };
    static QString name(Player player);     // "Music", "Spotify"
    static QString bundleID(Player player); // "com.apple.Music", "com.spotify.client"
    static std::optional<Player> named(const QString& name);
    // The MPRIS bus name; empty for Music.
    static QString busName(Player player);

    // What the state query reports of the current track.
    struct TrackState {
        QString title;
        QString artist;
        QString album;
        double duration = 0; // seconds
        double position = 0; // seconds
        bool playing = false;
        bool shuffle = false;
        QString repeatMode; // Music "off", "one" or "all"; Spotify "true" or "false"
        QString artworkUrl; // the player's link to the artwork; empty when none
    };

    struct Config {
        int callTimeoutMs = 1000;
        bool watchBus = true; // follow the players' bus names (stand-ins in tests turn it off)
    };

    static PlayerScripting& shared();
    explicit PlayerScripting(QObject* parent = nullptr);
    explicit PlayerScripting(Config config, QObject* parent = nullptr);
    // Lets the queued steps finish, then ends the queue.
    ~PlayerScripting() override;

    // Main thread: whether the player was last seen running.
    virtual bool running(Player player) const;

    // Runs step on the script queue after everything queued before it.
    void post(std::function<void()> step);
    // Lets every posted step finish, then ends the queue's thread; later posts are dropped.
    void stopQueue();
    // Runs work on the queue and hands its result to done on the main thread, unless context
    // (this object when none) is gone by then.
    template <class Work, class Done> void run(Work work, QObject* context, Done done) {
        QPointer<QObject> target(context ? context : this);
        post([work = std::move(work), done = std::move(done), target]() mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [target, done = std::move(done)]() mutable {
                        if (target) done();
                    },
                    Qt::QueuedConnection);
            } else {
                auto result = work();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [target, done = std::move(done), result = std::move(result)]() mutable {
                        if (target) done(std::move(result));
                    },
                    Qt::QueuedConnection);
            }
        });
    }
    bool onQueue() const { return QThread::currentThread() == m_thread; }

    // --- on the script queue only; anywhere else they refuse (absent, false) ---

    // The current track; absent when the player is stopped, not running or does not answer.
    virtual std::optional<TrackState> state(Player player);
    // "playpause", "next track", "previous track", "set player position to <seconds>", and the
    // shuffle toggles "set shuffling to not shuffling" and "set shuffle enabled to not shuffle
    // enabled". False when it was not carried out.
    virtual bool command(Player player, const QString& command);
    // Spotify: repeat on or off. Music: off, all, one, off again.
    virtual bool toggleRepeat(Player player);
    // Music's favourite flag.
    virtual std::optional<bool> favorited(Player player);
    virtual bool setFavorited(Player player, bool on);

    // A script for any other application: Linux has nothing to run it, so done gets no result
    // (on the main thread, after the steps queued before it).
    void runScript(const QString& source, QObject* context, std::function<void(std::optional<QVariantList>)> done);
    static constexpr const char* unavailable = "Scripting other applications is not available on Linux.";

    int callTimeoutMs() const { return m_config.callTimeoutMs; }

signals:
    void runningChanged();

protected:
    // Main thread.
    void setRunning(Player player, bool on);

private:
    bool m_stopped = false;
    void watch();

    Config m_config;
    QThread* m_thread = nullptr;
    QObject* m_queue = nullptr; // lives on m_thread; steps are posted to it
    bool m_spotifyRunning = false;
};
