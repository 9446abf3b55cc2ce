#pragma once

#include "core/NotchModel.h"
#include "platform/x11/KeyPanel.h"
#include "platform/x11/PanelFocus.h"

#include <QRect>
#include <QRectF>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <optional>

class NotchView;

// The transparent, non-activating window that hangs from the top of the chosen display and hosts
// the island's root view. Its frame, centred at the display's top, holds every island size; the
// window itself takes only the part of it the island needs now (its hit rectangle and what it
// draws), growing as soon as the island starts to grow and shrinking once it rests, so a
// compositor's shadow of the window hugs the island. On X11 it is a dock above the others on every
// desktop, out of the taskbar; it takes input only on the island's hit rectangle, so clicks
// anywhere else reach the windows below. It takes the keyboard only when the island model asks
// (open with focus). Without a compositor its native window has no alpha channel and shows only
// the island (TranslucentWindow).
class NotchPanel : public KeyPanel, public PanelFocus {
    Q_OBJECT
public:
    explicit NotchPanel(NotchModel& model = NotchModel::shared(), QWidget* parent = nullptr);
    ~NotchPanel() override;

    NotchView* view() const { return m_view; }

    // Whether glass and shadow can be drawn. Without it the panel shows only the island's area
    // (clear pixels would paint black) and the views draw neither.
    bool compositing() const;

    // The area the window may take, in global coordinates (the placement's). Places the window at
    // once.
    void setFrame(const QRect& frame);
    QRect frame() const { return m_frame; }

    // Where the island is, in global coordinates: its hit rectangle (the only place that takes
    // input) and, for a desktop without compositing, the area it draws (the hit rectangle when not
    // given). By default the model's hit rectangle, nothing while hidden. Given shapes (tests) leave
    // the window the whole frame.
    void setIslandShape(std::function<QRectF()> hitRect, std::function<QRectF()> drawnRect = {});
    // Brings the regions in line with the island in the next event-loop turn; many calls, one update.
    // The model's changes, moves and resizes and compositing changes call it already.
    void updateShape();
    // The regions last applied, in the window's coordinates. By default the visible one is the island's
    // drawn outline, so its rounded corners show (a pixel wider while composited, for its soft edge).
    QRect inputRegion() const { return m_input; }
    std::optional<QRegion> visibleRegion() const { return m_visible; }

    // PanelFocus: the island model's makeKey and resignKey. A press on a text field of the
    // panel asks for the keyboard as well, so typing works whichever way the panel was opened.
    void makeKey() override;
    void resignKey() override;
    bool isKey() const { return m_key; }
    // Whether a press on this widget is a press into a text field.
    static bool takesText(const QWidget* widget);

signals:
    void compositingChanged(bool compositing);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShape();
    // Moves and sizes the window to what the island needs now.
    void fit();
    QRect toLocal(const QRectF& global) const;

    NotchView* m_view = nullptr;
    std::function<QRectF()> m_hitRect;
    std::function<QRegion()> m_drawn; // panel coordinates
    bool m_givenShape = false;
    QRect m_frame;
    QRect m_placed; // the window's geometry last asked for
    QRect m_input;
    std::optional<QRegion> m_visible;
    bool m_applied = false;
    bool m_shapeScheduled = false;
    uint32_t m_previousFocus = 0;
    bool m_key = false;
};
