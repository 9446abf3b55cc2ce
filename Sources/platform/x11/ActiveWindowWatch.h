#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QWindow>

#include <cstdint>

// Follows the window manager's active window: each change of _NET_ACTIVE_WINDOW on the root window
// is one activation. Also tells when the list of managed windows changes. Without X11 nothing is
// followed and available() is false.
class ActiveWindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit ActiveWindowWatch(QObject* parent = nullptr);
    ~ActiveWindowWatch() override;

    bool available() const { return m_x11; }
    // The active window now; 0 for none or without X11.
    WId active() const;

    // Asks the window manager to iconify each window (WM_CHANGE_STATE with IconicState), as a
    // taskbar's minimise does. False without X11.
    static bool iconify(const QList<WId>& windows);

signals:
    // Another window became the active one (never 0).
    void activated(WId window);
    // The active window changed, also to none (0) when the last one closed.
    void activeChanged(WId window);
    // A window was mapped or withdrawn (_NET_CLIENT_LIST changed).
    void clientsChanged();

protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void reread();

    bool m_x11 = false;
    uint32_t m_property = 0;
    uint32_t m_clients = 0;
    bool m_clientsQueued = false;
    WId m_last = 0;
    bool m_queued = false;
};
