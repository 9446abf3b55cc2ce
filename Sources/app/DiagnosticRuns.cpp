/*
 * Prepares the program for diagnostic and snapshot runs with sample data in place of the machine's
 * own. snapshotStage() only returns four closures: set up the models, build the island view, open
 * the settings off screen and switch the pane. The set-up closure has to run before the views are
 * built, as they draw from the models it fills.
 */
#include "app/DiagnosticRuns.h"

#include "agents/ClaudeLimits.h"
#include "app/AppDelegate.h"
#include "app/DesktopWidgetViews.h"
#include "app/PaletteItems.h"
#include "island/NotchView.h"
#include "monitors/Battery.h"
#include "monitors/Net.h"
#include "monitors/SystemStats.h"
#include "platform/base/Clock.h"
#include "platform/net/UrlLoader.h"
#include "settings/SettingsData.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"

namespace DiagnosticRuns {

namespace {

// The scenes' battery: a laptop on a 96 W charger at 52 %, with a month of history behind it, so
// every machine draws the same pages.
void showSampleBattery() {
    PowerSupply::Sources s;
    s.description = {{"Current Capacity", 52},
                     {"Power Source State", "AC Power"},
                     {"Is Charging", true},
                     {"Time to Full Charge", 141}};
    s.smart = {{"Amperage", 725},
               {"RemainingCapacity", 2624},
               {"FullChargeCapacity", 4337},
               {"NominalChargeCapacity", 4337},
               {"DesignCapacity", 4985},
               {"CycleCount", 312},
               {"Temperature", 3046},
               {"AdapterDetails", QVariantMap{{"Watts", 96}}}};
    Battery& b = Battery::shared();
    b.applySources(s);
    b.applyHealth(s.smart);
    // A working day on battery, an evening on the charger, every day of the month.
    QList<BatterySample> history;
    // The history ends at the program's clock, not directly at the system time, so a run with a
    // fixed clock gets the same samples again.
    const QDateTime end = Clock::current().now();
    // 288 steps of 300 seconds make a day, so this gives 8640 samples over 30 days, counted down
    // so that the oldest comes first and the last falls on end.
    for (qint64 step = 30 * 288 - 1; step >= 0; --step) {
        const QDateTime at = end.addSecs(-step * 300);
        const double hour = at.time().hour() + at.time().minute() / 60.0;
        // At 12:00 the level is 100 - 4 * 7.5 = 70, and at 18:00 both slopes meet at 25. Charging
        // reaches 100 at 20:30, and min() holds it there until midnight.
        const int level = hour < 8    ? 100
                          : hour < 18 ? int(100 - (hour - 8) * 7.5)
                                      : std::min(100, int(25 + (hour - 18) * 30));
        history << BatterySample{at, level};
    }
    b.showHistory(history);
}

} // namespace

void stayOnThisMachine() {
    // Comes first, so the loader is already restricted when the models are touched.
    UrlLoader::keepToThisMachine();
    ClaudeLimits::shared().showSample(Clock::current().now());
    // An address from a range reserved for documentation, so no real one appears in a picture.
    Net::shared().showSamplePublicIP(QStringLiteral("203.0.113.24"));
}

SnapshotStage snapshotStage() {
    return {[] {
                // Must precede the polls below, which could otherwise start requests.
                stayOnThisMachine();
                registerSettingDefaults();
                AppDelegate::registerHoverCards();
                PaletteItems::install();
                registerDesktopWidgets();
                showSampleBattery();
                // Polled once by hand, so the first picture doesn't depend on a timer having
                // fired.
                SystemStats::shared().poll();
                Net::shared().poll();
            },
            [] { return static_cast<QWidget*>(new NotchView); },
            [] {
                // Has to be set before show(), or the window would appear on the screen.
                SettingsWindow::renderOffScreen();
                SettingsWindow::show(SettingsState::kFirstPane);
                return static_cast<QWidget*>(SettingsWindow::view());
            },
            [](const QString& pane) { SettingsState::shared().setPane(pane); }};
}

} // namespace DiagnosticRuns
