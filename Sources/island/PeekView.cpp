#include "island/PeekView.h"

#include "core/IslandActivities.h"
#include "island/CollapsedView.h"

PeekView::PeekView(NotchModel& model, const IslandPill& pill, QWidget* parent) : QWidget(parent), m_kind(pill.kind) {
    if (!pill.peek || !pill.peek->view) return;
    const IslandPill::PeekHost host{model, [&model](QWidget* parent) { return new CollapsedView(model, parent); }};
    m_content = pill.peek->view(host, this);
    if (m_content) m_content->setGeometry(rect());
}

void PeekView::resizeEvent(QResizeEvent*) {
    if (m_content) m_content->setGeometry(rect());
}
