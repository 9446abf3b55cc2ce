/*
 * Turns one static table of menus into a QMenuBar. While the bar is built, each command is
 * resolved to a function: a handler lent by the caller, a method of the window, a quit request or
 * an edit of the focused text input. The table holds only titles and shortcuts, so a new item
 * needs both an entry there and a case in make().
 */
#include "settings/AppMenu.h"

#include "core/AppQuit.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace AppMenu {

// Built on the first call and shared from then on. An entry written as {} keeps Item's default
// command, Separator, and so becomes a dividing line.
const QList<Menu>& table() {
    using C = Command;
    static const QList<Menu> menus = {
        {QStringLiteral("Lumbra"),
         {
             {C::About, QStringLiteral("About Lumbra"), {}},
             {},
             {C::Settings, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma)},
             {C::Tour, QStringLiteral("Feature Tour…"), {}},
             {},
             {C::Hide, QStringLiteral("Hide Lumbra"), QKeySequence(Qt::CTRL | Qt::Key_H)},
             {C::Quit, QStringLiteral("Quit Lumbra"), QKeySequence(Qt::CTRL | Qt::Key_Q)},
         }},
        {QStringLiteral("Edit"),
         {
             {C::Undo, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z)},
             {C::Redo, QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
             {},
             {C::Cut, QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X)},
             {C::Copy, QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C)},
             {C::Paste, QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V)},
             {C::SelectAll, QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A)},
         }},
        {QStringLiteral("Window"),
         {
             {C::Minimize, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M)},
             {C::Close, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W)},
         }},
    };
    return menus;
}

namespace {

// A template because the three Qt input classes offer the same editing methods without a common
// base that declares them. The result tells whether the widget was of this type, not whether
// anything changed; a null focus fails the cast and gives false.
template <class Input> bool edit(QWidget* focus, Command command) {
    auto* input = qobject_cast<Input*>(focus);
    if (!input) return false;
    switch (command) {
    case Command::Undo: input->undo(); break;
    case Command::Redo: input->redo(); break;
    case Command::Cut: input->cut(); break;
    case Command::Copy: input->copy(); break;
    case Command::Paste: input->paste(); break;
    case Command::SelectAll: input->selectAll(); break;
    default: break;
    }
    return true;
}

} // namespace

void editFocused(Command command) {
    QWidget* focus = QApplication::focusWidget();
    // The chain stops at the first type that matches. The three classes do not derive from one
    // another, so their order does not affect the result.
    if (!edit<QLineEdit>(focus, command) && !edit<QTextEdit>(focus, command)) edit<QPlainTextEdit>(focus, command);
}

QMenuBar* make(QWidget* window, const Handlers& handlers) {
    // The pointer turns null when the window is destroyed, and the window actions then do nothing.
    QPointer<QWidget> target(window);
    const auto onWindow = [target](void (QWidget::*act)()) -> std::function<void()> {
        return [target, act] {
            if (target) (target->*act)();
        };
    };
    // Used only while the bar is built, so it may capture by reference. The functions it returns
    // outlive this call and hold copies of what they need.
    const auto runner = [&](Command c) -> std::function<void()> {
        switch (c) {
        case Command::About: return handlers.about;
        case Command::Settings: return handlers.settings;
        case Command::Tour: return handlers.tour;
        case Command::Hide: return onWindow(&QWidget::hide);
        case Command::Quit: return [] { AppQuit::request(); };
        case Command::Minimize: return onWindow(&QWidget::showMinimized);
        // Closing the settings window hides it.
        case Command::Close: return onWindow(&QWidget::hide);
        case Command::Separator: return {};
        // The Edit commands arrive here. A new command without a case of its own would too, and
        // editFocused() would ignore it.
        default: return [c] { editFocused(c); };
        }
    };

    auto* bar = new QMenuBar(window);
    bar->setPalette(SettingsLook::palette());
    bar->setFont(Look::font(13));
    for (const Menu& m : table()) {
        QMenu* menu = bar->addMenu(m.title);
        menu->setPalette(SettingsLook::palette());
        menu->setFont(Look::font(13));
        for (const Item& item : m.items) {
            if (item.command == Command::Separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(item.title);
            action->setShortcut(item.keys);
            const std::function<void()> run = runner(item.command);
            // A handler the caller left empty gives an empty function, which disables the item and
            // with it its shortcut.
            action->setEnabled(bool(run));
            // Calling an empty std::function throws, hence the test. The focused widget is looked
            // up when the item is triggered, not when the menu is made.
            if (run) QObject::connect(action, &QAction::triggered, action, [run] { run(); });
        }
    }
    return bar;
}

} // namespace AppMenu
