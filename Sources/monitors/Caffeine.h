#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class Defaults;
class KeepAwake;

// Keep-awake: holds the display awake until turned off or until a chosen time. "caffeine.on" is the
// stored wish for an untimed keep-awake. While the desktop offers no inhibition the model stays
// inactive rather than claim an effect it does not have, and a hold the system refuses turns it
// inactive again.
class Caffeine : public QObject {
    Q_OBJECT
public:
    static Caffeine& shared();

    // The fixed keep-awake durations, in the order every menu and row offers them.
    struct Duration {
        int minutes;
        const char* title;
    };
    static const QList<Duration>& durations();

    // Holds the inhibition through KeepAwake::shared().
    explicit Caffeine(Defaults& defaults, QObject* parent = nullptr);
    Caffeine(Defaults& defaults, KeepAwake& keepAwake, QObject* parent = nullptr);

    bool active() const { return m_active; }
    // End of a timed keep-awake; none for an untimed one.
    std::optional<QDateTime> until() const { return m_until; }

    // "Inactive", "Active", or "Until " and the end time.
    QString statusText() const;

    void start(std::optional<QDateTime> until);
    // Releases what is held, clears the end time and turns "caffeine.on" off.
    void stop();
    // Stops a timed keep-awake once its end has come.
    void tick();
    // Stops when active, else keeps awake without end; says which on the island.
    void toggle();
    // Keeps awake for that many minutes from now, or without end, and says so on the island. While
    // nothing can hold the system awake it says keep-awake is unavailable instead.
    void keepAwake(std::optional<int> minutes);

signals:
    void activeChanged(bool active);
    void untilChanged();

private:
    void setActive(bool active);
    void setUntil(std::optional<QDateTime> until);
    void refused();

    Defaults& m_defaults;
    KeepAwake& m_keepAwake;
    bool m_active = false;
    std::optional<QDateTime> m_until;
};
