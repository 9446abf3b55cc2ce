#include "desktop/PointerFX.h"

#include "desktop/TextActions.h"
#include "platform/PointerMonitor.h"
#include "platform/PrimarySelection.h"

PointerFX& PointerFX::shared() {
    static PointerFX* instance = new PointerFX;
    return *instance;
}

PointerFX::~PointerFX() = default;

void PointerFX::sync() {
    const bool needed = TextActions::enabled();
    if (needed && !m_monitor)
        setUp();
    else if (!needed && m_monitor)
        tearDown();
}

void PointerFX::setUp() {
    PrimarySelection::shared().start();
    m_monitor = std::make_unique<PointerMonitor>();
    connect(m_monitor.get(), &PointerMonitor::pressed, this,
            [](Qt::MouseButton, QPointF at) { TextActions::mouseDown(at); });
    connect(m_monitor.get(), &PointerMonitor::leftDragged, this, [](QPointF) { TextActions::setDragging(); });
    connect(m_monitor.get(), &PointerMonitor::leftUp, this,
            [](QPointF at, int clicks) { TextActions::mouseUp(clicks, at); });
    m_monitor->start();
}

void PointerFX::tearDown() {
    m_monitor.reset();
    m_overlays.clear();
    TextActions::dismiss();
}
