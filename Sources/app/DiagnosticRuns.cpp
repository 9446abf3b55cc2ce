#include "app/DiagnosticRuns.h"

#include "app/AppDelegate.h"
#include "diagnostics/CheckBlocks.h"
#include "island/NotchView.h"
#include "monitors/Battery.h"
#include "monitors/Net.h"
#include "monitors/SystemStats.h"
#include "settings/SettingsData.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"

namespace DiagnosticRuns {

const QList<Checks::Block>& checkBlocks() {
    using namespace Checks;
    static const QList<Block> list{
        {"parsers and formatters", parserChecks},
        {"agent hook bridge", hookBridgeChecks},
        {"island text, lyrics and battery", islandTextChecks},
        {"agent hook exchange", hookExchangeChecks},
        {"face unlock and privacy watch", nullptr},
        {"media position", mediaPositionChecks},
        {"media helper, cleaning, keep-awake, sensors and timers", helperSensorChecks},
        {"focus, stocks, durations, QR, capture and palette", nullptr},
        {"sunrise, Spaces, displays, photos, knocks and watermark", environmentBlockChecks},
        {"accessories, clocks, banners, menu bar, markup, DDC, lyrics, tiles and bars", accessoryChecks},
        {"usage limits, turns, boost limiter, drain and clipboard order", usageLimitChecks},
        {"usage statistics, energy and units", usageChecks},
    };
    return list;
}

QList<Checks::Check> allChecks() { return Checks::all(checkBlocks()); }

SnapshotStage snapshotStage() {
    return {[] {
                registerSettingDefaults();
                AppDelegate::registerHoverCards();
                Battery::shared().poll();
                SystemStats::shared().poll();
                Net::shared().poll();
            },
            [] { return static_cast<QWidget*>(new NotchView); },
            [] {
                SettingsWindow::renderOffScreen();
                SettingsWindow::show(SettingsState::kFirstPane);
                return static_cast<QWidget*>(SettingsWindow::view());
            },
            [](const QString& pane) { SettingsState::shared().setPane(pane); }};
}

} // namespace DiagnosticRuns
