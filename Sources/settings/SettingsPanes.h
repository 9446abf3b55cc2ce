#pragma once

#include "settings/SettingsData.h"

// The sections of each pane, one function a pane, each in its own file under panes/.
// The shared "Restore Defaults" section is appended by the table, not here.
namespace SettingsPanes {
QList<Section> generalSections();
QList<Section> behaviorSections();
QList<Section> popupsSections();
QList<Section> callsSections();
QList<Section> allToolsSections();
QList<Section> appearanceSections();
QList<Section> homeSections();
QList<Section> lockScreenSections();
QList<Section> knockSections();
QList<Section> nowPlayingSections();
QList<Section> calendarSections();
QList<Section> stocksSections();
QList<Section> activitySections();
QList<Section> aiUsageSections();
QList<Section> timerSections();
QList<Section> clipboardSections();
QList<Section> quickSearchSections();
QList<Section> filesSections();
QList<Section> screenshotsSections();
QList<Section> rolleoSections();
QList<Section> terminalSections();
QList<Section> windowsSections();
QList<Section> pointerSections();
QList<Section> typingSoundsSections();
QList<Section> faceUnlockSections();
QList<Section> displaysSections();
QList<Section> batterySections();
QList<Section> connectivitySections();
QList<Section> caffeineSections();
QList<Section> permissionsSections();
QList<Section> aboutSections();
QList<Section> tabsSections();
} // namespace SettingsPanes
