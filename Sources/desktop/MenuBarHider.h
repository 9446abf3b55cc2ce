#pragma once

#include <QObject>

// Hides status icons behind a divider item until hovered or revealed by key. Not built yet.
class MenuBarHider : public QObject {
    Q_OBJECT
public:
    static MenuBarHider& shared();

    // Creates or removes its items and monitors per the settings.
    void sync();
};
