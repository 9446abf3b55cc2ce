#pragma once

#include "ui/IslandSlider.h"

#include <QFont>
#include <QWidget>

class TextLine;
class VolumeBoost;

// The output boost control: a bolt, a slider from 1 to 3 and the level, orange while the boost is
// on and quiet while it is off; below it, while boosting, a line when nothing holds the peaks
// down. Follows the boost model wherever it changes.
class BoostRow : public QWidget {
    Q_OBJECT
public:
    explicit BoostRow(QWidget* parent = nullptr);
    BoostRow(VolumeBoost& boost, int pixelSize, QFont::Weight weight, IslandSlider::Size size,
             QWidget* parent = nullptr);

    IslandSlider* slider() const { return m_slider; }
    TextLine* bolt() const { return m_bolt; }
    TextLine* label() const { return m_label; }
    TextLine* note() const { return m_note; }

    static constexpr int kSpacing = 6;

private:
    void sync();

    VolumeBoost& m_boost;
    TextLine* m_bolt;
    IslandSlider* m_slider;
    TextLine* m_label;
    TextLine* m_note;
};
