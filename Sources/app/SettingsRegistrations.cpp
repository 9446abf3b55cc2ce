#include "app/SettingsRegistrations.h"

#include "app/AppDelegate.h"
#include "app/SettingsActionRegistrations.h"
#include "app/SettingsControlsRegistrations.h"
#include "productivity/Agenda.h"
#include "settings/CalendarRows.h"
#include "settings/DynamicRows.h"
#include "settings/SettingsWindow.h"

void registerSettingsWindow() {
    SettingsWindow::setMenuHandlers({
        [] { AppDelegate::delegate().showAbout(); },
        [] { AppDelegate::delegate().showSettings(); },
        [] { AppDelegate::delegate().showTour(); },
    });
    registerSettingsActions();
    // Each live row's view joins here as it is built: DynamicRows::add(id, maker).
    DynamicRows::add(QStringLiteral("calendars"), [](QWidget* parent) {
        return new CalendarList(
            [](QObject* context, std::function<void(const CalendarList::Calendars&)> done) {
                Agenda::shared().loadCalendars(context, std::move(done));
            },
            parent);
    });
    DynamicRows::add(QStringLiteral("upNext"), [](QWidget* parent) {
        return new UpNextRow([] { return Agenda::upNextText(Agenda::shared().next()); },
                             [](QObject* context, std::function<void()> changed) {
                                 QObject::connect(&Agenda::shared(), &Agenda::changed, context, changed);
                             },
                             parent);
    });
    registerSettingsControls();
}
