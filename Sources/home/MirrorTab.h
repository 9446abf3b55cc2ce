#pragma once

#include "platform/camera/CameraAccess.h"

#include <QWidget>
#include <functional>

class CameraPreview;
class IslandButton;

// The panel's mirror tab: the mirrored camera filling the tab, or, when the camera is refused,
// why and a way to the camera's settings. Whether the camera may be used is read once, when the
// tab is made.
class MirrorTab : public QWidget {
    Q_OBJECT
public:
    using OpenLink = std::function<void(const QString& link)>;

    explicit MirrorTab(OpenLink openLink, QWidget* parent = nullptr);
    MirrorTab(CameraAccess::Status status, OpenLink openLink, QWidget* parent = nullptr);

    CameraAccess::Status status() const { return m_status; }
    CameraPreview* preview() const { return m_preview; }
    IslandButton* settingsButton() const { return m_settings; }

    static constexpr double kRadius = 18;
    static constexpr auto kRefused = "Lumbra isn't allowed to use the camera.";
    static constexpr auto kSettingsLink = "x-apple.systempreferences:com.apple.preference.security?Privacy_Camera";

private:
    CameraAccess::Status m_status;
    CameraPreview* m_preview = nullptr;
    IslandButton* m_settings = nullptr;
};
