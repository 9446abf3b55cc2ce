/*
 * Counts reload requests for the whole process; reloadCount() reads the number back.
 */
#include "core/HotKeys.h"

namespace {
int g_reloads = 0;
}

void HotKeys::reload() { ++g_reloads; }

int HotKeys::reloadCount() { return g_reloads; }
