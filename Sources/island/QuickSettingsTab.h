#pragma once

#include <QWidget>

// The quick-settings tab: toggles for common settings, "hideInFullScreen" among them while
// "qs.hideInFullScreen" is on. Draws nothing yet.
class QuickSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit QuickSettingsTab(QWidget* parent = nullptr);
};
