#include "selftest/CheckLists.h"

#include "diagnostics/CheckFixtures.h"
#include "island/KeyboardCleaner.h"
#include "media/SystemMedia.h"
#include "monitors/Caffeine.h"
#include "monitors/SystemStats.h"
#include "platform/base/Clock.h"
#include "platform/base/OffMain.h"
#include "platform/files/Defaults.h"
#include "platform/process/HelperProcess.h"
#include "platform/session/KeepAwake.h"
#include "platform/session/SessionBus.h"
#include "platform/system/SMC.h"
#include "platform/system/SystemSampler.h"
#include "platform/x11/KeyCodes.h"
#include "timer/Countdown.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace Checks {

namespace {

using CheckFixtures::KeptSettings;

// The helper's first line fits many times over; a helper that streams more is cut off here.
constexpr qsizetype kHelperBytes = 4096;
constexpr qsizetype kShownCharacters = 80;
// A statistics sample takes milliseconds; one that hangs (a stale network mount) fails the check.
constexpr int kSampleWaitMs = 10000;

Check mediaHelper(const HelperSensorParts& parts) {
    const QString name = QStringLiteral("system media helper reports Now Playing");
    return {name, [parts, name](Recorder& r) {
                const std::optional<QString> library = parts.library ? parts.library() : std::nullopt;
                if (!library) {
                    r.skip(QStringLiteral(
                        "(skipped the Now Playing helper check: the ZorbelMedia library is not beside the program)"));
                    return;
                }
                if (parts.sessionBus && !parts.sessionBus()) {
                    r.skip(QStringLiteral("(skipped the Now Playing helper check: no session bus)"));
                    return;
                }
                const HelperProcess::Launch launch{parts.interpreter, SystemMedia::streamArguments(*library),
                                                   SystemMedia::helperEnvironment()};
                const int timeout = parts.helperTimeoutMs;
                const QString out = QString::fromUtf8(
                    offMain([launch, timeout] { return HelperProcess::firstOutput(launch, kHelperBytes, timeout); }));
                // The helper's first line is a JSON object that always says whether something plays.
                r.check(out.startsWith(u'{') && out.contains(QLatin1String("\"playing\"")),
                        name + " (got " + CheckFixtures::quoted(CheckFixtures::leading(out, kShownCharacters)) + ")");
            }};
}

bool escapeFinishesCleaning() {
    // Key presses as the keyboard grab hands them to the cleaner: Escape, and the key of code 0.
    const auto escape = KeyCodes::keysym(KeyCodes::Escape);
    const auto other = KeyCodes::keysym(0);
    return escape && other && KeyboardCleaner::finishes(*escape) && !KeyboardCleaner::finishes(*other);
}

// Keep-awake on a stand-in that grants every hold, so the checks test the rule for "caffeine.on"
// without holding the user's display awake or needing a screen saver service. The setting is kept
// from before the first check and put back after the second.
struct KeepAwakeRun {
    KeptSettings kept{{QStringLiteral("caffeine.on")}};
    std::unique_ptr<KeepAwake> keepAwake = KeepAwake::standIn();
    Caffeine caffeine{Defaults::shared(), *keepAwake};
};

bool caffeineOn() { return Defaults::shared().boolValue(QStringLiteral("caffeine.on")); }

// The live reading of the processor's temperature through the statistics model.
Check cpuTemperature(const HelperSensorParts& parts) {
    const QString name = QStringLiteral("CPU temperature reads");
    return {name, [parts, name](Recorder& r) {
                SystemStats& stats = parts.stats ? *parts.stats : SystemStats::shared();
                const QStringList keys = offMain([&stats] { return stats.sensors().keys(); });
                if (SystemSampler::cpuKeys(keys).isEmpty()) {
                    r.skip(QStringLiteral("(skipped the live temperature check: no temperature sensor)"));
                    return;
                }
                QEventLoop loop;
                QTimer limit;
                limit.setSingleShot(true);
                QObject::connect(&stats, &SystemStats::sampled, &loop, &QEventLoop::quit);
                QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
                limit.start(kSampleWaitMs);
                stats.poll();
                loop.exec();
                const std::optional<double> t = stats.cpuTemp();
                r.check(t && *t > 10 && *t < 125,
                        name + " (got " + (t ? CheckFixtures::decimal(*t) : QStringLiteral("nil")) + ")");
            }};
}

QByteArray bytes(std::initializer_list<quint8> list) {
    QByteArray out;
    for (const quint8 b : list) out += char(b);
    return out;
}

} // namespace

