/*
 * Plays a sound on lock and unlock, and flashes a message on unlock if that is switched on. The
 * settings are read at each event, so a change counts from the next one without connecting again.
 */
#include "app/LockSounds.h"

#include "core/NotchModel.h"
#include "platform/audio/Sounds.h"
#include "platform/files/Defaults.h"
#include "platform/session/ScreenLock.h"

namespace LockSounds {

void start() { follow(ScreenLock::shared()); }

void follow(ScreenLock& lock) {
    // Following the same lock twice would connect twice and play each sound double.
    QObject::connect(&lock, &ScreenLock::locked, &lock, &LockSounds::locked);
    QObject::connect(&lock, &ScreenLock::unlocked, &lock, &LockSounds::unlocked);
}

void locked() {
    const auto& d = Defaults::shared();
    if (d.boolValue("lockScreen.sounds")) Sounds::play(d.stringOr("lockScreen.lockSound", "Default"));
}

void unlocked() {
    const auto& d = Defaults::shared();
    if (d.boolValue("lockScreen.sounds")) Sounds::play(d.stringOr("lockScreen.unlockSound", "Blow"));
    if (d.boolValue("lockScreen.unlockAnimation"))
        NotchModel::shared().flash(HUD::message("lock.open.fill", "Unlocked", Qt::white), 1.5);
}

} // namespace LockSounds
