#include "island/PillButton.h"

#include "core/InputGate.h"
#include "core/Motion.h"
#include "core/NotchModel.h"
#include "island/KeyboardCleaner.h"
#include "lockscreen/FaceUnlock.h"
#include "media/AudioControls.h"
#include "monitors/Caffeine.h"
#include "platform/files/Defaults.h"
#include "timer/Countdown.h"
#include "tools/CameraGuard.h"
#include "tools/Dictation.h"
#include "tools/Palette.h"
#include "tools/QRScan.h"
#include "tools/ScrollShot.h"
#include "tools/SongID.h"

namespace PillButtons {

const QList<PillButton>& allCases() {
    using P = PillButton;
    static const QList<PillButton> all{P::IdentifySong,  P::Stats,   P::Ports,   P::Volume, P::Caffeine,
                                       P::CleanKeyboard, P::Camera,  P::Privacy, P::Qr,     P::ScrollShot,
                                       P::Dictation,     P::Palette, P::Timer};
    return all;
}

QString id(PillButton button) {
    switch (button) {
    case PillButton::IdentifySong: return QStringLiteral("identifySong");
    case PillButton::Stats: return QStringLiteral("stats");
    case PillButton::Ports: return QStringLiteral("ports");
    case PillButton::Volume: return QStringLiteral("volume");
    case PillButton::Caffeine: return QStringLiteral("caffeine");
    case PillButton::CleanKeyboard: return QStringLiteral("cleanKeyboard");
    case PillButton::Camera: return QStringLiteral("camera");
    case PillButton::Privacy: return QStringLiteral("privacy");
    case PillButton::Qr: return QStringLiteral("qr");
    case PillButton::ScrollShot: return QStringLiteral("scrollShot");
    case PillButton::Dictation: return QStringLiteral("dictation");
    case PillButton::Palette: return QStringLiteral("palette");
    case PillButton::Timer: return QStringLiteral("timer");
    }
    return {};
}

std::optional<PillButton> fromId(const QString& raw) {
    for (PillButton b : allCases())
        if (id(b) == raw) return b;
    return std::nullopt;
}

QString icon(PillButton button) {
    switch (button) {
    case PillButton::IdentifySong: return QStringLiteral("shazam.logo");
    case PillButton::Stats: return QStringLiteral("gauge.with.dots.needle.50percent");
    case PillButton::Ports: return QStringLiteral("network");
    case PillButton::Volume:
        return AudioControls::shared().muted() ? QStringLiteral("speaker.slash.fill")
                                               : QStringLiteral("speaker.wave.2.fill");
    case PillButton::Caffeine:
        return Caffeine::shared().active() ? QStringLiteral("cup.and.saucer.fill") : QStringLiteral("cup.and.saucer");
    case PillButton::CleanKeyboard: return QStringLiteral("keyboard");
    case PillButton::Camera:
        return CameraGuard::shared().live() ? QStringLiteral("web.camera.fill") : QStringLiteral("web.camera");
    case PillButton::Privacy:
        return FaceUnlock::shared().privacy() ? QStringLiteral("lock.shield.fill") : QStringLiteral("lock.shield");
    case PillButton::Qr: return QStringLiteral("qrcode.viewfinder");
    case PillButton::ScrollShot: return QStringLiteral("arrow.up.and.down.square");
    case PillButton::Dictation: return QStringLiteral("waveform");
    case PillButton::Palette: return QStringLiteral("command");
    case PillButton::Timer:
        return Countdown::shared().running() ? QStringLiteral("pause.fill") : QStringLiteral("timer");
    }
    return {};
}

QString title(PillButton button) {
    switch (button) {
    case PillButton::IdentifySong: return QStringLiteral("Identify Song");
    case PillButton::Stats: return QStringLiteral("System Stats");
    case PillButton::Ports: return QStringLiteral("Ports");
    case PillButton::Volume: return AudioControls::shared().muted() ? QStringLiteral("Unmute") : QStringLiteral("Mute");
    case PillButton::Caffeine:
        return Caffeine::shared().active() ? QStringLiteral("Turn Off Caffeine") : QStringLiteral("Turn On Caffeine");
    case PillButton::CleanKeyboard: return QStringLiteral("Clean Keyboard");
    case PillButton::Camera:
        return Defaults::shared().boolValue("cameraGuard") ? QStringLiteral("Disarm Camera Guard")
                                                           : QStringLiteral("Arm Camera Guard");
    case PillButton::Privacy:
        return FaceUnlock::shared().privacy() ? QStringLiteral("Turn Off Privacy Mode")
                                              : QStringLiteral("Turn On Privacy Mode");
    case PillButton::Qr: return QStringLiteral("Scan QR Code");
    case PillButton::ScrollShot: return QStringLiteral("Scrolling Screenshot");
    case PillButton::Dictation:
        return Dictation::shared().listening() ? QStringLiteral("Stop Dictating") : QStringLiteral("Dictate");
    case PillButton::Palette: return QStringLiteral("Command Palette");
    case PillButton::Timer: {
        const Countdown& t = Countdown::shared();
        if (t.running()) return QStringLiteral("Pause Timer");
        return t.paused() ? QStringLiteral("Resume Timer") : QStringLiteral("Start Timer");
    }
    }
    return {};
}

void run(PillButton button) {
    NotchModel& island = NotchModel::shared();
    switch (button) {
    case PillButton::IdentifySong: SongID::identify(); break;
    case PillButton::Stats: Motion::animate([&] { island.show(HeaderPage::Stats); }); break;
    case PillButton::Ports: Motion::animate([&] { island.show(HeaderPage::Ports); }); break;
    case PillButton::Volume: AudioControls::shared().setMuted(!AudioControls::shared().muted()); break;
    case PillButton::Caffeine: Caffeine::shared().toggle(); break;
    case PillButton::CleanKeyboard: KeyboardCleaner::start(false); break;
    case PillButton::Camera: CameraGuard::shared().toggleArmed(); break;
    case PillButton::Privacy: FaceUnlock::shared().togglePrivacy(); break;
    case PillButton::Qr: QRScan::scan(); break;
    case PillButton::ScrollShot:
        if (!InputGate::requireAccessibility()) break;
        island.close();
        ScrollShot::start();
        break;
    case PillButton::Dictation: Dictation::shared().toggle(); break;
    case PillButton::Palette: Palette::show(); break;
    case PillButton::Timer: Countdown::shared().headerToggle(); break;
    }
}

} // namespace PillButtons
