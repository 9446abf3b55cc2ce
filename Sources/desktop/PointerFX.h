#pragma once

#include <QList>
#include <QObject>

#include <memory>

class PointerMonitor;
class QWidget;

// Pointer effects: a halo around the pointer and the idle-cursor hint, drawn in one overlay window
// per screen. The effects are not built yet: no overlay exists. Its pointer monitor feeds the
// selected-text bar while that is on.
class PointerFX : public QObject {
    Q_OBJECT
public:
    static PointerFX& shared();
    ~PointerFX() override;

    // Creates or removes the overlays, the halo and the idle timer per the pointer settings, and
    // the monitor while the text actions need it.
    void sync();
    // Removes the monitors and drops the overlays.
    void tearDown();
    // One overlay per screen; empty while the effects are off.
    QList<QWidget*> overlays() const { return m_overlays; }
    // The pointer monitor, while one runs.
    PointerMonitor* monitor() const { return m_monitor.get(); }

private:
    void setUp();
    QList<QWidget*> m_overlays;
    std::unique_ptr<PointerMonitor> m_monitor;
};
