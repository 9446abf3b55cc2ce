#include "app/HomeCards.h"

#include "app/HomeScenes.h"
#include "core/NotchModel.h"
#include "home/ClockCards.h"
#include "home/HomeCard.h"
#include "home/HomeControlsCard.h"
#include "home/MenuBarCard.h"
#include "home/UnreadCard.h"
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
#include "productivity/ShortcutsCard.h"
#include "productivity/ShortcutsRunner.h"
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

    // Home scenes and Shortcuts, both through the shared runner.
    SceneRunner::setShared(&HomeScenes::shared());
    HomeCard::provide("home", [](QWidget* parent) {
        return new HomeControlsCard(HomeScenes::shared(), HomeCard::open(Tab::HomeKit), parent);
    });
    HomeCard::provide("shortcuts", [](QWidget* parent) {
        return new ShortcutsCard(ShortcutsRunner::shared(), HomeCard::open(Tab::Shortcuts), parent);
    });
    // Other programs' tray icons and launcher badges, from the session bus.
    HomeCard::provide("menuBar", [](QWidget* parent) { return new MenuBarCard(parent); });
    HomeCard::provide("unread", [](QWidget* parent) { return new UnreadCard(parent); });
}
