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

    // Whether a start can hold anything: false once the last look found no inhibitor at all or the
    // last hold was refused, until a hold is granted again.
    bool available() const;
    // Asks again in the background which inhibitor is there (a service may have come).
    void lookAgain();

    // "Inactive", "Active", "Until " and the end time, or "Unavailable".
    QString statusText() const;

    void start(std::optional<QDateTime> until);
    // Releases what is held, clears the end time and turns "caffeine.on" off.
    void stop();
    // Stops a timed keep-awake once its end has come.
    void tick();
    // Stops when active, else keeps awake without end; says which on the island.
    void toggle();
    // Keeps awake for that many minutes from now, or without end, and says so on the island. When
    // the last look found nothing that can hold the system awake, it looks again and says so once
    // the answer is there: on, or keep-awake is unavailable.
    void keepAwake(std::optional<int> minutes);

signals:
    void activeChanged(bool active);
    void untilChanged();
    void availabilityChanged();

private:
    void setActive(bool active);
    void setUntil(std::optional<QDateTime> until);
    void start(std::optional<QDateTime> until, bool announce);
    void turnOn(std::optional<QDateTime> until, bool announce);
    void granted(bool held);
    void refused();
    void setRefused(bool refused);

    Defaults& m_defaults;
    KeepAwake& m_keepAwake;
    bool m_active = false;
    std::optional<QDateTime> m_until;
    bool m_refused = false;
    // A start made while no service was known, waiting for the hold's answer.
    struct Waiting {
        std::optional<QDateTime> until;
        bool announce; // says on the island how it went
    };
    std::optional<Waiting> m_waiting;
};
