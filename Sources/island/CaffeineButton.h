#pragma once

#include "island/HeaderButton.h"
#include "island/HeaderMenu.h"
#include "monitors/Caffeine.h"

// The keep-awake header button: a click switches keep-awake, pressing and holding opens the menu of
// fixed durations.
class CaffeineButton : public HeaderButton {
    Q_OBJECT
public:
    explicit CaffeineButton(QWidget* parent = nullptr);

    using Duration = Caffeine::Duration;
    // The keep-awake model's list, shared with the settings rows.
    static const QList<Duration>& durations();
    // The hold menu for the current keep-awake state.
    static QList<HeaderMenuEntry> menuEntries();

private:
    void sync();
};
