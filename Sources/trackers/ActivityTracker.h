#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class PointerMonitor;
class ActiveWindowWatch;

// One calendar day of counting.
struct ActivityDay {
    qint64 keys = 0;
    qint64 clicks = 0;
    double mm = 0;               // pointer travel
    QHash<QString, double> apps; // seconds in front, by the application's display name

    bool operator==(const ActivityDay& o) const = default;
};

// Daily counters of keys, clicks, pointer travel and seconds per front application, kept for 90
// days in "Activity/days.json". Nothing leaves the machine, and no key's identity is kept: only
// how many. Main thread only; the tick's periodic save writes on a worker.
class ActivityTracker : public QObject {
    Q_OBJECT
public:
    using Day = ActivityDay;
    using Days = QMap<QString, Day>;

    // What each tick reads from the system; replaceable so tests need no screen or X server.
    struct Inputs {
        std::function<QPointF()> pointer;
        // Seconds since the last input of any kind; none when the system cannot say.
        std::function<std::optional<double>()> idleSeconds;
        // The display name of the front regular application; none for no such application.
        std::function<std::optional<QString>()> frontApp;
        // Millimetres per screen point, asked once, at the first measured movement.
        std::function<double()> mmPerPoint;
    };
    // The pointer, the screen saver's idle time, the active window's application and the primary
    // screen's physical size.
    static Inputs systemInputs(QObject* owner);

    static ActivityTracker& shared();
    ActivityTracker(const QString& file, Defaults& defaults, Inputs inputs, QObject* parent = nullptr);
    ~ActivityTracker() override;

    // Counts clicks while "activity.enabled" is on; forgets the last pointer position when it goes off.
    void sync();
    void tick();
    void keyPressed();
    // One button press anywhere (the click monitor's handler).
    void clicked();
    // Drops days older than 90 and writes the file (0600), after any write still on its way. An
    // unreadable file found at start is moved aside to "days.json.bad" first, so the history it
    // may still hold is not lost.
    void save();
    // Forgets every day's application seconds, keeping the other counters, and saves.
    void clearScreenTime();

    // Puts a made-up record in place of today's for pictures of the views; from then on nothing
    // is written, so the sample never reaches the file.
    void showSample(const Day& day);

    Day today() const;
    // Every stored day, by reference; views read `today` instead.
    const Days& days() const { return m_days; }
    QString file() const { return m_file; }
    bool clickMonitorInstalled() const { return bool(m_clicks); }

    // "2026-03-14": the local calendar day of a moment, four-digit year, sortable as text.
    static QString key(const QDateTime& moment);
    // Every day object must hold "keys" and "clicks" as integers, "mm" as a number and "apps" as
    // an object of numbers; anything else makes the whole file unreadable.
    static std::optional<Days> decode(const QByteArray& json);
    static QByteArray encode(const Days& days);

    static constexpr int kSaveTicks = 60;
    static constexpr double kIdleSeconds = 60;
    static constexpr qint64 kRetentionSeconds = 7'776'000;

signals:
    // The counters changed; at most about four times a second.
    void changed();

private:
    struct Written {
        bool saved = false;
        bool badFile = false; // still to be set aside
        QString why;
    };
    void update(const std::function<void(Day&)>& change);
    void announce();
    void prune();
    // The same save with the write on a worker; skipped while one is on its way.
    void saveInBackground();
    static Written write(const QString& file, const Days& days, bool badFile);
    // Takes the finished write's outcome, once.
    void settle();
    void take(const Written& w);

    QString m_file;
    Defaults& m_defaults;
    Inputs m_inputs;
    Days m_days;
    std::optional<QPointF> m_lastMouse;
    std::optional<double> m_mmPerPoint;
    int m_unsaved = 0;
    bool m_badFile = false;
    bool m_saveFailing = false;
    bool m_sample = false;
    bool m_announcePending = false;
    std::unique_ptr<PointerMonitor> m_clicks;
    QFuture<Written> m_writing; // the write on its way, until settled
};

// A number of seconds as "59m" or "1h 2m"; hours are not capped at a day. Values that are not a
// finite number of seconds read as "0m".
QString duration(double seconds);
