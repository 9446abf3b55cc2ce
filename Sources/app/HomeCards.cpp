#include "app/HomeCards.h"

#include "core/NotchModel.h"
#include "home/BrightnessCard.h"
#include "home/CameraCard.h"
#include "home/ClockCards.h"
#include "home/Displays.h"
#include "home/HomeCard.h"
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
    // Brightness and the camera mirror.
    HomeCard::provide("brightness", [](QWidget* parent) { return new BrightnessCard(Displays::shared(), parent); });
    HomeCard::provide("camera", [](QWidget* parent) { return new CameraCard(parent); });
}
