#pragma once

#include "ui/Card.h"

class AudioControls;
class IslandSlider;
class SymbolButton;
class TextLine;

// The default output on the home grid: a mute button and the volume slider over the device's name.
class SoundCard : public Card {
    Q_OBJECT
public:
    SoundCard(AudioControls& audio, std::function<void()> headerAction, QWidget* parent = nullptr);

    SymbolButton* muteButton() const { return m_mute; }
    IslandSlider* slider() const { return m_slider; }
    QString nameText() const;

private:
    void refresh();
    AudioControls& m_audio;
    SymbolButton* m_mute;
    IslandSlider* m_slider;
    TextLine* m_name;
};
