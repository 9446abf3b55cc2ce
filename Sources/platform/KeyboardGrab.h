#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <memory>

class QWindow;

// The whole keyboard for this program: an active X11 keyboard grab held by a small window of our own,
// so every key press and release (media, volume and brightness keys too) comes to us and is dropped.
// Escape is reported. Without X11 there is no grab.
class KeyboardGrab : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    enum class Result { Taken, NoX11, Refused };

    explicit KeyboardGrab(QObject* parent = nullptr);
    ~KeyboardGrab() override;

    // Main thread. Taking it while held changes nothing and answers Taken.
    Result take();
    void release();
    bool active() const { return m_active; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // A press of Escape while the grab is held (queued, never inside the event filter).
    void escapePressed();

private:
    std::unique_ptr<QWindow> m_window;
    bool m_active = false;
    quint8 m_escape = 0;
};
