#pragma once

#include "ui/Card.h"

class CameraPreview;
class IslandButton;

// The home grid's camera card: "Show Mirror" until clicked, then the mirrored camera in a rounded
// frame for as long as the card lives.
class CameraCard : public Card {
    Q_OBJECT
public:
    explicit CameraCard(QWidget* parent = nullptr);

    bool on() const { return m_preview != nullptr; }
    IslandButton* button() const { return m_button; }
    CameraPreview* preview() const { return m_preview; }

    static constexpr double kRadius = 8;

private:
    IslandButton* m_button;
    CameraPreview* m_preview = nullptr;
};
