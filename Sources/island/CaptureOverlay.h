#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QScreen;
class QWidget;

// Our own capture selection: the screens are frozen without our windows, then shown full-screen in
// overlay windows. Dragging chooses an area, a click chooses the window under the pointer (the whole
// screen over the desktop), or in colour mode the one pixel under it. Escape cancels. The overlay
// deletes itself once it has answered.
class CaptureOverlay : public QObject {
    Q_OBJECT
public:
    enum class Mode { Area, Color };

    // How long our windows stay hidden before the grab, so what lies under them is drawn again.
    static constexpr double kSettleSeconds = 0.2;
    // A press that moves less than this is a click.
    static constexpr int kDragThreshold = 4;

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

    Mode m_mode;
    QList<Frozen> m_frozen;
    QList<QRect> m_others; // other programs' frames, logical, top-most first
    QList<QPointer<QWidget>> m_windows;
    bool m_done = false;
};
