// From a key press handed to the key watcher to the first sound of its click on the sink: a
// private `pulseaudio -n` with a null sink, its monitor recorded in 20 ms fragments. The figure
// includes up to one recording fragment, so it is an upper bound of the real onset. Skipped when
// pulseaudio is not installed.
#include "BenchApp.h"

#include "desktop/KeyWatcher.h"
#include "desktop/TypingSounds.h"
#include "platform/audio/ClickStream.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// Polls the condition while running pending Qt events, so work delivered through the event loop
// can make it true. The condition is tested before the deadline, so one that already holds
// succeeds even with no time left.
bool waitFor(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

void BM_KeyToClickOnset(benchmark::State& state) {
    benchApplication();
    const QString exe = QStandardPaths::findExecutable("pulseaudio");
    if (exe.isEmpty()) {
        state.SkipWithError("pulseaudio is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString runtime = dir.path() + "/runtime";
    QDir().mkpath(runtime);
    const QString socket = dir.path() + "/pulse";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("HOME", dir.path());
    env.remove("PULSE_SERVER");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    // Declared after dir and therefore destroyed before it: QProcess kills a daemon still running
    // before the directory with its socket is removed.
    QProcess daemon;
    daemon.setProcessEnvironment(env);
    // With -n the default startup script is skipped, so only the two modules named here are
    // loaded: the null sink and the socket.
    daemon.start(exe, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=no",
                       "--realtime=no", "--log-target=stderr", "-L", "module-null-sink sink_name=one", "-L",
                       "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"});
    if (!daemon.waitForStarted(3000)) {
        state.SkipWithError("pulseaudio did not start");
        return;
    }
    // Set before the client below is made, so that it connects to the private server and not to
    // the user's.
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    {
        PulseAudio pulse;
        pulse.start();
        if (!waitFor([&] { return pulse.snapshot().connected && pulse.snapshot().sink("one"); }, 5000)) {
            state.SkipWithError("the sound server never answered");
            return;
        }
        std::atomic<qint64> lastSound{0}; // steady-clock nanoseconds of the latest non-zero fragment
        // Stamps a fragment on arrival, once, at its first sample above the threshold; where in
        // the fragment the sound began is not taken into account.
        auto rec = pulse.record("one.monitor", "bench", 1, 44100, [&](const float* data, size_t n, int) {
            for (size_t i = 0; i < n; ++i)
                if (std::abs(data[i]) > 1e-4f) {
                    lastSound.store(Clock::now().time_since_epoch().count());
                    return;
                }
        });
        Defaults defaults{QString()};
        defaults.set("typingSounds.enabled", true);
        defaults.set("typingSounds.volume", 100);
        TypingSounds sounds(defaults, [] { return 1.0; });
        sounds.prepare();
        // Waiting for the stream here keeps its setup out of the first click's time.
        if (!rec || !waitFor([&] { return sounds.stream()->ready(); }, 5000)) {
            state.SkipWithError("no stream");
            return;
        }
        KeyWatcher::Sinks sinks;
        sinks.click = [&sounds](quint16 code) { sounds.click(code); };
        // 80'000'000 ns is 80 ms, the length of four silent fragments. lastSound starts at 0, so
        // the first round has no earlier click to wait out.
        for (auto _ : state) {
            // Silence first, so the onset is this click's.
            waitFor([&] { return Clock::now().time_since_epoch().count() - lastSound.load() > 80'000'000; }, 2000);
            const auto start = Clock::now();
            KeyWatcher::handle(0, 0, false, defaults, sinks);
            // Only a stamp later than start counts, so a previous click's sound cannot end the
            // wait.
            const bool heard = waitFor([&] { return lastSound.load() > start.time_since_epoch().count(); }, 2000);
            if (!heard) {
                state.SkipWithError("the click never reached the sink");
                break;
            }
            // The time runs to the stamp, not to the moment waitFor noticed it: a start at 5.000 s
            // and a stamp at 5.030 s give 30 ms.
            state.SetIterationTime(
                std::chrono::duration<double>(Clock::duration(lastSound.load()) - start.time_since_epoch()).count());
        }
        rec.reset();
    }
    // The client is gone by now; later benchmarks in this process must not look for the private
    // socket.
    qunsetenv("PULSE_SERVER");
    daemon.terminate();
    daemon.waitForFinished(3000);
}
// Manual time leaves the wait for silence out of the figure.
BENCHMARK(BM_KeyToClickOnset)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
