#include "app/HomeCards.h"

#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardCards.h"
#include "clipboard/Shelf.h"
#include "core/NotchModel.h"
#include "home/ClockCards.h"
#include "home/HomeCard.h"
#include "home/LinksCard.h"
#include "island/SystemCard.h"
#include "media/NowPlaying.h"
#include "media/NowPlayingCard.h"
#include "monitors/Battery.h"
#include "monitors/BatteryCard.h"
#include "monitors/Net.h"
#include "monitors/NetworkCard.h"
#include "monitors/SystemStats.h"
#include "monitors/Weather.h"
#include "monitors/WeatherCard.h"
#include "productivity/Agenda.h"
#include "productivity/AgendaCards.h"
#include "productivity/AppsCard.h"
#include "productivity/CalcHistory.h"
#include "productivity/CalculatorCard.h"
#include "productivity/EmojiCard.h"
#include "productivity/Launcher.h"
#include "productivity/NoteCard.h"
#include "productivity/Notes.h"
#include "productivity/TasksCard.h"
#include "productivity/Todos.h"
#include "trackers/Stocks.h"
#include "trackers/StocksCard.h"

namespace {

std::function<void()> toggle(HeaderPage page) {
    return [page] { NotchModel::shared().show(page); };
}

} // namespace

void registerHomeCards() {
    HomeCard::provide("audio", [](QWidget* parent) {
        return new NowPlayingCard(NowPlaying::shared(), HomeCard::open(Tab::NowPlaying), parent);
    });
    HomeCard::provide("weather", [](QWidget* parent) { return new WeatherCard(Weather::shared(), parent); });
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
    HomeCard::provide("apps", [](QWidget* parent) {
        return new AppsCard(Launcher::shared(), HomeCard::open(Tab::Launcher), {}, parent);
    });
}
