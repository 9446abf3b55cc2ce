/*
 * Files one factory per home card under a string id, so that the grid can build a card from its id
 * without knowing its class or the model behind it. Each factory takes the parent widget and
 * returns a new card, wired to the shared model it shows and, where it leads somewhere, to a
 * callback that opens a tab or header page. The factories capture nothing and look their models up
 * when called, so cards built twice show the same state. The scene runner is the exception: it is
 * created and installed during registration itself.
 */
#include "app/HomeCards.h"

#include "agents/AIUsage.h"
#include "agents/AIUsageCard.h"
#include "app/HomeScenes.h"
#include "calendar/Agenda.h"
#include "calendar/AgendaCards.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardCards.h"
#include "clipboard/Shelf.h"
#include "core/NotchModel.h"
#include "home/BrightnessCard.h"
#include "home/CameraCard.h"
#include "home/ClockCards.h"
#include "home/ColorsCard.h"
#include "home/Displays.h"
#include "home/HomeCard.h"
#include "home/HomeControlsCard.h"
#include "home/LinksCard.h"
#include "home/MenuBarCard.h"
#include "home/QuickActionsCard.h"
#include "home/UnreadCard.h"
#include "island/Capture.h"
#include "island/Header.h"
#include "island/SystemCard.h"
#include "media/AudioControls.h"
#include "media/FocusSounds.h"
#include "media/FocusSoundsCard.h"
#include "media/NowPlaying.h"
#include "media/NowPlayingCard.h"
#include "media/SoundCard.h"
#include "monitors/Battery.h"
#include "monitors/BatteryCard.h"
#include "monitors/Caffeine.h"
#include "monitors/Devices.h"
#include "monitors/DevicesCard.h"
#include "monitors/Net.h"
#include "monitors/NetworkCard.h"
#include "monitors/SpacesCard.h"
#include "monitors/SystemStats.h"
#include "monitors/Weather.h"
#include "monitors/WeatherCard.h"
#include "quicktools/calculator/CalcHistory.h"
#include "quicktools/calculator/CalculatorCard.h"
#include "quicktools/emoji/EmojiCard.h"
#include "quicktools/launcher/AppsCard.h"
#include "quicktools/launcher/Launcher.h"
#include "quicktools/notes/NoteCard.h"
#include "quicktools/notes/Notes.h"
#include "quicktools/shortcuts/ShortcutsCard.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "quicktools/todo/TasksCard.h"
#include "quicktools/todo/Todos.h"
#include "quicktools/updates/Updates.h"
#include "quicktools/updates/UpdatesCard.h"
#include "timer/Countdown.h"
#include "timer/TimerCard.h"
#include "tools/ColorPicker.h"
#include "trackers/ActivityCards.h"
#include "trackers/ActivityTracker.h"
#include "trackers/FocusCard.h"
#include "trackers/FocusModes.h"
#include "trackers/Stocks.h"
#include "trackers/StocksCard.h"

namespace {

// Wraps a header page in a callback for a card to keep. The page is captured by value because the
// callback is called long after this function has returned, and the model is looked up at each
// call.
std::function<void()> toggle(HeaderPage page) {
    return [page] { NotchModel::shared().show(page); };
}

// Fills the callbacks of the quick actions card. They capture nothing, so the returned struct can
// be copied or outlive this call freely; each one reaches its feature at the moment it is called.
QuickActionsCard::Actions quickActions() {
    QuickActionsCard::Actions a;
    a.shot = [] { Capture::screenshot(); };
    a.record = [] { Capture::record(); };
    a.color = &ColorPicker::pick;
    a.awake = [] { Caffeine::shared().toggle(); };
    // The panel is closed before the lock is asked for, so that the island is not left open when
    // the session locks.
    a.lock = [] {
        NotchModel::shared().close();
        Header::lockScreen();
    };
    // Starts the same shared countdown that the "timer" card shows and the "shortcut.pomodoro" hot
    // key starts. It has nothing to do with the "focus" card, which shows FocusModes.
    a.focus = [] { Countdown::shared().startPomodoro(); };
    return a;
}

} // namespace

