#pragma once

#include "trackers/FocusModes.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class IslandButton;
class SymbolButton;
class SymbolView;
class TextLine;

// The user's Shortcuts as the focus views need them: their names, a fresh listing, a run, and a
// way to hear of new names. The composition root hands in the shortcuts runner's.
struct FocusShortcuts {
    std::function<QStringList()> names;
    std::function<void()> load;
    std::function<void(const QString& name)> run;
    // Calls `changed`, for as long as `context` lives, whenever the names change.
    std::function<void(QObject* context, std::function<void()> changed)> follow;
};

// One focus mode in the Focus tab: its symbol (white on purple while on), name and what switching
// it runs, a menu that binds one of the Shortcuts, and "Turn On"/"Turn Off" once one is bound.
// The binding is the mode's settings key, "None" when unset, shared with the settings window.
class FocusRow : public QWidget {
    Q_OBJECT
public:
    FocusRow(FocusModes& modes, FocusShortcuts shortcuts, FocusModes::Mode mode, QWidget* parent = nullptr);

    // The stored name, "None" when nothing (or nothing but "") is stored.
    QString binding() const;
    bool isOn() const;
    QString subtitle() const;
    // The menu's entries in order: the names, "-" for the divider when there are names, "None".
    QStringList menuEntries() const;
    // What picking a menu entry does.
    void choose(const QString& entry);
    IslandButton* switchButton() const { return m_switch; }
    SymbolButton* menuButton() const { return m_menu; }
    // The symbol's colour and its circle's, as drawn now.
    QColor symbolColor() const;
    QColor circleColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    void openMenu();
    void runBound();

    FocusModes& m_modes;
    FocusShortcuts m_shortcuts;
    FocusModes::Mode m_mode;
    QWidget* m_symbol = nullptr;
    TextLine* m_subtitle = nullptr;
    SymbolButton* m_menu = nullptr;
    IslandButton* m_switch = nullptr;
};
