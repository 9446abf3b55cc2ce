#pragma once

#include <QObject>

class Defaults;

// Output boost: raises everything but our own sound above the system volume, up to three times.
// The level survives restarts in "volumeBoost.level". No boost backend exists yet, so applying a
// level changes nothing on the system.
class VolumeBoost : public QObject {
    Q_OBJECT
public:
    static VolumeBoost& shared();

    explicit VolumeBoost(Defaults& defaults, QObject* parent = nullptr);

    // 1.0 means no boost.
    double level() const { return m_level; }
    // Clamps to 1...3 and stores the value.
    void setLevel(double level);

    // Brings the system's output in line with the level.
    void apply();

signals:
    void levelChanged(double level);

private:
    Defaults& m_defaults;
    double m_level = 1.0;
};
