#include "island/NotchPanel.h"

#include "core/NotchModel.h"
#include "island/NotchView.h"
#include "platform/Compositing.h"
#include "platform/X11.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Logical to device pixels, rounded outwards so the region never falls short of the island.
QRect devicePixels(const QRect& r, qreal dpr) {
    return QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
}
} // namespace

NotchPanel::NotchPanel(NotchModel& model, QWidget* parent)
    : KeyPanel(Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle("Lumbra");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new NotchView(this);
    layout->addWidget(m_view);

    m_hitRect = [&model] { return model.hidden() ? QRectF() : model.hitRect(); };
    // Without a compositor only the drawn outline may show: a rectangle would paint the island's
    // rounded corners black.
    m_drawn = [this, &model] {
        if (model.hidden()) return QRegion();
        return QRegion(m_view->outline().toFillPolygon().toPolygon()) & QRegion(rect());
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
    X11::prepareDockPanel(winId());
    PanelFocus::install(this);
    updateShape();
}

NotchPanel::~NotchPanel() {
    if (PanelFocus::current() == this) PanelFocus::install(nullptr);
}

bool NotchPanel::compositing() const { return Compositing::shared().active(); }

void NotchPanel::setIslandShape(std::function<QRectF()> hitRect, std::function<QRectF()> drawnRect) {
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

void NotchPanel::applyShape() {
    const QRect input = toLocal(m_hitRect ? m_hitRect() : QRectF());
    std::optional<QRegion> visible;
    if (!compositing()) visible = m_drawn ? m_drawn() : QRegion(input);
    if (m_applied && input == m_input && visible == m_visible) return;
    m_input = input;
    m_visible = visible;
    m_applied = true;
    if (!X11::available()) return;
    const qreal dpr = windowHandle() ? windowHandle()->devicePixelRatio() : 1;
    X11::setInputShape(winId(), {devicePixels(input, dpr)});
    std::optional<QList<QRect>> bounding;
    if (visible) {
        bounding.emplace();
        for (const QRect& r : *visible) bounding->append(devicePixels(r, dpr));
    }
    X11::setBoundingShape(winId(), bounding);
}

void NotchPanel::makeKey() {
    if (X11::available()) {
        X11::setAcceptsFocus(winId(), true);
        m_previousFocus = X11::takeFocus(winId());
        return;
    }
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    activateWindow();
}

void NotchPanel::resignKey() {
    if (X11::available()) {
        X11::returnFocus(winId(), m_previousFocus);
        X11::setAcceptsFocus(winId(), false);
        m_previousFocus = 0;
        return;
    }
    // Elsewhere the desktop alone moves the keyboard to another program.
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

bool NotchPanel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WinIdChange:
        // A new native window: it needs its properties and shapes again.
        X11::prepareDockPanel(winId());
        m_applied = false;
        updateShape();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
        updateShape();
        break;
    default:
        break;
    }
    return KeyPanel::event(event);
}
