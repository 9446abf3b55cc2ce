#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <cstdint>

// Whether the desktop draws translucent windows. On X11 that is while a compositing manager owns
// the selection _NET_WM_CM_S<screen>; other sessions (Wayland, offscreen) always compose.
class Compositing : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static Compositing& shared();
    ~Compositing() override;

    bool active() const { return m_active; }
    // Reads the selection owner again (also done on its announcements and on a slow timer).
    void refresh();

signals:
    void activeChanged(bool active);

protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    Compositing();
    bool m_active = true;
    bool m_x11 = false;
    uint32_t m_selection = 0;
    uint32_t m_owner = 0;
    QTimer m_poll;
};
