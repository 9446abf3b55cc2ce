#pragma once

#include "platform/audio/AudioProcesses.h"

#include <QDateTime>
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Defaults;

struct IslandPill;

// The call in progress in another application (Zoom, Teams...), found by its use of the microphone:
// a process, not ours, recording a real source whose application is in the call table.
class Calls : public QObject {
    Q_OBJECT
public:
    struct Call {
        QString name;  // display name of the call application
        QString appID; // its bundle identifier
        QDateTime since;
        bool operator==(const Call&) const = default;
    };
    // One row of the call table.
    struct Match {
        QString prefix;
        QString name;
        QString appID;
        bool operator==(const Match&) const = default;
    };

    static Calls& shared();
    // The pill's call face, and the call bar the open panel shows while a call lasts.
    static IslandPill islandPill();
    explicit Calls(Defaults& defaults, QObject* parent = nullptr);

    const std::optional<Call>& active() const { return m_active; }
    void setActive(const std::optional<Call>& call);
    int misses() const { return m_misses; }
    bool busy() const { return m_busy; }

    // One detection step, about every 2 s: the pass runs off the main thread; skipped while an
    // earlier pass still runs.
    void poll();
    // Applies a pass's result: a new call, the same call kept, or a miss (the third in a row ends it).
    void update(const std::optional<Match>& result);

    // The first row whose prefix starts the bundle identifier (case-sensitive).
    static std::optional<Match> match(const QString& bundleID);
    // The first process, other than `ownPid`, that records and matches a row.
    static std::optional<Match> detect(const QList<AudioProcess>& processes, qint64 ownPid);

    // The application's icon from its desktop entry, learned off the main thread when its call
    // was detected; a null icon when it has none.
    static QIcon icon(const QString& bundleID);
    // Looks the icon up (reads files: off the main thread) unless it is known already.
    static void learnIcon(const QString& bundleID);
    // Brings the active call's application to the front (nothing until the launch installs the
    // running applications).
    void showApp();

    // Where the pass reads the processes; any thread.
    std::function<QList<AudioProcess>()> processes = &AudioProcesses::list;

signals:
    void activeChanged();

private:
    Defaults& m_defaults;
    std::optional<Call> m_active;
    int m_misses = 0;
    bool m_busy = false;
};
