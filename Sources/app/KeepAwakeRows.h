#pragma once

#include "settings/CaffeineRows.h"

class Caffeine;

// The keep-awake model as the settings rows see it.
class CaffeineRowsSource : public KeepAwakeSource {
public:
    // Looks again which inhibitor is there, so rows made now show what is true now.
    explicit CaffeineRowsSource(Caffeine& caffeine, QObject* parent = nullptr);

    bool active() const override;
    bool available() const override;
    QString statusText() const override;
    void start(std::optional<QDateTime> until) override;
    void stop() override;
    QList<Duration> durations() const override;

private:
    Caffeine& m_caffeine;
};
