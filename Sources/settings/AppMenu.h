#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QMenuBar;
class QWidget;

// The settings window's menu bar: "Lumbra" (About, Settings…, Feature Tour…, Hide, Quit), "Edit"
// (Undo, Redo, Cut, Copy, Paste, Select All, acting on the focused text input) and "Window"
// (Minimize, Close, acting on the window). Shortcuts written with ⌘ use Ctrl.
namespace AppMenu {

// What the program does for the items that are not the window's or the text input's own. An item
// whose action is missing is disabled.
struct Handlers {
    std::function<void()> about;
    std::function<void()> settings;
    std::function<void()> tour;
};

enum class Command {
    Separator,
    About,
    Settings,
    Tour,
    Hide,
    Quit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Minimize,
    Close
};
struct Item {
    Command command = Command::Separator;
    QString title; // empty for a separator
    QKeySequence keys;
};
struct Menu {
    QString title;
    QList<Item> items;
};
// The menus and items in order, with their shortcuts.
const QList<Menu>& table();

// Builds the menu bar for the window, which the Hide, Minimize and Close items act on.
QMenuBar* make(QWidget* window, const Handlers& handlers);

// Runs an Edit item (Undo … Select All) on the text input that has the keyboard; nothing happens
// without one.
void editFocused(Command edit);

} // namespace AppMenu
