#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

// Follows one property of the root window (the window manager's _NET_CURRENT_DESKTOP, for one):
// `changed` once per burst of PropertyNotify events for it. Without X11 nothing is followed and
// available() is false.
class RootPropertyWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit RootPropertyWatch(const char* property, QObject* parent = nullptr);
    ~RootPropertyWatch() override;

    bool available() const { return m_x11; }

signals:
    void changed();

protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    bool m_x11 = false;
    uint32_t m_property = 0;
    bool m_queued = false;
};
