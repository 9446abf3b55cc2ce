/*
 * Turns a tab value into that tab's own widget and wraps it in a layout without margins, so the
 * view fills the whole body. The constructor builds the view once and offers no way to swap it, so
 * another tab means another TabContent. The static build() can also be used without the wrapper,
 * and focusShortcuts() supplies the functions through which the focus tab reaches the shared
 * shortcuts runner.
 */
#include "island/TabContent.h"

#include "agents/AIUsageTab.h"
#include "calendar/CalendarTab.h"
#include "calendar/RemindersTab.h"
#include "clipboard/ClipboardTab.h"
#include "clipboard/ShelfTab.h"
#include "desktop/TerminalTab.h"
#include "home/HomeControlsTab.h"
#include "home/HomeTab.h"
#include "home/MirrorTab.h"
#include "island/AllToolsTab.h"
#include "island/QuickSettingsTab.h"
#include "media/MixerTab.h"
#include "media/NowPlayingTab.h"
#include "notifications/NotificationsTab.h"
#include "platform/apps/FileManager.h"
#include "platform/files/ShortcutScripts.h"
#include "quicktools/RolleoTab.h"
#include "quicktools/TranslateTab.h"
#include "quicktools/calculator/CalculatorTab.h"
#include "quicktools/emoji/EmojiTab.h"
#include "quicktools/launcher/LauncherTab.h"
#include "quicktools/notes/NotesTab.h"
#include "quicktools/search/SearchTab.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "quicktools/shortcuts/ShortcutsTab.h"
#include "quicktools/todo/TodoTab.h"
#include "quicktools/updates/UpdatesTab.h"
#include "settings/SettingsActions.h"
#include "timer/TimerTab.h"
#include "trackers/ActivityTab.h"
#include "trackers/FocusTab.h"
#include "trackers/StocksTab.h"

#include <QVBoxLayout>

// The QWidget base is complete before the members are set, so this can already serve as the view's
// parent and own it.
TabContent::TabContent(Tab tab, QWidget* parent) : QWidget(parent), m_tab(tab), m_view(build(tab, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
}

FocusShortcuts TabContent::focusShortcuts() {
    // The functions are matched by position: read the names, load them, run one by name, subscribe
    // to changes of the names. They capture nothing from a TabContent and look up the shared
    // runner at each call, so they may outlive the widget that asked for them.
    return {[] { return ShortcutsRunner::shared().names(); }, [] { ShortcutsRunner::shared().load(); },
            [](const QString& name) { ShortcutsRunner::shared().run(name); },
            [](QObject* context, std::function<void()> changed) {
                // With context as the receiver, Qt drops the connection when that object is
                // destroyed, so the callback does not run for a view that is gone. A caller should
                // pass an object that lives no longer than what its callback touches.
                QObject::connect(&ShortcutsRunner::shared(), &ShortcutsRunner::namesChanged, context, changed);
            }};
}

// Each tab view reads its own shared models and settings. Whether the tab is enabled is not looked
// at here: the island model decides which tab is current.
QWidget* TabContent::build(Tab tab, QWidget* parent) {
    // There is no default case, so a compiler that checks enum switches can point out a new tab
    // that has no view yet.
    switch (tab) {
    case Tab::Home: return new HomeTab(parent);
    case Tab::NowPlaying: return new NowPlayingTab(parent);
    case Tab::Mixer: return new MixerTab(parent);
    case Tab::Shelf: return new ShelfTab(parent);
    case Tab::Clipboard: return new ClipboardTab({}, parent); // only the menu-bar popup passes a callback
    case Tab::Calculator: return new CalculatorTab(parent);
    case Tab::Notes: return new NotesTab(parent);
    case Tab::Reminders: return new RemindersTab(parent);
    case Tab::AiUsage: return new AIUsageTab(parent);
    case Tab::Apps: return new UpdatesTab(parent);
    case Tab::Timer: return new TimerTab(parent);
    case Tab::Calendar: return new CalendarTab(parent);
    case Tab::Todo: return new TodoTab(parent);
    case Tab::Search: return new SearchTab(parent);
    case Tab::Translate: return new TranslateTab(parent);
    case Tab::Emoji: return new EmojiTab(parent);
    case Tab::Launcher: return new LauncherTab(parent);
    case Tab::Shortcuts: return new ShortcutsTab(parent);
    case Tab::Rolleo: return new RolleoTab(parent);
    case Tab::Terminal: return new TerminalTab(parent);
    case Tab::Focus:
        // "New Shortcut" opens the Shortcuts folder (made 0700 when missing).
        return new FocusTab(FocusModes::shared(), focusShortcuts(),
                            {[] { FileManager::openFolder(ShortcutScripts::folder()); }, SettingsActions::open},
                            parent);
    // The function itself is handed over, not called: nothing opens while the tab is being built.
    case Tab::Mirror: return new MirrorTab(SettingsActions::open, parent);
    case Tab::Stocks: return new StocksTab(parent);
    case Tab::Activity: return new ActivityTab(parent);
    case Tab::Notifications: return new NotificationsTab(parent);
    case Tab::HomeKit: return new HomeControlsTab(parent);
    case Tab::QuickSettings: return new QuickSettingsTab(parent);
    case Tab::AllTools: return new AllToolsTab(parent);
    }
    // Reaching this point is undefined behaviour in a release build, so a tab made from a stored
    // number must be checked before it gets here.
    Q_UNREACHABLE();
    return nullptr;
}
