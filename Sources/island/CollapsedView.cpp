/*
 * Draws the closed pill from a PillFace and hosts the shown activity's live child views. Model
 * changes, watched settings, resizes and shows all lead to refresh(), which fetches the face,
 * steers the level animation, places the child views, sets the timers and asks for a repaint.
 * paintEvent() fetches the face again, so what is drawn follows the model even when a repaint came
 * without a refresh(). Between refreshes the slot timers bring their views up to m_shown, while
 * the redraw timer and the level animation repaint just the trailing area.
 */
#include "island/CollapsedView.h"

#include "platform/files/SettingsWatch.h"
#include "ui/ArtworkView.h"
#include "ui/Bar.h"
#include "ui/Glow.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowFont = 12;
constexpr int kLongFont = 13;
constexpr int kLongLines = 3;
constexpr double kLongInset = 24;
constexpr double kLongTop = 6;
constexpr double kCallIcon = 18;
constexpr double kLineInset = 22;
constexpr double kLineTop = 2;
constexpr double kGlowRadius = 7;

} // namespace

CollapsedView::CollapsedView(NotchModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    m_level.setDuration(150);
    m_level.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_level, &QVariantAnimation::valueChanged, this, [this] { update(trailingRect().toAlignedRect()); });

    const auto again = [this] { refresh(); };
    connect(&m_model, &NotchModel::changed, this, again);
    connect(&m_model, &NotchModel::maximumSizeChanged, this, again);
    watchSettings(this, {"pill.heightAdjust"}, again);
    // Faces are watched for each pill, not only the shown one, since these connections are made
    // once here and the shown pill changes later.
    for (const IslandPill& pill : m_model.activities().pills())
        if (pill.faceWatch) pill.faceWatch(this, again);
    for (Slot* slot : {&m_trailing, &m_line}) {
        // The live views move with what they show (a sung line, 30 times a second at most).
        slot->tick.setTimerType(Qt::PreciseTimer);
        // The slots are members, so the captured pointer stays valid as long as this view, the
        // connection's context, exists.
        connect(&slot->tick, &QTimer::timeout, this, [this, slot] { bringUp(*slot, m_shown); });
    }
    connect(&m_redraw, &QTimer::timeout, this, [this] { update(trailingRect().toAlignedRect()); });
    refresh();
}

// A HUD wins over the shown pill's face; with neither, the default face is drawn. The line flag is
// set last and replaces whatever the face carried.
PillFace CollapsedView::content() const {
    PillFace c;
    if (const auto& hud = m_model.hud())
        c = hudFace(*hud);
    else if (const IslandPill* pill = m_model.shownPill(); pill && pill->face)
        c = pill->face();
    c.showsLine = m_model.showsLyric();
    return c;
}

PillFace CollapsedView::hudFace(const HUD& hud) const {
    PillFace c;
    if (!hud.image.isNull()) {
        c.leading = Leading::Image;
        c.image = hud.image;
    } else {
        c.leading = Leading::HudSymbol;
        c.symbol = hud.icon;
        c.leadingColor = hud.tint;
    }
    // A level that is present, even zero, takes the trailing place and any text is ignored.
    if (hud.level) {
        c.trailing = Trailing::Level;
        c.trailingColor = hud.tint;
        c.level = *hud.level;
    } else if (hud.text && !hud.text->isEmpty()) {
        // Text too wide for the row leaves the trailing item at its default and goes into
        // longText.
        if (HUD::width(*hud.text) > NotchModel::kLongHUDWidth) {
            c.longText = *hud.text;
        } else {
            c.trailing = Trailing::Text;
            c.text = *hud.text;
        }
    }
    return c;
}

double CollapsedView::rowHeight() const { return m_model.pillHeight(); }

QRectF CollapsedView::rowRect() const { return {0, 0, double(width()), rowHeight()}; }

QRectF CollapsedView::leadingRect() const { return leadingRect(m_model.showsLyric()); }

// The width left after both paddings and the notch is split evenly. With a width of 400, a notch
// of 200 and padding 10, each side gets 90: leading spans 10 to 100 and trailing 300 to 390. With
// the line's padding of 18 each side gets 82, still ending at the notch's edge. A pill narrower
// than notch and paddings gives zero, not a negative width.
QRectF CollapsedView::leadingRect(bool line) const {
    const double pad = padding(line);
    const double side = std::max(0.0, (width() - 2 * pad - m_model.notch().width()) / 2);
    return {pad, 0, side, rowHeight()};
}

