#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

// The program's scheduler: the one-time start of the services that need no panel, the one-second
// tick that drives every periodic poll, and the settings hub that re-applies settings after a change.
class Services : public QObject {
public:
    // A step of the tick or of a settings pass: its name, whether it is due (asked when its turn
    // comes, so it sees what earlier steps changed), and the real call.
    struct Step {
        QString name;
        std::function<bool()> when;
        std::function<void()> call;
    };

    // What the hub reaches beyond its steps; the shared hub uses the real ones, tests their own.
    struct Sources {
        // Runs a step that is due.
        std::function<void(const Step&)> run;
        // The system desktop widget is on screen.
        std::function<bool()> systemWidgetShown;
        // Writes or removes the login item; runs on the hub's worker and says whether it worked.
        std::function<bool(bool on)> writeLoginItem;
        // Caps Lock now; none when unknown.
        std::function<std::optional<bool>()> capsLock;
        // Calls `changed` in `context` whenever Caps Lock may have changed (unset: it is polled).
        std::function<void(QObject* context, std::function<void()> changed)> capsLockChanged;
        // The battery's changes are not all reported, so the tick polls it (unset: polled).
        std::function<bool()> batteryPolled;
        static Sources standard();
    };

    static Services& shared();
    explicit Services(Sources sources, QObject* parent = nullptr);

    void start();
    // One effective tick: nothing at all while "faceUnlockOnly" is on (the count stands still).
    void tick();
    // One settings pass. Changes of the store are gathered per event-loop turn into one pass.
    void settingsChanged();
    // One look of the caps-lock watcher, which runs every kCapsIntervalMs once started.
    void checkCapsLock();
    // Starts the looks: one kCapsIntervalMs after each reported change, or every kCapsIntervalMs
    // without reports. Two presses within one interval leave the state as it was and show nothing.
    void followCapsLock();

    // The tick's steps in order; their conditions read seconds().
    const QList<Step>& tickSteps() const { return m_tickSteps; }
    // A settings pass's steps in order.
    const QList<Step>& settingsSteps() const { return m_settingsSteps; }
    // Effective ticks so far; the first effective tick sees 1.
    qint64 seconds() const { return m_seconds; }
    // Settings passes run so far.
    int passes() const { return m_passes; }
    // A login-item write is on its way.
    bool loginItemBusy() const { return m_loginRequested.has_value(); }

    // The keep-awake step for the stored wish: only an untimed keep-awake follows "caffeine.on".
    enum class KeepAwake { Nothing, Start, Stop };
    static KeepAwake keepAwakeAction(bool wish, bool active, bool timed);

    // How long the caps-lock watcher waits between looks.
    static constexpr int kCapsIntervalMs = 250;

private:
    bool every(qint64 period) const { return m_seconds % period == 0; }
    bool batteryPolled() const { return !m_sources.batteryPolled || m_sources.batteryPolled(); }
    bool loginDue() const;
    void applyLoginItem();

    Sources m_sources;
    QList<Step> m_tickSteps;
    QList<Step> m_settingsSteps;
    Step m_reloadShortcuts;
    qint64 m_seconds = 0;
    int m_passes = 0;
    bool m_started = false;

    // The login item: what was last applied (none: nothing known to be applied) and the latest
    // write still on its way.
    std::optional<bool> m_lastLogin;
    std::optional<bool> m_loginRequested;
    quint64 m_loginRequest = 0;

    QTimer* m_capsTimer = nullptr;
    std::optional<bool> m_lastCaps;
};
