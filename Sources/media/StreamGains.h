#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class LimiterSink;
class PulseAudio;
struct Gain;
struct PulseSnapshot;
struct PulseStream;

// Plays the sound server's playback streams at gains of ours. Each registered gain comes with a
// selector; a stream plays at its own volume times the gain of the first selector that accepts
// it, streams that appear later included. A stream no gain covers any more gets its own volume
// back. A stream whose volume someone else changed is left to them for the rest of its life.
//
// Streams raised above full volume play through a limiter (while the server can run one), so
// their peaks stay under full scale; they are raised once they are on it, and leave it once their
// own volume is back.
//
// What we changed is kept in a small record file, so that a run that ended without restoring
// (a crash) is put right at the next start: a stream of the same server run whose volume is still
// the one we set gets its own back.
class StreamGains : public QObject {
    Q_OBJECT
public:
    using Selects = std::function<bool(const PulseStream&)>;

    // On the shared server, recording in the support folder; started.
    static StreamGains& shared();
    // An empty record path keeps no record. `limiterPlugin` names the limiter's LADSPA library
    // (tests give one that is not installed); empty: the usual one.
    StreamGains(PulseAudio& pulse, QString recordPath, QObject* parent = nullptr, QString limiterPlugin = {});
    // Leaves the streams as they are (restoreAll puts them back).
    ~StreamGains() override;

    // Reads the record and follows the server. Until the record is read nothing is written.
    void start();
    PulseAudio& pulse() const { return m_pulse; }
    LimiterSink& limiter() const { return *m_limiter; }

    // Runs once, on this object's thread, when the record has been read and the server connected;
    // not at all when the context is gone by then.
    void whenReady(QObject* context, std::function<void()> run);
    bool ready() const { return m_loaded && m_connected; }

    // Registers a gain after the ones before it; 0 once restoreAll ran.
    quint64 add(Selects selects, std::shared_ptr<Gain> gain);
    void remove(quint64 id);
    // A registered gain's value changed.
    void update();

    // Drops every gain, gives every stream its own volume back and its place outside the limiter,
    // waiting up to `waitMs` for the server's answers; what is not answered stays in the record.
    // True when nothing is left.
    bool restoreAll(int waitMs);

    // The streams whose volume is ours now (tests).
    QList<quint32> held() const { return m_held.keys(); }

    // Both volumes agree within two server units on every channel.
    static bool near(const QList<quint32>& a, const QList<quint32>& b);

signals:
    // A pass wrote or restored something, or let a stream go.
    void passed();

private:
    struct Tap {
        quint64 id;
        Selects selects;
        std::shared_ptr<Gain> gain;
    };
    struct Held {
        QList<quint32> original; // the stream's own volume
        QList<quint32> applied;  // what we set last
        quint64 tap = 0;         // the gain covering it; 0 while its own volume goes back
        int writes = 0;          // writes the server has not answered
        quint64 settleAt = 0;    // the first count of snapshots heard that shows our last write
        QList<quint32> recorded; // what the record says we set: the volume to look for after a crash
        QString identity;
        QStringList rememberedAs; // the server's stream memory's names for it
        quint64 serial = 0;
    };
    // The last volume set on a stream of an application and that stream's own volume: a new
    // stream that starts at what we set was given it by the server's stream restore.
    struct Memo {
        QList<quint32> original;
        QList<quint32> applied;
    };

    void schedule();
    void pass();
    // A stream that is gone may have left what we set in the server's stream memory.
    void forget(const Held& held);
    void write(quint32 index, Held& held, const QList<quint32>& channels);
    void written(quint32 index, quint64 serial, bool accepted);
    bool writing() const;
    // Writes are under way, or the limiter is still there.
    bool busy() const;
    void saveRecord();
    void loaded(const QByteArray& record);
    void serverChanged();
    void becomeReadyIfDue();

    PulseAudio& m_pulse;
    std::unique_ptr<LimiterSink> m_limiter;
    QString m_recordPath;
    QList<Tap> m_taps;
    quint64 m_nextTap = 1;
    QHash<quint32, Held> m_held;
    QSet<quint32> m_released;
    QHash<QString, Memo> m_memo;
    quint32 m_cookie = 0;
    quint64 m_changes = 0; // snapshots heard
    bool m_started = false;
    bool m_loaded = false;
    bool m_connected = false;
    bool m_closed = false;
    bool m_passQueued = false;
    std::optional<QByteArray> m_lastRecord; // none until the first write after loading
    quint64 m_nextSerial = 1;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_whenReady;
};