QRectF CollapsedView::trailingRect() const {
    const QRectF leading = leadingRect();
    return {width() - leading.left() - leading.width(), 0, leading.width(), leading.height()};
}

QRectF CollapsedView::longTextRect() const {
    const double top = rowHeight() + kLongTop;
    return {kLongInset, top, std::max(0.0, width() - 2 * kLongInset), std::max(0.0, height() - top)};
}

void CollapsedView::refresh() {
    const PillFace c = content();
    refreshLevel(c);
    // Set before the slots are handled: the timers hand this face to the views, and paintEvent()
    // uses it to decide whether it can skip its own drawing.
    m_shown = c;
    const IslandPill* pill = m_model.shownPill();
    keepSlot(m_trailing, pill, &IslandPill::trailingView, c.trailing == Trailing::View);
    if (QWidget* view = m_trailing.widget) {
        bringUp(m_trailing, c);
        // Centred in the trailing area, or at its right edge while the line shows.
        const QRectF area = trailingRect();
        // Read after bringUp(), so a size the view takes on while refreshing counts in its
        // placement. In an area from 300 to 390 a view 40 wide lands at 325, or at 350 while the
        // line shows.
        const QSizeF size = view->size();
        const double x = c.showsLine ? area.right() - size.width() : area.center().x() - size.width() / 2;
        view->move(QPointF(x, area.center().y() - size.height() / 2).toPoint());
    }
    keepSlot(m_line, pill, &IslandPill::lineView, c.showsLine);
    if (QWidget* view = m_line.widget) {
        view->setGeometry(lineRect(c).toAlignedRect());
        bringUp(m_line, c);
    }
    for (Slot* slot : {&m_trailing, &m_line}) {
        const PillView* view = slot->widget ? &*slot->view : nullptr;
        // A view without a ticking callback ticks at its interval; one whose callback answers
        // false gets 0, which stops the timer until a later refresh().
        run(slot->tick, view && (!view->ticking || view->ticking()) ? view->tick : 0);
    }
    run(m_redraw, pill ? pill->redraw : 0);
    update();
}

// Keeps m_levelTarget and the animation in step for shownLevel(). If the bar is easing from 0.2 to
// 0.6 and has reached 0.4 when 0.8 arrives, it restarts from 0.4, so it doesn't jump.
void CollapsedView::refreshLevel(const PillFace& c) {
    // The level eases towards each new value of the same HUD; a new HUD starts at its own level.
    if (c.trailing == Trailing::Level) {
        const auto hud = m_model.hud();
        const double target = Bar::clamped(c.level);
        if (hud && m_levelHUD == hud->id) {
            if (target != m_levelTarget) {
                // Must be read before stop(): once the animation isn't running, shownLevel()
                // answers with the old target.
                const double from = shownLevel();
                m_level.stop();
                m_level.setStartValue(from);
                m_level.setEndValue(target);
                m_level.start();
            }
        } else {
            // With the animation stopped, shownLevel() gives the new target at once.
            m_level.stop();
            m_levelHUD = hud ? std::optional<QUuid>(hud->id) : std::nullopt;
        }
        m_levelTarget = target;
    } else {
        m_level.stop();
        // Forgetting the HUD makes the next level start at its own value, even if the same HUD
        // comes back.
        m_levelHUD.reset();
    }
}

// The member pointer picks which of the pill's optional views this slot holds, so one routine
// serves both slots.
void CollapsedView::keepSlot(Slot& slot, const IslandPill* pill, std::optional<PillView> IslandPill::*which,
                             bool wanted) {
    const std::optional<PillView>* view = pill ? &(pill->*which) : nullptr;
    // From here on, wanted implies a pill and a view that can be made; the reads of pill->kind
    // below rely on that.
    wanted = wanted && view && *view && (*view)->make;
    if (slot.widget && !(wanted && slot.owner == pill->kind)) {
        // Deleted later: the change may come from one of the view's own signals.
        slot.widget->hide();
        slot.widget->deleteLater();
        // Cleared now, not when the deletion happens, so a replacement can be made further down in
        // the same call.
        slot.widget = nullptr;
    }
    if (!wanted || slot.widget) return;
    slot.view = *view;
    slot.owner = pill->kind;
    slot.widget = (*view)->make(this);
    // A child created after its parent is already on screen stays hidden until shown explicitly.
    // If make gave no widget, the slot stays empty and the next refresh() tries again.
    if (slot.widget) slot.widget->show();
}

