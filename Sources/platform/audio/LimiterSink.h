#pragma once

#include "platform/audio/PulseAudio.h"

#include <QObject>
#include <QSet>
#include <QString>

// A look-ahead limiter in front of the default output: a LADSPA sink the sound server runs, into
// which chosen playback streams are moved, so that streams played above full volume are held
// under full scale instead of clipping. The sink is there only while some stream is to be carried;
// streams that are no longer go back to the default output, and then the sink is unloaded. The sink
// is known by its name, so one left behind by a run that ended without tidying up (a crash) is
// cleared, or taken over, once the server is seen again.
class LimiterSink : public QObject {
    Q_OBJECT
public:
    enum class State {
        Off,         // nothing to carry
        Starting,    // the sink is being loaded
        On,          // the sink runs; streams move into it
        Unavailable, // no LADSPA sink module, no limiter plugin, or an output with flat volumes
    };

    static constexpr const char* kSinkName = "lumbra_limiter";
    static constexpr const char* kPlugin = "fast_lookahead_limiter_1913";

    // `plugin` names the LADSPA library (tests give one that is not installed).
    explicit LimiterSink(PulseAudio& pulse, QString plugin = QString::fromLatin1(kPlugin), QObject* parent = nullptr);
    ~LimiterSink() override;

    // Follows the server from now on.
    void start();

    // The playback streams to carry. Only streams on the default output move in (a stream sent
    // elsewhere on purpose stays there); an empty set lets the sink go.
    void carry(const QSet<quint32>& streams);
    // The stream is to be carried but is not on the limiter yet, and will be moved there.
    bool waitingFor(quint32 stream, const PulseSnapshot& snapshot) const;
    // The stream plays through the limiter now.
    static bool carries(quint32 stream, const PulseSnapshot& snapshot);
    // The limiter's own stream into the output, which nothing else may touch.
    static bool isOwnStream(const PulseStream& stream, const PulseSnapshot& snapshot);

    State state() const { return m_state; }
    // Nothing is under way and no sink of ours is left while none is wanted.
    bool settled() const;
    // Nothing is under way and no sink of ours is left (or the server is gone): what quitting
    // waits for.
    bool cleared() const;

    // The module's arguments for an output of that name; empty when the name holds anything that
    // could be read as more arguments.
    static QString arguments(const QString& master, const QString& plugin);

signals:
    // The state changed, or a step finished.
    void changed();

private:
    void schedule();
    void step();
    void setState(State state);
    void done(bool accepted);
    // Where streams go back: the default output, or what our sink plays into when that is ours.
    static QString outputOf(const PulseSnapshot& s);

    PulseAudio& m_pulse;
    QString m_plugin;
    QSet<quint32> m_wanted;
    QSet<quint32> m_unmovable; // moves the server refused
    State m_state = State::Off;
    bool m_failed = false;   // the sink could not be loaded: not tried again until wanted anew
    bool m_busy = false;     // one request at a time; its answer takes the next step
    bool m_awaiting = false; // the server's change after an answer, before the next step
    bool m_worked = false;   // requests answered since the last step that found nothing to do
    bool m_queued = false;
    bool m_started = false;
    quint32 m_cookie = 0;
};
