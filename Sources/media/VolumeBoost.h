#pragma once

#include "media/AppVolumes.h"

#include <QObject>
#include <functional>
#include <memory>

class Defaults;
class NotchModel;

// Output boost: plays everything but our own sound and the applications with a level of their
// own louder than the system volume allows, up to three times. The level survives restarts in
// "volumeBoost.level".
class VolumeBoost : public QObject {
    Q_OBJECT
public:
    static VolumeBoost& shared();

    VolumeBoost(Defaults& defaults, AppVolumes& apps, NotchModel& notch, QObject* parent = nullptr);
    ~VolumeBoost() override;

    // 1.0 means no boost.
    double level() const { return m_level; }
    // The boost is on.
    bool on() const { return m_level > 1.005; }
    // Clamps to 1...3, stores the value and applies it.
    void set(double level);

    // Brings the tap in line with the level.
    void apply();
    // Builds the running tap anew (new default output, per-application taps changed).
    void rebuild();
    bool running() const { return bool(m_tap); }
    // Boosting, with nothing to hold the peaks down: the sound server cannot run the limiter.
    bool unlimited() const;

    // Builds the boost tap; empty: the real one on the mixer's stream gains. Scenes and view tests,
    // which run without a sound server, put in AppTap::idle.
    std::function<std::unique_ptr<AppTap>(AppTap::Selects selects, float gain)> makeTap;

signals:
    void levelChanged(double level);
    // Whether the limiter can run may have changed.
    void limiterChanged();

private:
    void setStored(double level);

    Defaults& m_defaults;
    AppVolumes& m_apps;
    NotchModel& m_notch;
    double m_level = 1.0;
    std::unique_ptr<AppTap> m_tap;
};
