/*
 * Shows one face at a time inside an animated outline, and paints the background, the shadow and
 * the fading old face itself. sync() is the hub: it takes a snapshot of the inputs, chooses a
 * face, replaces the old one if the choice or scale differs, and gives the outline a new target.
 * The outline's steps come back through outlineMoved(), which places and masks the clip widget,
 * repaints, and announces the new outline. The current face is a widget inside the clip; the
 * leaving one lives on only as a picture drawn by paintEvent().
 */
#include "island/NotchView.h"

#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "agents/ApprovalView.h"
#include "agents/TurnSummaryView.h"
#include "clipboard/Shelf.h"
#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "desktop/SnapZonesView.h"
#include "desktop/WindowDragSnap.h"
#include "island/CollapsedView.h"
#include "island/ExpandedView.h"
#include "island/FaceEffect.h"
#include "island/IslandShadow.h"
#include "island/PeekView.h"
#include "island/ScaledPanel.h"
#include "media/Calls.h"
#include "notifications/BannerMirror.h"
#include "notifications/BannerView.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLeavingScale = 0.94;

const QString kPillShape = QStringLiteral("pill.shape");
const QString kHeightAdjust = QStringLiteral("pill.heightAdjust");
const QString kGlass = QStringLiteral("glass.enabled");
const QString kTranslucency = QStringLiteral("glass.translucency");
const QString kMonochrome = QStringLiteral("ui.monochrome");
const QString kFont = QStringLiteral("ui.font");

// Missing data or data without URLs gives an empty list. URLs that are not local files are
// dropped, so a drag of web links alone counts as no files.
QList<QUrl> fileUrls(const QMimeData* mime) {
    QList<QUrl> out;
    if (!mime || !mime->hasUrls()) return out;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) out << url;
    return out;
}

// Copy or link only: a move would let the source delete files the shelf never got. Nothing at all
// while there is no shelf to keep them, so the source shows no drop cursor.
std::optional<Qt::DropAction> dropAction(Qt::DropActions possible) {
    if (!Shelf::shared().available()) return std::nullopt;
    if (possible & Qt::CopyAction) return Qt::CopyAction;
    if (possible & Qt::LinkAction) return Qt::LinkAction;
    return std::nullopt;
}

// How long a face's fade takes in the current transaction.
std::optional<double> transitionSeconds() {
    // No value means the faces change without a fade: outside a transaction, when motion settles
    // at once, or when the length is not positive. A response of 0.4 s at speed 2 gives 0.2 s.
    const auto a = Motion::currentTransaction();
    if (!a || Motion::settleAtOnce()) return std::nullopt;
    const double speed = std::isfinite(a->speed) && a->speed > 0 ? a->speed : 1;
    const double length = a->kind == Animation::Kind::EaseInOut ? a->duration : a->response;
    // Written as a negation so that NaN is turned away too.
    if (!(length > 0)) return std::nullopt;
    return length / speed;
}

// The island as one button for assistive technology: "Lumbra", pressed to open; its faces are its
// children only while it is open or shows an overlay.
class NotchViewAccessible : public QAccessibleWidget {
public:
    explicit NotchViewAccessible(NotchView* view) : QAccessibleWidget(view, QAccessible::Button, "Lumbra") {}
    NotchView* view() const { return static_cast<NotchView*>(widget()); }
    int childCount() const override {
        // childCount() and child() test the same condition; if they differed, an index could lead
        // to a face that the count denies.
        return NotchView::expanded(view()->inputs()) ? QAccessibleWidget::childCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        return NotchView::expanded(view()->inputs()) ? QAccessibleWidget::child(index) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) view()->model().open(std::nullopt, false);
    }
};

QAccessibleInterface* accessibleFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<NotchView*>(object)) return new NotchViewAccessible(view);
    // Null tells Qt to go on to its other factories, so other classes keep their own interfaces.
    return nullptr;
}

} // namespace

