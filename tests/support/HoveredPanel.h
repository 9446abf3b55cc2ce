#pragma once

// The island's panel on a real display with the global pointer monitor feeding the model's hover
// handler, as the program wires them: what a peer test needs to move the pointer over the panel.
#include "app/InputMonitors.h"
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"

#include <QPointF>
#include <QTest>
#include <cstdio>

struct HoveredPanel {
    explicit HoveredPanel(NotchModel& m) : model(m), panel(m), monitors(&panel, m) {
        model.close();
        monitors.mouseMoved = [this](QPointF p) {
            seen = p;
            model.mouseMoved(p);
        };
    }
    // Starts the monitor, places and shows the panel; false (and why on standard output) when any
    // step fails.
    bool start() {
        QString why;
        if (!monitors.start(&why)) {
            std::printf("the pointer monitor did not start: %s\n", qPrintable(why));
            return false;
        }
        if (!NotchPlacement::place(&panel, model)) return false;
        panel.show();
        return QTest::qWaitForWindowExposed(&panel);
    }

    NotchModel& model;
    NotchPanel panel;
    InputMonitors monitors;
    QPointF seen; // the last position the hover handler got
};
