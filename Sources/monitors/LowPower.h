#pragma once

#include <QObject>
#include <QString>
#include <optional>

class Defaults;
class PowerProfiles;

// The system's power-saving mode, mirrored in "battery.lowPowerMode" both ways: on is
// power-profiles-daemon's "power-saver" profile. The setting follows the daemon at start and on
// each of its changes; flipping the setting asks the daemon (polkit decides), and turning it off
// goes back to the profile that was active before ("balanced" when none is known). A request that
// fails, or that cannot even be sent because no daemon runs, puts the setting back to the system's
// state.
namespace LowPower {

class Mirror : public QObject {
    Q_OBJECT
public:
    Mirror(Defaults& defaults, PowerProfiles& profiles, QObject* parent = nullptr);

    // Copies the system's state into the setting and follows its changes.
    void start();
    // Switches the system to the setting's state when they differ.
    void sync();

    std::optional<bool> last() const { return m_last; }
    bool applying() const { return m_applying; }
    // Requests sent so far.
    int requests() const { return m_requests; }

signals:
    void settled();

private:
    bool systemOn() const;
    void readSystem();
    void finished(bool ok);

    Defaults& m_defaults;
    PowerProfiles& m_profiles;
    std::optional<bool> m_last;
    bool m_applying = false;
    bool m_startAsked = false;
    QString m_before = QStringLiteral("balanced");
    int m_requests = 0;
};

// The mirror on the system's daemon and the shared settings.
Mirror& shared();
void start();
void sync();

} // namespace LowPower
