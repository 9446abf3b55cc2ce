#pragma once

#include <QObject>

// Per-application volume levels, set as gains on each application's own streams. No audio server
// connection exists yet, so there is never a level to undo.
class AppVolumes : public QObject {
    Q_OBJECT
public:
    static AppVolumes& shared();

    // Puts every stream we changed back to its own level and forgets it.
    void stopAll();
};
