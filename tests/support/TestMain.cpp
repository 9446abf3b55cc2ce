// Shared test entry: each test process gets its own temporary HOME and XDG folders, so nothing
// touches the user's files, a Qt application on the offscreen platform, and the island lent every
// feature's activities as at launch.
#include "app/Activities.h"
#include "core/IslandActivities.h"
#include "platform/net/UrlLoader.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

// Under the sanitizers any report ends the process, so it fails the test that made it; leaks are not
// reported, as Qt and the libraries below it keep allocations until exit. The environment's
// ASAN_OPTIONS and UBSAN_OPTIONS still win; the programs a test starts get the same.
#define LUMBRA_ASAN_DEFAULTS "halt_on_error=1:detect_leaks=0"
#define LUMBRA_UBSAN_DEFAULTS "halt_on_error=1:print_stacktrace=1"
extern "C" const char* __asan_default_options() { return LUMBRA_ASAN_DEFAULTS; }
extern "C" const char* __ubsan_default_options() { return LUMBRA_UBSAN_DEFAULTS; }

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + "/lumbra-test-XXXXXX");
    if (!home.isValid()) return 2;
    const QByteArray root = home.path().toUtf8();
    const auto sub = [&](const char* name) {
        const QByteArray p = root + "/" + name;
        QDir().mkpath(QString::fromUtf8(p));
        return p;
    };
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", sub(".config"));
    qputenv("XDG_DATA_HOME", sub(".local/share"));
    qputenv("XDG_CACHE_HOME", sub(".cache"));
    qputenv("XDG_STATE_HOME", sub(".local/state"));
    const QByteArray runtime = sub("runtime");
    QFile::setPermissions(QString::fromUtf8(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("ASAN_OPTIONS")) qputenv("ASAN_OPTIONS", LUMBRA_ASAN_DEFAULTS);
    if (!qEnvironmentVariableIsSet("UBSAN_OPTIONS")) qputenv("UBSAN_OPTIONS", LUMBRA_UBSAN_DEFAULTS);
    // The user's session bus (and the keyring and agents behind it) is never ours to ask: a test
    // that needs a bus starts a private one. Without an address the bus library looks only in the
    // private runtime folder above, or starts a bus for a test's own X server. A test process
    // started by another one keeps the bus its parent handed it.
    if (qEnvironmentVariableIsEmpty("LUMBRA_TEST_PROCESS")) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("LUMBRA_TEST_PROCESS", "1");
    }
    // Nothing a test does reaches beyond this computer; test servers listen on loopback.
    UrlLoader::keepToThisMachine();

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumbra");
    registerIslandActivities(IslandActivities::shared());
    return RUN_ALL_TESTS();
}
