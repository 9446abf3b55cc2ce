#pragma once

#include "island/HeaderButton.h"
#include "island/HeaderMenu.h"

// The keep-awake header button: a click switches keep-awake, pressing and holding opens the menu of
// fixed durations.
class CaffeineButton : public HeaderButton {
    Q_OBJECT
public:
    explicit CaffeineButton(QWidget* parent = nullptr);

    struct Duration {
        int minutes;
        const char* title;
    };
    static const QList<Duration>& durations();
    // The hold menu for the current keep-awake state.
    static QList<HeaderMenuEntry> menuEntries();

private:
    void sync();
};
