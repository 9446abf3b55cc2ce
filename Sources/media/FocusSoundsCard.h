#pragma once

#include "ui/Card.h"

class FocusSounds;
class IslandButton;
class QComboBox;

// The generated focus sound on the home grid: the kind to play and a Play / Stop button. Choosing
// another kind while it plays switches the sound without stopping it.
class FocusSoundsCard : public Card {
    Q_OBJECT
public:
    explicit FocusSoundsCard(FocusSounds& fs, QWidget* parent = nullptr);

    QComboBox* picker() const { return m_picker; }
    IslandButton* playButton() const { return m_play; }

private:
    void refresh();
    FocusSounds& m_fs;
    QComboBox* m_picker;
    IslandButton* m_play;
};
