#pragma once

#include "trackers/FocusRow.h"

#include <QWidget>
#include <functional>

class IslandButton;
class QVBoxLayout;
class TextBlock;

// The panel tab of the focus modes: one row per mode, the hint that switching runs a Shortcut,
// "New Shortcut" (the Shortcuts folder) and "Focus Settings" (the desktop's notification
// settings). Each showing reads the desktop's state and the Shortcut names again.
class FocusTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> newShortcut;
        std::function<void(const QString& link)> openLink;
    };
    FocusTab(FocusModes& modes, FocusShortcuts shortcuts, Actions actions, QWidget* parent = nullptr);

    static constexpr const char* kSettingsLink = "x-apple.systempreferences:com.apple.Focus-Settings.extension";

    QList<FocusRow*> rows() const;
    IslandButton* newShortcutButton() const { return m_newShortcut; }
    IslandButton* settingsButton() const { return m_settings; }
    // Why a mode file was not used; hidden while both are fine.
    TextBlock* problemText() const { return m_problem; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    FocusModes& m_modes;
    FocusShortcuts m_shortcuts;
    Actions m_actions;
    QVBoxLayout* m_list = nullptr;
    IslandButton* m_newShortcut = nullptr;
    IslandButton* m_settings = nullptr;
    TextBlock* m_problem = nullptr;
};
