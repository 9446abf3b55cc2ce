#include "island/NotchPanel.h"

#include "core/NotchModel.h"
#include "island/NotchView.h"
#include "platform/x11/Compositing.h"
#include "platform/x11/TranslucentWindow.h"
#include "platform/x11/X11.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

NotchPanel::NotchPanel(NotchModel& model, QWidget* parent)
    : KeyPanel(Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint, parent) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The panel is rarely the active window, and the island's tooltips must show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle("Lumbra");
    // The island's shapes stay ours. Keys typed into the open panel keep arriving when a compositor
    // comes or goes: the new native window takes the keyboard once it shows.
    auto* translucent = new TranslucentWindow(this);
    connect(translucent, &TranslucentWindow::recreated, this, [this] {
        if (m_key && windowHandle()) windowHandle()->installEventFilter(this);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new NotchView(model, this);
    layout->addWidget(m_view);

    m_hitRect = [&model] { return model.hidden() ? QRectF() : model.hitRect(); };
    // Without a compositor only the drawn outline may show: a rectangle would paint the island's
    // rounded corners black.
    m_drawn = [this, &model] {
        if (model.hidden()) return QRegion();
        return TranslucentWindow::regionOf(m_view->outline()) & QRegion(rect());
    };
    connect(m_view, &NotchView::outlineChanged, this, &NotchPanel::updateShape);
    m_view->setCompositing(compositing());
    connect(&model, &NotchModel::changed, this, &NotchPanel::updateShape);
    connect(&Compositing::shared(), &Compositing::activeChanged, this, [this](bool on) {
        m_view->setCompositing(on);
        updateShape();
        emit compositingChanged(on);
    });

    // Created now: the window manager must find the dock properties when the window is first mapped.
    winId();
    PanelFocus::install(this);
    // A click into a text field of any tab must bring the keyboard along, however the panel
    // was opened: the window is otherwise never focused.
    qApp->installEventFilter(this);
    updateShape();
}

NotchPanel::~NotchPanel() {
    if (PanelFocus::current() == this) PanelFocus::install(nullptr);
}

bool NotchPanel::compositing() const { return Compositing::shared().active(); }

void NotchPanel::setFrame(const QRect& frame) {
    m_frame = frame;
    m_placed = QRect();
    fit();
    updateShape();
}

void NotchPanel::setIslandShape(std::function<QRectF()> hitRect, std::function<QRectF()> drawnRect) {
    m_givenShape = true;
    m_hitRect = std::move(hitRect);
    m_drawn = [this, drawn = std::move(drawnRect)] {
        return QRegion(toLocal(drawn ? drawn() : (m_hitRect ? m_hitRect() : QRectF())));
    };
    updateShape();
}

void NotchPanel::updateShape() {
    if (m_shapeScheduled) return;
    m_shapeScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_shapeScheduled = false;
            applyShape();
        },
        Qt::QueuedConnection);
}

QRect NotchPanel::toLocal(const QRectF& global) const {
    if (global.isEmpty()) return {};
    return global.translated(-QPointF(geometry().topLeft())).toAlignedRect() & rect();
}

void NotchPanel::fit() {
    if (m_frame.isEmpty()) return;
    QRect want = m_frame;
    if (!m_givenShape) {
        // In global coordinates. The island hangs from the top centre of the view, which is the
        // frame's (the view may not have its new width yet).
        const QPointF shift(m_frame.left() + m_frame.width() / 2.0 - m_view->width() / 2.0, m_frame.top());
        const QRectF hit = m_hitRect ? m_hitRect() : QRectF();
        // Hidden, with nowhere to take input, the window stays where it is, cut to nothing.
        if (hit.isEmpty() && m_placed.isValid()) return;
        const QRectF need = m_view->paintedArea().translated(shift) | hit;
        if (!need.isEmpty()) {
            // As wide on either side of the frame's centre, so the island stays where it is on the
            // screen: the same parity as the frame's width keeps the centre on the same pixel.
            const double centre = m_frame.left() + m_frame.width() / 2.0;
            const double half = std::max(centre - need.left(), need.right() - centre);
            int width = int(std::ceil(2 * half - 1e-6));
            width += (m_frame.width() - width) & 1;
            width = std::clamp(width, 2 - (m_frame.width() & 1), m_frame.width());
            const int height = std::clamp(int(std::ceil(need.bottom() - m_frame.top() - 1e-6)), 1, m_frame.height());
            want = QRect(m_frame.left() + (m_frame.width() - width) / 2, m_frame.top(), width, height);
            // While the island moves the window only grows: its spring may overshoot, and one resize
            // costs less than one a frame.
            if (!m_view->resting() && m_frame.contains(m_placed)) want |= m_placed;
        }
    }
    if (want == m_placed) return;
    m_placed = want;
    setGeometry(want);
}

void NotchPanel::applyShape() {
    fit();
    const QRect input = toLocal(m_hitRect ? m_hitRect() : QRectF());
    // Cut to the island with a compositor too: a compositor's shadow of the window would dim what
    // lies beside the island.
    const QRegion drawn = (m_drawn ? m_drawn() : QRegion(input)) & QRegion(rect());
    const std::optional<QRegion> visible = TranslucentWindow::bounding(drawn, compositing()) & QRegion(rect());
    if (m_applied && input == m_input && visible == m_visible) return;
    m_input = input;
    m_visible = visible;
    m_applied = true;
    if (!X11::available()) return;
    const WId id = internalWinId();
    if (!id) return;
    X11::setInputShape(id, X11::devicePixels(input, devicePixelRatioF()));
    if (auto* translucent = TranslucentWindow::of(this)) translucent->shapeTo(drawn);
}

void NotchPanel::makeKey() {
    // Asked again while it has the keyboard: the window to give it back to stays the first one.
    const bool again = m_key;
    m_key = true;
    if (X11::available()) {
        if (again) {
            X11::takeFocus(winId());
            return;
        }
        X11::setAcceptsFocus(winId(), true);
        m_previousFocus = X11::takeFocus(winId());
        return;
    }
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    activateWindow();
}

void NotchPanel::resignKey() {
    m_key = false;
    if (X11::available()) {
        X11::returnFocus(winId(), m_previousFocus);
        X11::setAcceptsFocus(winId(), false);
        m_previousFocus = 0;
        return;
    }
    // Elsewhere the desktop alone moves the keyboard to another program.
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

bool NotchPanel::takesText(const QWidget* widget) {
    // A field's press may land on its viewport (multi-line editors) rather than on itself.
    for (int up = 0; widget && up < 2; ++up, widget = widget->parentWidget())
        if ((widget->testAttribute(Qt::WA_InputMethodEnabled) || widget->inherits("QLineEdit")) &&
            (widget->focusPolicy() & Qt::ClickFocus) && widget->isEnabled())
            return true;
    return false;
}

bool NotchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !m_key && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this && takesText(widget)) makeKey();
        return false;
    }
    QWindow* window = windowHandle();
    if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
        window->removeEventFilter(this);
        if (m_key && X11::available()) {
            X11::setAcceptsFocus(winId(), true);
            X11::takeFocus(winId()); // the window to give it back to stays the one from before
        }
    }
    return KeyPanel::eventFilter(watched, event);
}

bool NotchPanel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WinIdChange:
        // A new native window: it needs its properties and shapes again before it is mapped.
        if (const WId id = internalWinId()) {
            X11::prepareDockPanel(id);
            X11::keepTopCentreOnResize(id);
            m_applied = false;
            applyShape();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal: updateShape(); break;
    default: break;
    }
    return KeyPanel::event(event);
}
