#pragma once

#include <QObject>
#include <QString>

// Unlocks the screen for an enrolled face, typing the stored login password. Its state lives in
// "faceUnlock.enabled", "faceUnlock.hasPassword", "faceUnlock.threshold" and the keychain, outside
// the settings table. No camera matching or password check exists yet.
class FaceUnlock : public QObject {
    Q_OBJECT
public:
    static FaceUnlock& shared();

    // Loads the face prints and follows screen locking and display sleep.
    void start();
    // Checks the login password and keeps it in the keychain. Returns false, storing nothing, when
    // it could not be checked; nothing can check it yet.
    bool savePassword(const QString& password);

    // Privacy mode: lock the screen when the user leaves or a stranger looks.
    bool privacy() const { return m_privacy; }
    // Switches privacy mode. Without the privacy watch it stays off: nothing would lock.
    void togglePrivacy();

signals:
    void privacyChanged(bool on);

private:
    bool m_privacy = false;
};
