#include "platform/x11/PanelFocus.h"

namespace {
PanelFocus* g_focus = nullptr;
}

PanelFocus* PanelFocus::current() { return g_focus; }

void PanelFocus::install(PanelFocus* focus) { g_focus = focus; }