void CollapsedView::bringUp(Slot& slot, const PillFace& c) {
    if (slot.widget && slot.view->refresh) slot.view->refresh(slot.widget, c);
}

void CollapsedView::run(QTimer& timer, int ms) const {
    // Only while the pill is on screen.
    if (ms > 0 && isVisible()) {
        // A timer already running at this interval is left alone. Starting it again would reset
        // its countdown, and refreshes arriving faster than the interval would keep it from ever
        // firing.
        if (!timer.isActive() || timer.interval() != ms) timer.start(ms);
    } else {
        timer.stop();
    }
}

QRectF CollapsedView::lineRect() const { return lineRect(content()); }

QRectF CollapsedView::lineRect(const PillFace& c) const {
    return {kLineInset, rowHeight() + kLineTop, std::max(0.0, width() - 2 * kLineInset), c.lineHeight};
}

// The timers were stopped on hiding, or never started while hidden; this refresh() starts those
// that are needed.
void CollapsedView::showEvent(QShowEvent*) { refresh(); }

void CollapsedView::hideEvent(QHideEvent*) {
    m_trailing.tick.stop();
    m_line.tick.stop();
    m_redraw.stop();
}

// While easing, the animation's current value counts; at rest, the target does, because a new
// HUD's level is set without running the animation.
double CollapsedView::shownLevel() const {
    return m_level.state() == QAbstractAnimation::Running ? m_level.currentValue().toDouble() : m_levelTarget;
}

void CollapsedView::resizeEvent(QResizeEvent*) { refresh(); }

void CollapsedView::paintEvent(QPaintEvent* event) {
    // A live view's own frame (the bars, the sung line) needs nothing of ours beneath it, unless
    // the leading item's glow or a long text reaches into it.
    const QRect dirty = event->rect();
    for (const Slot* slot : {&m_trailing, &m_line})
        if (slot->widget && slot->widget->isVisible() && slot->widget->geometry().contains(dirty)) {
            // The margin is 2 * 7 + 1 = 15 pixels around the whole leading area, not just the
            // item. Returning early leaves the child's own painting untouched, as Qt paints it
            // separately.
            const double glow = 2 * kGlowRadius + 1;
            if (!m_shown.longText &&
                !leadingRect(m_shown.showsLine).adjusted(-glow, -glow, glow, glow).intersects(dirty))
                return;
            break;
        }
    const PillFace c = content();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(Look::sized(font(), kRowFont, QFont::DemiBold));
    p.setPen(Qt::white);
    paintLeading(p, c);
    paintTrailing(p, c);
    if (c.longText) paintLongText(p, *c.longText);
}