HelperSensorParts programParts() {
    HelperSensorParts parts;
    parts.library = &SystemMedia::helper;
    parts.sessionBus = &SessionBus::reachable;
    return parts;
}

QList<Check> helperSensorChecks() { return helperSensorChecks(programParts()); }

QList<Check> helperSensorChecks(const HelperSensorParts& parts) {
    auto keepAwake = std::make_shared<std::unique_ptr<KeepAwakeRun>>();
    auto unit = std::make_shared<std::optional<KeptSettings>>();
    const QString fahrenheit = QStringLiteral("stats.fahrenheit");
    return {
        mediaHelper(parts),
        Check::that("Esc finishes keyboard cleaning", escapeFinishesCleaning),
        Check::that("Caffeine from the pill turns its setting on, so a settings change keeps it",
                    [keepAwake] {
                        *keepAwake = std::make_unique<KeepAwakeRun>();
                        (*keepAwake)->caffeine.start(std::nullopt);
                        return caffeineOn();
                    }),
        Check::that("timed Caffeine leaves the setting off",
                    [keepAwake] {
                        if (!*keepAwake) *keepAwake = std::make_unique<KeepAwakeRun>();
                        Caffeine& caffeine = (*keepAwake)->caffeine;
                        caffeine.stop();
                        caffeine.start(now().addSecs(60));
                        const bool held = !caffeineOn() && caffeine.statusText().startsWith(QLatin1String("Until"));
                        caffeine.stop();
                        keepAwake->reset();
                        return held;
                    }),
        Check::that("SMC key code round trip", [] { return SMC::name(SMC::code("Tp01")) == "Tp01"; }),
        // 69.0 as a little-endian single-precision number.
        Check::that("SMC float",
                    [] {
                        return SMC::decode(bytes({0x00, 0x00, 0x8a, 0x42}), "flt ") == 69.0;
                    }),
        Check::that("SMC fixed point",
                    [] {
                        return SMC::decode(bytes({0x45, 0x80}), "sp78") == 69.5 &&
                               SMC::decode(bytes({0x17, 0x70}), "fpe2") == 1500.0;
                    }),
        // A float needs exactly four bytes.
        Check::that("SMC ints and bad sizes",
                    [] {
                        return SMC::decode(bytes({0x01}), "ui8 ") == 1.0 &&
                               !SMC::decode(bytes({0x01, 0x02}), "flt ").has_value();
                    }),
        cpuTemperature(parts),
        Check::that("temperature in °C",
                    [unit, fahrenheit] {
                        unit->emplace(QStringList{fahrenheit});
                        Defaults::shared().set(fahrenheit, false);
                        return SystemStats::temp(68.6) == "69°C" && SystemStats::temp(std::nullopt) == "—";
                    }),
        Check::that("temperature in °F",
                    [unit, fahrenheit] {
                        if (!*unit) unit->emplace(QStringList{fahrenheit});
                        Defaults::shared().set(fahrenheit, true);
                        const bool shown = SystemStats::temp(100.0) == "212°F";
                        unit->reset();
                        return shown;
                    }),
        // The island keeps a paused timer and lets a stopped one go; the countdown is left stopped,
        // a plain timer of 300 s.
        Check::that("a paused timer stays on the notch",
                    [] {
                        Countdown& t = Countdown::shared();
                        t.start(5);
                        t.toggle();
                        return t.paused() && !t.running();
                    }),
        Check::that("a stopped timer leaves the notch",
                    [] {
                        Countdown& t = Countdown::shared();
                        t.stop();
                        return !t.paused();
                    }),
    };
}

} // namespace Checks
