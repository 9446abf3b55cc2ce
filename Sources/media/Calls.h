#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

// The call in progress in another application (Zoom, Teams...), found by its use of the microphone.
// No detection runs yet, so no call is ever published.
class Calls : public QObject {
    Q_OBJECT
public:
    struct Call {
        QString name;  // display name of the call application
        QString appID; // its bundle identifier
        QDateTime since;
        bool operator==(const Call&) const = default;
    };

    static Calls& shared();

    const std::optional<Call>& active() const { return m_active; }
    void setActive(const std::optional<Call>& call);

    // Looks for a call in the background; skipped while an earlier look still runs.
    void poll();

signals:
    void activeChanged();

private:
    std::optional<Call> m_active;
};