void CollapsedView::paintLeading(QPainter& p, const PillFace& c) const {
    const QRectF area = leadingRect();
    const Qt::Alignment align = c.showsLine ? Qt::AlignLeft : Qt::AlignHCenter;
    const double x = align == Qt::AlignLeft ? area.left() : area.center().x() - kItem / 2;
    const QRectF item(x, area.center().y() - kItem / 2, kItem, kItem);
    switch (c.leading) {
    case Leading::None: break;
    case Leading::Image: {
        // A null image has zero width and height, which the scale below divides by.
        if (c.image.isNull()) break;
        QPainterPath clip;
        clip.addRoundedRect(item, 6, 6);
        p.save();
        p.setClipPath(clip);
        // Fill the square, keeping the aspect ratio: the image's middle part.
        const QImage& image = c.image;
        // The larger ratio covers the square: a 200 by 100 image in a 22 square gets max(0.11,
        // 0.22) = 0.22 and is drawn 44 by 22, so the clip cuts 11 from each side.
        const double scale = std::max(item.width() / image.width(), item.height() / image.height());
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        p.drawImage(QRectF(item.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image);
        p.restore();
        break;
    }
    case Leading::HudSymbol:
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Look::withOpacity(c.leadingColor, 0.2));
        p.drawEllipse(item);
        p.restore();
        Symbols::draw(p, c.symbol, item, 11, c.leadingColor);
        break;
    case Leading::Mascot:
        p.drawText(QRectF(x - kItem, area.top(), 3 * kItem, area.height()),
                   (align == Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, c.mascot);
        break;
    case Leading::Symbol: Symbols::draw(p, c.symbol, item, kRowFont + 2, c.leadingColor); break;
    case Leading::CallIcon: {
        const double left = align == Qt::AlignLeft ? area.left() : area.center().x() - kCallIcon / 2;
        p.drawImage(QRectF(left, area.center().y() - kCallIcon / 2, kCallIcon, kCallIcon), c.image);
        break;
    }
    case Leading::Artwork: {
        const double left = align == Qt::AlignLeft ? area.left() : area.center().x() - c.artSize / 2;
        paintArtwork(p, QRectF(left, area.center().y() - c.artSize / 2, c.artSize, c.artSize), c);
        break;
    }
    }
}

void CollapsedView::paintArtwork(QPainter& p, const QRectF& item, const PillFace& c) const {
    if (c.glow.isValid()) {
        // The tinted glow is blurred once per tint and size, not on every frame.
        const QColor tint = c.glow;
        // The key holds everything the blur depends on that can vary; a new input to the glow must
        // be added here, or a stale image is drawn.
        const QString key =
            tint.name(QColor::HexArgb) + QString::number(c.artSize) + '/' + QString::number(c.artRadius);
        if (key != m_glowKey) {
            m_glow = Glow::roundedRect(item.size(), c.artRadius, tint, kGlowRadius);
            m_glowKey = key;
        }
        // The glow image is larger than the item; half the extra width is its margin, by which it
        // is shifted up and left to stay centred behind the artwork.
        const double grow = (m_glow.width() - item.width()) / 2;
        p.drawImage(item.topLeft() - QPointF(grow, grow), m_glow);
    }
    ArtworkView::paint(p, item, c.image, c.artRadius);
}

void CollapsedView::paintTrailing(QPainter& p, const PillFace& c) const {
    const QRectF area = trailingRect();
    const bool right = c.showsLine;
    switch (c.trailing) {
    case Trailing::None:
    case Trailing::View: break; // a child view
    case Trailing::Level: {
        const double x = right ? area.right() - kLevelWidth : area.center().x() - kLevelWidth / 2;
        Bar::paint(p, QRectF(x, area.center().y() - 3, kLevelWidth, 6), shownLevel(), c.trailingColor);
        break;
    }
    case Trailing::Text: {
        const QFontMetricsF fm(p.font());
        p.drawText(area, (right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(c.text, Qt::ElideMiddle, area.width()));
        break;
    }
    case Trailing::Clock:
        p.save();
        p.setOpacity(c.trailingOpacity);
        p.setPen(c.trailingColor);
        Look::drawTabular(p, area, c.text);
        p.restore();
        break;
    case Trailing::Minutes:
        p.save();
        p.setPen(c.trailingColor);
        p.drawText(area, (right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextSingleLine, c.text);
        p.restore();
        break;
    }
}

void CollapsedView::paintLongText(QPainter& p, const QString& text) const {
    const QRectF box = longTextRect();
    if (box.width() <= 0) return;
    QFont f = Look::sized(font(), kLongFont, QFont::Medium);
    const QFontMetricsF fm(f);
    QTextLayout layout(text, f);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    int lastStart = 0;
    // The loop's step asks for a fourth line before the count ends it, so the layout may hold one
    // line more than was placed. That is why the last line is looked up by `lines` below.
    for (QTextLine line = layout.createLine(); line.isValid() && lines < kLongLines; line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        lastStart = line.textStart();
        ++lines;
    }
    layout.endLayout();
    if (lines == 0) return;
    p.save();
    p.setFont(f);
    p.setPen(Qt::white);
    const QTextLine last = layout.lineAt(lines - 1);
    // Text remains after the last placed line. For 120 characters with a third line covering 80 to
    // 109, 110 < 120 holds: two lines are drawn as laid out, and everything from character 80 is
    // elided into the third.
    const bool cut = last.isValid() && last.textStart() + last.textLength() < text.size();
    for (int i = 0; i < lines - (cut ? 1 : 0); ++i) layout.lineAt(i).draw(&p, box.topLeft());
    if (cut) {
        // The third line ends in an ellipsis when the text goes on.
        const QString rest = fm.elidedText(text.mid(lastStart), Qt::ElideRight, box.width());
        // drawText() takes the baseline at a point, so the ascent is added to the line's top.
        p.drawText(QPointF(box.left(), box.top() + last.y() + fm.ascent()), rest);
    }
    p.restore();
}
