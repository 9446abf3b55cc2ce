#pragma once

#include <QDateTime>
#include <QObject>
#include <optional>

// The forecast for "weather.city" or the current location. No forecast source is connected yet,
// so the model never updates.
class Weather : public QObject {
    Q_OBJECT
public:
    static Weather& shared();

    // Time of the last successful update; none before the first.
    std::optional<QDateTime> updated() const { return m_updated; }

    // Finds the place and fetches the forecast in the background.
    void refresh();

private:
    std::optional<QDateTime> m_updated;
};
