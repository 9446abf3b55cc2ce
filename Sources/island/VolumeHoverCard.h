#pragma once

#include <QWidget>

class AudioControls;
class BoostRow;
class IslandSlider;
class TextLine;
class VolumeBoost;

// The card below the header's volume button: the output volume between a quiet and a loud
// speaker, with its percentage, and the boost row. Shows the stored volume also while muted; it
// has no mute of its own.
class VolumeHoverCard : public QWidget {
    Q_OBJECT
public:
    explicit VolumeHoverCard(QWidget* parent = nullptr);
    VolumeHoverCard(AudioControls& audio, VolumeBoost& boost, QWidget* parent = nullptr);

    IslandSlider* slider() const { return m_slider; }
    TextLine* percent() const { return m_percent; }
    BoostRow* boostRow() const { return m_boost; }

    static constexpr int kSliderWidth = 150;
    static constexpr int kBoostWidth = 230;

private:
    void sync();

    AudioControls& m_audio;
    IslandSlider* m_slider;
    TextLine* m_percent;
    BoostRow* m_boost;
};