// The ids are plain strings that the compiler does not check: a misspelt one still builds, but
// leaves the card unregistered under the id it is meant to have. Each id is used once here. A card
// is created with the parent it is given, and by Qt's rules that parent deletes it, so the
// factories keep no pointer to what they make.
void registerHomeCards() {
    HomeCard::provide("audio", [](QWidget* parent) {
        return new NowPlayingCard(NowPlaying::shared(), HomeCard::open(Tab::NowPlaying), parent);
    });
    HomeCard::provide("weather", [](QWidget* parent) { return new WeatherCard(Weather::shared(), parent); });
    // Battery and system lead to a page of the island's header through toggle(), whereas the cards
    // using HomeCard::open lead to a tab.
    HomeCard::provide("battery", [](QWidget* parent) {
        return new BatteryCard(Battery::shared(), toggle(HeaderPage::Battery), parent);
    });
    HomeCard::provide("system", [](QWidget* parent) {
        return new SystemCard(SystemStats::shared(), toggle(HeaderPage::Stats), parent);
    });
    HomeCard::provide("network", [](QWidget* parent) { return new NetworkCard(Net::shared(), parent); });
    HomeCard::provide("clock", [](QWidget* parent) { return new ClockCard(parent); });
    HomeCard::provide("worldClock", [](QWidget* parent) { return new WorldClockCard(parent); });
    HomeCard::provide("stocks", [](QWidget* parent) {
        return new StocksCard(Stocks::shared(), HomeCard::open(Tab::Stocks), parent);
    });
    HomeCard::provide("focus", [](QWidget* parent) {
        return new FocusCard(FocusModes::shared(), HomeCard::open(Tab::Focus), parent);
    });

    // quick actions, colours, timer, focus sounds, usage, sound, spaces, updates, devices
    HomeCard::provide("quickActions", [](QWidget* parent) { return new QuickActionsCard(quickActions(), parent); });
    // Calls the same picker as the colour button of the quick actions card.
    HomeCard::provide("colors", [](QWidget* parent) { return new ColorsCard(&ColorPicker::pick, parent); });
    HomeCard::provide("timer", [](QWidget* parent) {
        return new TimerCard(Countdown::shared(), HomeCard::open(Tab::Timer), parent);
    });
    HomeCard::provide("focusSounds",
                      [](QWidget* parent) { return new FocusSoundsCard(FocusSounds::shared(), parent); });
    HomeCard::provide("aiUsage", [](QWidget* parent) {
        return new AIUsageCard(AIUsage::shared(), HomeCard::open(Tab::AiUsage), parent);
    });
    // The id and the tab differ in name: the sound card opens the Mixer tab.
    HomeCard::provide("sound", [](QWidget* parent) {
        return new SoundCard(AudioControls::shared(), HomeCard::open(Tab::Mixer), parent);
    });
    HomeCard::provide("spaces", [](QWidget* parent) { return new SpacesCard(SpacesCard::live(), parent); });
    // Opens Tab::Apps, while the card with the id "apps" further down opens Tab::Launcher. Take
    // care not to swap the two when changing either.
    HomeCard::provide("updates", [](QWidget* parent) {
        return new UpdatesCard(Updates::shared(), HomeCard::open(Tab::Apps), parent);
    });
    HomeCard::provide("devices", [](QWidget* parent) { return new DevicesCard(Devices::shared(), parent); });
    // Home scenes and Shortcuts, both through the shared runner.
    SceneRunner::setShared(&HomeScenes::shared());
    // This card and the shortcuts card below end up at the same ShortcutsRunner, so a script
    // started from one shows as running in the other's model too.
    HomeCard::provide("home", [](QWidget* parent) {
        return new HomeControlsCard(HomeScenes::shared(), HomeCard::open(Tab::HomeKit), parent);
    });
    HomeCard::provide("shortcuts", [](QWidget* parent) {
        return new ShortcutsCard(ShortcutsRunner::shared(), HomeCard::open(Tab::Shortcuts), parent);
    });
    // Other programs' tray icons and launcher badges, from the session bus.
    HomeCard::provide("menuBar", [](QWidget* parent) { return new MenuBarCard(parent); });
    HomeCard::provide("unread", [](QWidget* parent) { return new UnreadCard(parent); });
    // Today's activity and screen time.
    HomeCard::provide("activity", [](QWidget* parent) {
        return new ActivityCard(ActivityTracker::shared(), HomeCard::open(Tab::Activity), parent);
    });
    // Reads the same tracker as the activity card but is given no tab to open.
    HomeCard::provide("screenTime",
                      [](QWidget* parent) { return new ScreenTimeCard(ActivityTracker::shared(), parent); });
    // Brightness and the camera mirror.
    HomeCard::provide("brightness", [](QWidget* parent) { return new BrightnessCard(Displays::shared(), parent); });
    HomeCard::provide("camera", [](QWidget* parent) { return new CameraCard(parent); });
    // agenda, tasks, notes, clipboard, shelf and saved items
    HomeCard::provide("upNext", [](QWidget* parent) {
        return new UpNextCard(Agenda::shared(), HomeCard::open(Tab::Calendar), parent);
    });
    HomeCard::provide("calendar", [](QWidget* parent) {
        return new AgendaCard(Agenda::shared(), HomeCard::open(Tab::Calendar), parent);
    });
    HomeCard::provide("reminders", [](QWidget* parent) {
        return new RemindersCard(Agenda::shared(), HomeCard::open(Tab::Reminders), parent);
    });
    HomeCard::provide(
        "tasks", [](QWidget* parent) { return new TasksCard(Todos::shared(), HomeCard::open(Tab::Todo), parent); });
    HomeCard::provide("note", [](QWidget* parent) { return new NoteCard(Notes::shared(), parent); });
    HomeCard::provide("clipboard", [](QWidget* parent) {
        return new ClipboardCard(Clipboard::shared(), HomeCard::open(Tab::Clipboard), parent);
    });
    HomeCard::provide(
        "shelf", [](QWidget* parent) { return new ShelfCard(Shelf::shared(), HomeCard::open(Tab::Shelf), parent); });
    HomeCard::provide("calculator", [](QWidget* parent) {
        return new CalculatorCard(CalcHistory::shared(), HomeCard::open(Tab::Calculator), parent);
    });
    HomeCard::provide("emoji", [](QWidget* parent) { return new EmojiCard(HomeCard::open(Tab::Emoji), parent); });
    HomeCard::provide("links", [](QWidget* parent) { return new LinksCard(parent); });
    // The empty braces pass a default-made third argument. They have to stay, since the parent
    // comes fourth.
    HomeCard::provide("apps", [](QWidget* parent) {
        return new AppsCard(Launcher::shared(), HomeCard::open(Tab::Launcher), {}, parent);
    });
}
