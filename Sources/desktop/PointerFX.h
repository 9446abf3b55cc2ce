#pragma once

#include <QList>
#include <QObject>

class QWidget;

// Pointer effects: a halo around the pointer and the idle-cursor hint, drawn in one overlay window
// per screen. Not built yet: no overlay exists.
class PointerFX : public QObject {
    Q_OBJECT
public:
    static PointerFX& shared();

    // Creates or removes the overlays, the halo and the idle timer per the pointer settings.
    void sync();
    // Removes the monitors and drops the overlays.
    void tearDown();
    // One overlay per screen; empty while the effects are off.
    QList<QWidget*> overlays() const { return m_overlays; }

private:
    QList<QWidget*> m_overlays;
};
