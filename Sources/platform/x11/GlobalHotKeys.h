#pragma once

#include "platform/x11/HotKeyTable.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

// Whatever registers system-wide key combinations. The X11 grabs below are the real one; tests put
// a fake in its place.
class HotKeyGrabber {
public:
    virtual ~HotKeyGrabber() = default;
    enum class Grab {
        Grabbed,
        Taken,    // another program holds the combination
        Unusable, // registered under another id already, no such key, no X11
    };
    // Registers the combination of a key code and modifier flags under the id.
    virtual Grab grab(quint32 id, quint16 keyCode, quint32 flags) = 0;
    virtual void ungrabAll() = 0;
    // Called on the main thread from inside the key event with the id of a pressed combination.
    std::function<void(quint32 id)> onPressed;
    // Called on the main thread, once per burst of changes, after the keyboard mapping changed
    // (another layout): the grabbed keycodes may carry other keys now, so grab everything again.
    std::function<void()> onMappingChanged;
};

// Global hot keys as passive key grabs on the root window through Qt's X connection, each with the
// four lock-key variants. BadAccess on any variant means another client owns the combination; it
// then stays unbound and is reported as taken. Without X11 every grab fails.
class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter, public HotKeyGrabber {
    Q_OBJECT
public:
    static GlobalHotKeys& shared();
    ~GlobalHotKeys() override;

    bool available() const { return m_available; }
    Grab grab(quint32 id, quint16 keyCode, quint32 flags) override;
    void ungrabAll() override;

    // Ends the keyboard grab that a pressed combination starts, so keys posted by its action reach
    // the focused window instead of this program. The key counts as held until it is seen up.
    void releaseActiveGrab();

    // Handles one X event; true when it was a key event of a grab.
    bool handleEvent(const void* xcbEvent);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    GlobalHotKeys();
    void pollHeldKey();
    bool isMappingChange(const void* xcbEvent) const;
    void mappingChanged();

    bool m_available = false;
    quint32 m_root = 0;
    HotKeyTable m_table;
    std::optional<quint8> m_activeKey; // the grab started by this key press is in force
    QTimer m_heldPoll;
    quint8 m_heldKey = 0;
    quint8 m_xkbEvent = 0;  // the XKB extension's first event code, 0 without it
    QTimer m_mappingSettle; // one re-grab per burst of mapping events
};