NotchView::NotchView(QWidget* parent) : NotchView(NotchModel::shared(), parent) {}

NotchView::NotchView(NotchModel& model, QWidget* parent) : QWidget(parent), m_model(model), m_clip(new QWidget(this)) {
    // The static initialiser runs once per process, so further views do not install the factory
    // again.
    static const bool factory = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factory);

    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("Lumbra"));

    // Everything inside is drawn for the dark appearance.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Button, Look::white(0.13));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        pal.setColor(role, Qt::white);
    pal.setColor(QPalette::PlaceholderText, Look::tertiaryText());
    pal.setColor(QPalette::Highlight, Look::accent());
    setPalette(pal);
    setFont(Look::font(13, QFont::Normal, Look::design(Defaults::shared().stringOr(kFont, "System"))));

    connect(&m_outline, &IslandOutline::changed, this, &NotchView::outlineMoved);
    // The new face fades through its effect, but the leaving picture is painted by this view, so
    // each step needs both the effect and a repaint.
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this] {
        syncEffect();
        update(m_lastPainted.toAlignedRect());
    });
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        m_leaving.reset();
        syncEffect();
        update(m_lastPainted.toAlignedRect());
    });
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    m_transition.setEasingCurve(QEasingCurve::InOutQuad);

    connect(&m_model, &NotchModel::changed, this, [this] { sync(); });
    connect(&m_model, &NotchModel::maximumSizeChanged, this, [this] { sync(); });
    // Many settings move the island's size; the face and outline settings are among them.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == kFont)
            setFont(Look::font(13, QFont::Normal, Look::design(Defaults::shared().stringOr(kFont, "System"))));
        sync();
    });
    sync();
}

NotchView::~NotchView() = default;

// A peek does not count as expanded: it keeps the closed island's clicks, has no shadow and offers
// no accessible children.
bool NotchView::expanded(const Inputs& in) { return in.open || in.snapActive || in.request || in.banner || in.summary; }

// The order of the tests is the priority: with a banner showing over an open panel, the banner
// wins, and a request beats both. The id travels with the face, so one banner following another
// can be told from the same banner staying.
NotchView::FaceChoice NotchView::chooseFace(const Inputs& in) {
    if (in.request) return {Face::Approval, *in.request, std::nullopt};
    if (in.banner) return {Face::Banner, *in.banner, std::nullopt};
    if (in.summary) return {Face::Summary, *in.summary, std::nullopt};
    if (in.snapActive) return {Face::SnapZones, {}, std::nullopt};
    if (in.open) return {Face::Expanded, {}, std::nullopt};
    if (!in.peek) return {Face::Collapsed, {}, std::nullopt};
    return {Face::Peek, {}, in.peek};
}

// For a closed pill with a notch height of 32 and an adjustment of 2 the bottom radius is 17, half
// of 34, which makes a full half circle, and there is no flare. A peek changes the bottom radius
// to 18 but keeps the flare of the chosen shape.
NotchView::Outline NotchView::outlineFor(bool expanded, bool peek, const QString& pillShape, double notchHeight,
                                         double heightAdjust) {
    if (expanded) return {NotchShape{14, 24}, 0.45};
    const bool pill = pillShape == QLatin1String("Pill");
    double bottom = 12;
    if (peek)
        bottom = 18;
    else if (pill)
        bottom = (notchHeight + heightAdjust) / 2;
    return {NotchShape{pill ? 0.0 : 6.0, bottom}, 0};
}

// Maps 0 % to solid black (1), 50 % to 0.725 and 100 % to 0.45, so some black remains at the
// clearest setting. A value that is not finite counts as 100 %.
double NotchView::glassBlack(double translucencyPercent) {
    const double t = std::isfinite(translucencyPercent) ? std::clamp(translucencyPercent, 0.0, 100.0) : 100;
    return 1 - t / 100 * 0.55;
}

