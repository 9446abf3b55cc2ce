#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <array>
#include <memory>

class QWindow;

// The whole keyboard for this program: an active X11 keyboard grab held by a small window of our own,
// so every key press and release (media, volume and brightness keys too) comes to us and is dropped.
// Each press is reported by its unshifted keysym, so the holder decides which key ends the grab.
// Without X11 there is no grab.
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
    // A key pressed while the grab is held, as its unshifted keysym (0 for a key without one);
    // queued, never inside the event filter.
    void keyPressed(quint32 keysym);

private:
    std::unique_ptr<QWindow> m_window;
    bool m_active = false;
    std::array<quint32, 256> m_keysyms{}; // by keycode, read when the grab is taken
};
