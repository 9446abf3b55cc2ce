#pragma once

#include <QObject>

// The program's normal way out: the application's quit request, so the shut-down steps run.
// Quit buttons and a Stop aimed at our own process come here instead of killing anything; the
// launch connects `requested` to the application's quit.
class AppQuit : public QObject {
    Q_OBJECT
public:
    static AppQuit& shared();
    // Asks the application to quit once the current event is done.
    static void request();

signals:
    void requested();
};