// Takes ids and kinds rather than the items themselves, so snapshots are cheap to compare;
// buildFace() goes back to the services for the items.
NotchView::Inputs NotchView::inputs() const {
    Inputs in;
    in.open = m_model.isOpen();
    in.snapActive = WindowDragSnap::shared().active();
    if (const auto& r = AgentHook::shared().current()) in.request = r->id;
    if (const auto& b = BannerMirror::shared().current()) in.banner = b->id;
    if (const auto& s = AgentTurns::shared().current()) in.summary = s->id;
    if (const auto peek = m_model.peek()) in.peek = peek->kind;
    return in;
}

void NotchView::setCompositing(bool on) {
    if (m_compositing == on) return;
    m_compositing = on;
    // The shadow counts as painted area only with a compositor, so the remembered rectangle is
    // worked out again, and the whole view is repainted because the old one may have been larger.
    m_lastPainted = paintedRect(islandRect(), m_outline.value().shadowOpacity);
    update();
}

QRectF NotchView::islandRect() const {
    // Bounded: the mask, the repaints and the window's shape are pixel rectangles and regions.
    const QSizeF s = NotchShape::bounded(QRectF(QPointF(), m_outline.value().size)).size();
    // Centred across the view and hanging from its top: a 300 wide island in a 1100 wide view
    // starts at x = 400.
    return {(width() - s.width()) / 2, 0, s.width(), s.height()};
}

QPainterPath NotchView::outline() const { return m_outline.value().shape.path(islandRect()); }

// Joins what is painted now with what will be painted at rest, so the panel can make its window
// large enough before the animation gets there. An overshoot beyond the target is not included.
QRectF NotchView::paintedArea() const {
    const IslandOutline::State target = m_outline.target();
    const QSizeF s = NotchShape::bounded(QRectF(QPointF(), target.size)).size();
    const QRectF resting((width() - s.width()) / 2, 0, s.width(), s.height());
    return paintedRect(islandRect(), m_outline.value().shadowOpacity) | paintedRect(resting, target.shadowOpacity);
}

void NotchView::sync() {
    const Inputs in = inputs();
    const FaceChoice choice = chooseFace(in);
    const double scale = choice.face == Face::Expanded ? NotchModel::panelScale() : 1;
    // The scale is compared as well as the choice, because replaceFace() decides from it whether
    // the face gets a ScaledPanel around it.
    if (!m_hasFace || choice != m_choice || scale != m_faceScale) {
        m_faceScale = scale;
        replaceFace(choice);
    }
    const Defaults& d = Defaults::shared();
    const Outline o = outlineFor(expanded(in), in.peek.has_value(), d.stringOr(kPillShape, "Notch"),
                                 m_model.notch().height(), d.doubleValue(kHeightAdjust));
    // Comes after the face was replaced: the leaving picture has to be measured against the island
    // as it still stands, and a new target may move it.
    m_outline.setTarget({m_model.size(), o.shape, o.shadowOpacity});
    m_clip->setVisible(!m_model.hidden());
    // Needed even if the outline stays put, since a new face has no geometry yet and the content
    // height may have changed.
    placeFace();
    syncEffect();
    // What the view paints itself beyond the outline; the faces repaint their own changes.
    const Background background{m_model.hidden(), expanded(in) && d.boolValue(kGlass), d.doubleValue(kTranslucency)};
    if (background != m_background) {
        m_background = background;
        update(m_lastPainted.toAlignedRect());
    }
}

