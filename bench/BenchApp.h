#pragma once

// The one application object of the benchmark program (the views need a GUI application), on the
// offscreen platform unless another is asked for, with settings in a temporary folder so no run
// reads or writes the user's own, and the island lent every feature's activities as at launch.
#include "app/Activities.h"
#include "core/IslandActivities.h"

#include <QApplication>
#include <QTemporaryDir>

inline QApplication& benchApplication() {
    static QTemporaryDir config;
    static QApplication* app = [] {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "lumbra_bench";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        registerIslandActivities(IslandActivities::shared());
        return created;
    }();
    return *app;
}
