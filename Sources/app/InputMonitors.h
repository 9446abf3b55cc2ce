#pragma once

#include "core/IslandKeys.h"
#include "core/NotchModel.h"
#include "platform/x11/PointerMonitor.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class NotchPanel;

// The island's only input from the pointer and the keys, installed once at launch:
// pointer moves and drags anywhere feed the hover handler (global and local, one call per
// event-loop turn); a left or right press outside the island closes the open, unpinned panel;
// right clicks and keys delivered to the notch panel follow IslandKeys.
class InputMonitors : public QObject {
    Q_OBJECT
public:
    explicit InputMonitors(NotchPanel* panel, NotchModel& model = NotchModel::shared(), QObject* parent = nullptr);
    ~InputMonitors() override;

    // Installs the monitors. False with the reason when the global pointer monitor is unavailable
    // (no X11); the local ones run regardless.
    bool start(QString* why = nullptr);

    // The hover handler every pointer location goes to; the launch code sets it to the model's
    // mouseMoved. Nothing is called while it is empty.
    std::function<void(QPointF)> mouseMoved;

    PointerMonitor& pointer() { return m_pointer; }

    // A left or right press seen by the global monitor, at the pointer's location.
    void mouseDown(QPointF location);
    // A right click or key delivered to the notch panel; true when it was handled and swallowed.
    bool panelEvent(QEvent* event);
    IslandKeys::State panelState() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A visible passing window of the panel's own (a menu, a hover card) lies there: the press
    // went to the panel. A press in any other window, ours (the settings window) or another
    // program's, closes the unpinned panel.
    bool panelWindowAt(QPointF location) const;

    QPointer<NotchPanel> m_panel;
    NotchModel& m_model;
    PointerMonitor m_pointer;
    bool m_started = false;
};