// Must run within the sync() that made the choice: the overlay cases dereference the current item
// that inputs() found there, without testing it again.
QWidget* NotchView::buildFace(const FaceChoice& choice) {
    switch (choice.face) {
    case Face::Approval: return new ApprovalView(*AgentHook::shared().current());
    case Face::Banner: return new BannerView(*BannerMirror::shared().current());
    case Face::Summary: return new TurnSummaryView(*AgentTurns::shared().current(), AgentTurns::shared(), m_model);
    case Face::SnapZones: return new SnapZonesView(WindowDragSnap::shared(), m_model.notch().height());
    case Face::Expanded: return new ExpandedView(m_model, Calls::shared());
    case Face::Collapsed: return new CollapsedView(m_model);
    case Face::Peek:
        // Made through the registry of the model shown, as every other pill face is.
        if (const IslandPill* pill = m_model.activities().find(*choice.peek)) return new PeekView(m_model, *pill);
        // A kind the registry does not know still gets an empty widget, because replaceFace() uses
        // the result without a null test.
        return new QWidget;
    }
    return nullptr;
}

void NotchView::replaceFace(const FaceChoice& choice) {
    // A fade needs an old face on the screen. The first face, a view that is not visible and a
    // hidden island all switch at once.
    const auto seconds = m_hasFace && isVisible() && !m_model.hidden() ? transitionSeconds() : std::nullopt;
    if (m_face) {
        if (seconds) {
            const QRectF island = islandRect();
            // The old face's top centre relative to the island's, so paintEvent() can keep the
            // picture hanging in place while the island changes size around it.
            const QPointF top(m_clip->x() + m_face->x() + m_face->width() / 2.0 - island.center().x(),
                              m_clip->y() + m_face->y() - island.top());
            m_leaving = Leaving{m_face->grab(), top, m_choice.face == Face::Expanded};
        }
        // Deleted later: the change may come from inside one of the face's own event handlers.
        m_face->hide();
        // Taken out of the clip now, so the old and new face do not share it while the deletion
        // waits for the event loop.
        m_face->setParent(nullptr);
        m_face->deleteLater();
    }
    m_choice = choice;
    m_hasFace = true;
    QWidget* view = buildFace(choice);
    // m_faceView is the face itself and m_face the widget that gets placed: the same one at scale
    // 1, a ScaledPanel holding it below that.
    m_faceView = view;
    if (m_faceScale < 1) {
        m_face = new ScaledPanel(view, m_faceScale, m_clip);
    } else {
        view->setParent(m_clip);
        m_face = view;
    }
    // A child added to a parent already on the screen stays hidden until it is shown explicitly.
    m_face->show();
    // Stopping a running fade does not emit finished(), so the picture just stored in m_leaving
    // survives for the fade started below.
    m_transition.stop();
    if (seconds) {
        // Seconds become whole milliseconds, at least 1: 0.35 s gives 350.
        m_transition.setDuration(std::max(1, int(std::lround(*seconds * 1000))));
        m_transition.start();
    } else {
        // Also drops a picture left over from an earlier fade that was cut short.
        m_leaving.reset();
    }
}

void NotchView::placeFace() {
    const QRectF island = islandRect();
    const QRect area = island.toAlignedRect();
    if (m_clip->geometry() != area) m_clip->setGeometry(area);
    // The widget sits on whole pixels while the mask keeps the fraction: an island at x = 100.5
    // and 199 wide gives a clip from 100 to 300 and a local x of 0.5.
    const QRectF local = island.translated(-area.topLeft());
    const NotchShape shape = m_outline.value().shape;
    // This runs for each step of the outline, so the region is rebuilt only when the rectangle or
    // the shape differs.
    if (local != m_maskRect || shape != m_maskShape) {
        m_maskRect = local;
        m_maskShape = shape;
        m_clip->setMask(QRegion(shape.path(local).toFillPolygon().toPolygon()));
    }
    if (!m_face) return;
    if (m_choice.face == Face::Expanded) {
        const QSizeF e = m_model.expandedSize();
        // The open panel gets its full size from the first frame, tall enough for the larger of
        // panel and content, so its layout does not run again while the island grows. The other
        // faces are resized along with the island.
        const QSizeF f =
            NotchShape::bounded(QRectF(0, 0, e.width(), std::max(e.height(), m_model.contentHeight()))).size();
        const QSize full(int(std::lround(f.width())), int(std::lround(f.height())));
        if (auto* host = qobject_cast<ScaledPanel*>(m_face.data()))
            host->setContentSize(full);
        else if (m_face->size() != full)
            m_face->resize(full);
        // Hangs from the top centre; the outline reveals it as the island grows.
        m_face->move((area.width() - m_face->width()) / 2, 0);
    } else if (m_face->geometry() != QRect(QPoint(0, 0), area.size())) {
        m_face->setGeometry(QRect(QPoint(0, 0), area.size()));
    }
}

