/*
 * Creates the shared instance on first use; load() does nothing.
 */
#include "productivity/ShortcutsRunner.h"

ShortcutsRunner& ShortcutsRunner::shared() {
    static ShortcutsRunner* instance = new ShortcutsRunner;
    return *instance;
}

void ShortcutsRunner::load() {}
