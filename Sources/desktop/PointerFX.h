#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class KeyMonitor;
class PointerMonitor;
class PointerOverlay;
class QWindow;

// Pointer effects for demos and recordings: a halo that follows the pointer and squeezes while a
// button is held, click ripples, a trail, a spotlight while ⌃⌥ are held, and hiding the pointer
// once it rests. They are drawn in one click-through overlay per screen, which exists only while a
// compositing manager runs (without one a translucent window would paint its screen black). The
// same pointer monitor feeds the selected-text bar and the resting-pointer clock, with or without
// overlays.
class PointerFX : public QObject {
    Q_OBJECT
public:
    static PointerFX& shared();
    ~PointerFX() override;

    // What the effects need from beyond this folder, handed over by the application.
    struct Hooks {
        std::function<bool()> lowPower; // Low Power Mode is on
    };
    void install(Hooks hooks);

    // Applies the settings: the monitor, the overlays, the halo and the idle timer.
    void sync();
    // Removes the monitor and the overlays and forgets the halo and the dimming; the idle timer
    // stays. The application calls `sync` afterwards when the screens changed.
    void tearDown();

    QList<QWindow*> overlays() const;
    PointerMonitor* monitor() const { return m_monitor.get(); }
    bool cursorHidden() const { return m_cursorHidden; }
    bool idleTimerRunning() const { return m_idleTimer.isActive(); }

    // The events, as the monitors report them (public so tests drive them without a server).
    void press(Qt::MouseButton button, QPointF at);
    void release(Qt::MouseButton button, QPointF at);
    void move(QPointF at, bool leftDrag = false);
    // The modifier keys now held (KeyCodes flags), after each change.
    void modifiersChanged(quint32 flags);
    void checkIdle();

    // Replaces the pointer's hiding and showing (tests).
    void setCursorControl(std::function<void(bool hidden)> control) { m_cursorControl = std::move(control); }
    // Overlays at these frames instead of the screens', whether or not a compositor runs (tests).
    void setOverlayFrames(std::optional<QList<QRect>> frames) { m_frames = std::move(frames); }
    QList<PointerOverlay*> overlayItems() const;

    // --- pieces, public for tests ---

    struct Wants {
        bool enabled = false, ripples = false, halo = false, spotlight = false, textActions = false;
        QString trail = "Off";
    };
    static Wants read();
    // Whether anything draws or listens: an effect on, or the text actions.
    static bool needsOverlays(const Wants& w);
    // The trail in effect: "Off" while the effects are off or none is chosen.
    static QString trail(bool enabled, const std::optional<QString>& chosen);
    static QColor color(const std::optional<QString>& theme);
    // Seconds of rest before the pointer hides: 3, 5, or 10 for any other value.
    static double idleDelay(const QString& hideIdle);
    // Whether the held modifiers (restricted to ⇧⌃⌥⌘) are exactly ⌃⌥.
    static bool spotKeys(quint32 flags);
    // A four-pointed star: eight vertices alternating 2r at 0°, 90°, … and 0.6r at 45°, 135°, …
    static QPolygonF star(double r);

private:
    PointerFX();
    void startMonitor();
    void listenToKeys(bool on);
    void buildOverlays();
    void dropOverlays();
    // The overlay under a global point, or the first; with the point in its coordinates.
    std::optional<std::pair<PointerOverlay*, QPointF>> here(QPointF at) const;
    void moved(QPointF at);
    void spot(bool on);
    void ripple(bool twice, QPointF at);
    void dot(QPointF at);
    void showCursor();
    void setCursorHidden(bool hidden);

    Hooks m_hooks;
    std::unique_ptr<PointerMonitor> m_monitor;
    std::shared_ptr<KeyMonitor> m_keys; // the session's key listener, while the spotlight is on
    QObject* m_keyContext = nullptr;
    QList<PointerOverlay*> m_overlays;
    QList<QRect> m_overlayFrames;      // global, one per overlay
    QPointer<PointerOverlay> m_haloOn; // the overlay holding the halo, if any
    bool m_spot = false;
    QPointF m_last;
    double m_lastDot = 0; // seconds of the monotonic clock
    double m_hue = 0;
    QTimer m_idleTimer;
    qint64 m_lastMotionNs = 0;
    bool m_cursorHidden = false;
    std::function<void(bool)> m_cursorControl;
    std::optional<QList<QRect>> m_frames;
};