// The effect exists only during a fade or while the open panel is grey; a resting face in colour
// is drawn without one.
void NotchView::syncEffect() {
    if (!m_face) return;
    const bool fading = m_transition.state() == QAbstractAnimation::Running;
    // The monochrome setting greys the open panel only.
    const bool gray = m_choice.face == Face::Expanded && Defaults::shared().boolValue(kMonochrome);
    if (!fading && !gray) {
        // The face owns its effect, so setting null also deletes it.
        if (m_effect) m_face->setGraphicsEffect(nullptr);
        return;
    }
    if (!m_effect) {
        m_effect = new FaceEffect;
        m_face->setGraphicsEffect(m_effect);
    }
    m_effect->setOpacity(fading ? m_transition.currentValue().toDouble() : 1);
    m_effect->setGrayscale(gray);
}

QRectF NotchView::paintedRect(const QRectF& island, double shadow) const {
    // The negated test lets a NaN opacity count as no shadow.
    if (!(shadow > 0) || !m_compositing) return island;
    return IslandShadow::area(island);
}

void NotchView::outlineMoved() {
    const IslandOutline::State state = m_outline.value();
    const QRectF painted = paintedRect(islandRect(), state.shadowOpacity);
    placeFace();
    // An animation frame repaints the island's area only (where it was and where it is now).
    update(painted.united(m_lastPainted).toAlignedRect());
    // Stored only now, since the union above needed the rectangle of the previous step to clear
    // what a shrinking island leaves behind.
    m_lastPainted = painted;
    emit outlineChanged(outline());
}

// A new width moves the centred island although the outline has not changed, so no signal from the
// outline would bring the mask and the listeners along.
void NotchView::resizeEvent(QResizeEvent*) {
    m_lastPainted = paintedRect(islandRect(), m_outline.value().shadowOpacity);
    placeFace();
    emit outlineChanged(outline());
}

// Child widgets are painted after their parent, so everything here lies beneath the current face:
// the new face fades in over the leaving picture.
void NotchView::paintEvent(QPaintEvent*) {
    if (m_model.hidden()) return;
    const IslandOutline::State state = m_outline.value();
    const QRectF island = islandRect();
    if (island.isEmpty()) return;
    const QPainterPath path = state.shape.path(island);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Glass only where a compositor shows what lies behind; the closed pill and the peek stay black.
    const QColor background =
        m_background.glass && m_compositing ? Look::black(glassBlack(m_background.translucency)) : QColor(Qt::black);
    const auto paintFrame = [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        if (m_compositing) IslandShadow::paint(q, island, state.shape, state.shadowOpacity);
        q.fillPath(path, background);
    };
    // A resting island is the same picture frame after frame; a moving one changes every frame.
    if (m_outline.settled()) {
        const QRectF area = m_compositing ? IslandShadow::area(island) : island;
        // The key takes in each value that paintFrame() draws from, so equal pictures have equal
        // keys. Anything new that changes the painting has to be added here as well.
        const quint64 key = qHashMulti(0, island.x(), island.y(), island.width(), island.height(), state.shape.top,
                                       state.shape.bottom, state.shadowOpacity, background.rgba(), m_compositing);
        // Inside the outline, clear of its soft edge and of the shadow, the island is its fill alone.
        const QRect inside(QPoint(int(std::ceil(island.left() + state.shape.top)) + 1, int(std::ceil(island.top()))),
                           QPoint(int(std::floor(island.right() - state.shape.top)) - 2,
                                  int(std::floor(island.bottom() - state.shape.bottom)) - 2));
        m_frame.draw(p, area.toAlignedRect(), key, paintFrame, inside, background);
    } else {
        paintFrame(p);
    }

    if (m_leaving && m_transition.state() == QAbstractAnimation::Running) {
        const double t = m_transition.currentValue().toDouble();
        const QSizeF size = m_leaving->pixmap.deviceIndependentSize();
        const QPointF top(island.center().x() + m_leaving->topCentre.x(), island.top() + m_leaving->topCentre.y());
        p.save();
        p.setClipPath(path);
        p.setOpacity(1 - t);
        // With the origin at the picture's top centre, the scale shrinks it towards that point:
        // halfway through the fade the factor is 0.97, at the end 0.94.
        p.translate(top);
        if (m_leaving->shrinks) p.scale(1 - (1 - kLeavingScale) * t, 1 - (1 - kLeavingScale) * t);
        p.drawPixmap(QPointF(-size.width() / 2, 0), m_leaving->pixmap);
        p.restore();
    }
}

