#pragma once

#include <QObject>

// The calendar status item, shown while "calendar.menuBar" is on. Not built yet.
class CalendarMenu : public QObject {
    Q_OBJECT
public:
    static CalendarMenu& shared();

    void sync();
    // Refreshes the item's image and the next event's title.
    void update();
};
