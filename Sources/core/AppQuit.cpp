/*
 * Keeps one object, made on first use and never deleted, whose signal carries the quit request.
 */
#include "core/AppQuit.h"

AppQuit& AppQuit::shared() {
    static AppQuit* instance = new AppQuit;
    return *instance;
}

void AppQuit::request() { emit shared().requested(); }