// Tests the drawn outline, not its rectangle, so a point in a rounded-off corner is outside.
bool NotchView::onIsland(const QPointF& pos) const { return !m_model.hidden() && outline().contains(pos); }

void NotchView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !onIsland(event->position())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

// A click needs both ends on the island: the press sets m_pressed, and a release elsewhere clears
// it without clicking.
void NotchView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    event->accept();
    if (onIsland(event->position())) click();
}

void NotchView::click() {
    // The open panel and the overlays handle their own clicks.
    if (expanded(inputs())) return;
    const auto& hud = m_model.hud();
    if (hud && hud->action) {
        // Copied before the call, because hud refers into the model and the action may replace or
        // clear the message. The id then dismisses the message that was clicked, not one the
        // action has just put up.
        const QUuid id = hud->id;
        const auto action = hud->action;
        action();
        m_model.dismissHUD(id);
        return;
    }
    m_model.open(std::nullopt, false);
}

void NotchView::setDropping(bool on) {
    // Drag moves arrive in a stream; acting only on a change opens the shelf once each time the
    // drag comes onto the island.
    if (m_dropping == on) return;
    m_dropping = on;
    if (on && Defaults::shared().boolValue(QStringLiteral("tab.shelf"))) m_model.open(Tab::Shelf, false);
}

void NotchView::dragEnterEvent(QDragEnterEvent* event) {
    const auto action = dropAction(event->possibleActions());
    if (fileUrls(event->mimeData()).isEmpty() || !action) {
        event->ignore();
        return;
    }
    // Taken for the whole view so moves keep coming; only the island itself accepts the drop.
    event->setDropAction(*action);
    event->accept();
    setDropping(onIsland(event->position()));
}

void NotchView::dragMoveEvent(QDragMoveEvent* event) {
    const auto action = dropAction(event->possibleActions());
    // The files were looked for when the drag entered; a move checks only the action and the
    // position, both of which can change on the way.
    const bool inside = action && onIsland(event->position());
    setDropping(inside);
    if (!inside) {
        event->ignore();
        return;
    }
    event->setDropAction(*action);
    event->accept();
}

void NotchView::dragLeaveEvent(QDragLeaveEvent*) { setDropping(false); }

void NotchView::dropEvent(QDropEvent* event) {
    // Reset first, so that the next drag counts as a new arrival even if this drop is refused.
    setDropping(false);
    const auto action = dropAction(event->possibleActions());
    const QList<QUrl> urls = fileUrls(event->mimeData());
    // Everything is tested again, since the view accepted the drag over its whole area and the
    // shelf may have become unavailable since.
    if (!action || urls.isEmpty() || !onIsland(event->position())) {
        event->ignore();
        return;
    }
    event->setDropAction(*action);
    event->accept();
    Shelf::shared().add(urls);
}
