#pragma once

#include "platform/x11/ClientWindows.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class QScreen;
class QWidget;

// Our own capture selection: the screens are frozen without our windows, then shown full-screen in
// overlay windows. Dragging chooses an area, a click chooses the window under the pointer (the whole
// screen over the desktop), or in colour mode the one pixel under it; in region mode only a drag
// counts, and one of 20 points or less either way cancels. Escape cancels. The overlay deletes
// itself once it has answered.
class CaptureOverlay : public QObject {
    Q_OBJECT
public:
    enum class Mode { Area, Color, Region };

    // How long our windows stay hidden before the grab, so what lies under them is drawn again.
    static constexpr double kSettleSeconds = 0.2;
    // A press that moves less than this is a click.
    static constexpr int kDragThreshold = 4;
    // A region must be wider and taller than this.
    static constexpr int kMinRegion = 20;

    // The region a drag from `press` to `release` spans; none when it is too small.
    static std::optional<QRect> region(const QPoint& press, const QPoint& release);
    // Lets the user drag a region over the screens; `finish` gets it in global logical coordinates,
    // or none. A pick still under way is cancelled first, so no earlier overlay is left on screen.
    static void pickRegion(std::function<void(std::optional<QRect>)> finish);

    explicit CaptureOverlay(Mode mode, QObject* parent = nullptr);
    ~CaptureOverlay() override;

    // Hides our windows, grabs every screen after kSettleSeconds and shows the selection.
    void begin();

    // One frozen screen: its logical geometry and the grab in device pixels.
    struct Frozen {
        QPointer<QScreen> screen;
        QRect geometry;
        QImage image;
    };
    const QList<Frozen>& frozen() const { return m_frozen; }
    QList<QWidget*> windows() const;

    // What a click at a global logical point chooses: the top-most other window's frame there,
    // else that screen's whole area.
    QRect windowAt(const QPoint& global) const;
    // The frozen pixels of a global logical area on one screen; null when it lies on no screen.
    QImage crop(const QRect& area) const;
    QColor colorAt(const QPoint& global) const;

    // The answers, as the overlay windows give them (tests call them too).
    void choose(const QRect& area);
    void pick(const QPoint& global);
    void cancel();

signals:
    void chosen(const QRect& area, const QImage& image);
    void picked(const QColor& color);
    void cancelled();

private:
    void freeze();
    void show();
    void close();
    const Frozen* frozenAt(const QPoint& global) const;
    void restoreOwn();

    Mode m_mode;
    QList<Frozen> m_frozen;
    QList<QRect> m_others; // other programs' frames, logical, top-most first
    QList<QPointer<QWidget>> m_windows;
    bool m_done = false;
    std::optional<ClientWindows::Hidden> m_hidden; // our windows, while they are hidden for the grab
};
