// Shared test entry: each test process gets its own temporary HOME and XDG folders, so nothing
// touches the user's files, a Qt application on the offscreen platform, and the island lent every
// feature's activities as at launch.
#include "app/Activities.h"
#include "core/IslandActivities.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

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

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumbra");
    registerIslandActivities(IslandActivities::shared());
    return RUN_ALL_TESTS();
}
