#include "island/CollapsedView.h"

#include "core/Applications.h"
#include "core/ClockText.h"
#include "media/AudioControls.h"
#include "media/Bars.h"
#include "media/Calls.h"
#include "media/LyricView.h"
#include "media/NowPlaying.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/SettingsWatch.h"
#include "productivity/Agenda.h"
#include "productivity/Countdown.h"
#include "trackers/ActivityRings.h"
#include "ui/ArtTint.h"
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

using Kind = Activity::Kind;

namespace {

constexpr int kRowFont = 12;
constexpr int kLongFont = 13;
constexpr int kLongLines = 3;
constexpr double kLongInset = 24;
constexpr double kLongTop = 6;
constexpr double kRingsSize = 20;
constexpr double kCallIcon = 18;
constexpr int kLyricMs = 33; // at most 30 redraws a second
constexpr double kLyricInset = 22;
constexpr double kLyricTop = 2;
constexpr double kGlowRadius = 7;

} // namespace

CollapsedView::CollapsedView(NotchModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    m_level.setDuration(150);
    m_level.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_level, &QVariantAnimation::valueChanged, this, [this] { update(trailingRect().toAlignedRect()); });

    const auto again = [this] { refresh(); };
    connect(&m_model, &NotchModel::changed, this, again);
    connect(&m_model, &NotchModel::maximumSizeChanged, this, again);
    watchSettings(this,
                  {"timer.mascot", "pill.heightAdjust", "activity.enabled", "activity.ringsInNotch", "lyrics.onPill",
                   "lyrics.enabled", "nowPlaying.squareArt"},
                  again);
    NowPlaying& np = NowPlaying::shared();
    connect(&np, &NowPlaying::playingChanged, this, again);
    connect(&np, &NowPlaying::artworkChanged, this, again);
    m_lyricTick.setTimerType(Qt::PreciseTimer);
    m_lyricTick.setInterval(kLyricMs);
    connect(&m_lyricTick, &QTimer::timeout, this, &CollapsedView::sing);
    m_callTick.setInterval(1000);
    connect(&m_callTick, &QTimer::timeout, this, [this] { update(trailingRect().toAlignedRect()); });
    refresh();
}

QString CollapsedView::minutesText(double secondsToStart) {
    const double minutes = std::ceil(std::max(0.0, secondsToStart) / 60);
    if (minutes > 0) return tr("in %1m").arg(qint64(minutes));
    return tr("now");
}

CollapsedView::Content CollapsedView::content() const {
    Content c;
    const auto activity = m_model.activity();
    c.showsLyric = m_model.showsLyric();
    if (!activity) return c;
    switch (activity->kind) {
    case Kind::Hud: {
        const HUD& hud = *activity->hud;
        if (!hud.image.isNull()) {
            c.leading = Leading::Image;
        } else {
            c.leading = Leading::HudSymbol;
            c.symbol = hud.icon;
            c.leadingColor = hud.tint;
        }
        if (hud.level) {
            c.trailing = Trailing::Level;
            c.trailingColor = hud.tint;
            c.level = *hud.level;
        } else if (hud.text && !hud.text->isEmpty()) {
            if (HUD::width(*hud.text) > NotchModel::kLongHUDWidth) {
                c.longText = *hud.text;
            } else {
                c.trailing = Trailing::Text;
                c.text = *hud.text;
            }
        }
        break;
    }
    case Kind::Timer: {
        const Countdown& t = Countdown::shared();
        const QString mascot = Defaults::shared().stringOr(QStringLiteral("timer.mascot"), QStringLiteral("🦖"));
        if (t.mode() != Countdown::Mode::Timer && mascot != QLatin1String("None")) {
            c.leading = Leading::Mascot;
            c.mascot = mascot;
        } else {
            c.leading = Leading::Symbol;
            c.symbol = QStringLiteral("timer");
            c.leadingColor = Look::named(NamedColor::Orange);
        }
        c.trailing = Trailing::Clock;
        c.text = clockText(t.remaining());
        c.trailingColor = Look::named(t.mode() == Countdown::Mode::Rest ? NamedColor::Green : NamedColor::Orange);
        c.trailingOpacity = t.paused() ? 0.5 : 1;
        break;
    }
    case Kind::Event:
        c.leading = Leading::Symbol;
        c.symbol = QStringLiteral("calendar");
        c.leadingColor = Look::named(NamedColor::Red);
        if (const auto& event = Agenda::shared().upcoming()) {
            c.trailing = Trailing::Minutes;
            c.text = minutesText(now().msecsTo(event->start) / 1000.0);
            c.trailingColor = Look::named(NamedColor::Red);
        }
        break;
    case Kind::Rings:
        c.leading = Leading::Symbol;
        c.symbol = QStringLiteral("figure.walk");
        c.leadingColor = Look::named(NamedColor::Green);
        c.trailing = Trailing::Rings;
        break;
    case Kind::Call: {
        const auto& call = Calls::shared().active();
        const QIcon appIcon = call ? Applications::shared().icon(call->appID) : QIcon();
        const QImage icon = appIcon.isNull() ? QImage() : appIcon.pixmap(int(kCallIcon * 2)).toImage();
        if (AudioControls::shared().micMuted()) {
            c.leading = Leading::Symbol;
            c.symbol = QStringLiteral("mic.slash.fill");
            c.leadingColor = Look::named(NamedColor::Red);
        } else if (!icon.isNull()) {
            c.leading = Leading::CallIcon;
            c.image = icon;
        } else {
            c.leading = Leading::Symbol;
            c.symbol = QStringLiteral("phone.fill");
            c.leadingColor = Look::named(NamedColor::Green);
        }
        if (call) {
            c.trailing = Trailing::Clock;
            c.text = clockText(std::max<qint64>(0, call->since.msecsTo(now())) / 1000.0);
            c.trailingColor = Look::named(NamedColor::Green);
        }
        break;
    }
    case Kind::Music: {
        const bool square = Defaults::shared().boolValue(QStringLiteral("nowPlaying.squareArt"));
        c.leading = Leading::Artwork;
        c.artSize = c.showsLyric ? 24 : 20;
        c.artRadius = square ? 3 : (c.showsLyric ? 7 : 6);
        c.trailing = Trailing::Bars;
        break;
    }
    }
    return c;
}

double CollapsedView::rowHeight() const {
    return m_model.notch().height() + Defaults::shared().doubleValue(QStringLiteral("pill.heightAdjust"));
}

QRectF CollapsedView::rowRect() const { return {0, 0, double(width()), rowHeight()}; }

QRectF CollapsedView::leadingRect() const {
    const double pad = padding(m_model.showsLyric());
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
    const Content c = content();
    // The level eases towards each new value of the same HUD; a new HUD starts at its own level.
    if (c.trailing == Trailing::Level) {
        const auto hud = m_model.hud();
        const double target = Bar::clamped(c.level);
        if (hud && m_levelHUD == hud->id) {
            if (target != m_levelTarget) {
                const double from = shownLevel();
                m_level.stop();
                m_level.setStartValue(from);
                m_level.setEndValue(target);
                m_level.start();
            }
        } else {
            m_level.stop();
            m_levelHUD = hud ? std::optional<QUuid>(hud->id) : std::nullopt;
        }
        m_levelTarget = target;
    } else {
        m_level.stop();
        m_levelHUD.reset();
    }

    const bool rings = c.trailing == Trailing::Rings;
    if (rings && !m_rings) {
        m_rings = new ActivityRings(kRingsSize, this);
        m_rings->show();
    } else if (!rings && m_rings) {
        m_rings->deleteLater();
        m_rings = nullptr;
    }
    if (m_rings) {
        const QRectF area = trailingRect();
        m_rings->move(QPointF(area.center().x() - kRingsSize / 2, area.center().y() - kRingsSize / 2).toPoint());
    }
    refreshMusic(c);
    if (const auto a = m_model.activity(); a && a->kind == Kind::Call && Calls::shared().active() && isVisible()) {
        if (!m_callTick.isActive()) m_callTick.start();
    } else {
        m_callTick.stop();
    }
    update();
}

void CollapsedView::refreshMusic(const Content& c) {
    NowPlaying& np = NowPlaying::shared();
    const bool bars = c.trailing == Trailing::Bars;
    if (bars && !m_bars) {
        m_bars = new Bars(np.playing(), c.showsLyric, false, this);
        m_bars->show();
    } else if (!bars && m_bars) {
        delete m_bars;
    }
    if (m_bars) {
        m_bars->setPlaying(np.playing());
        m_bars->setTall(c.showsLyric);
        const QRectF area = trailingRect();
        const QSizeF size = m_bars->sizeHint();
        const double x = c.showsLyric ? area.right() - size.width() : area.center().x() - size.width() / 2;
        m_bars->move(QPointF(x, area.center().y() - size.height() / 2).toPoint());
    }
    if (c.showsLyric && !m_lyric) {
        m_lyric = new LyricView(13, Qt::AlignHCenter, this);
        m_lyric->show();
    } else if (!c.showsLyric && m_lyric) {
        delete m_lyric;
    }
    if (m_lyric) {
        m_lyric->setGeometry(lyricRect().toAlignedRect());
        sing();
    }
    // The line moves only while it is on screen and the track plays.
    if (m_lyric && np.playing() && isVisible()) {
        if (!m_lyricTick.isActive()) m_lyricTick.start();
    } else {
        m_lyricTick.stop();
    }
}

void CollapsedView::sing() {
    if (m_lyric) m_lyric->setSung(NowPlaying::shared().sung(now()));
}

QRectF CollapsedView::lyricRect() const {
    const double h = NowPlaying::shared().hasBackgroundVocals() ? 34 : 20;
    return {kLyricInset, rowHeight() + kLyricTop, std::max(0.0, width() - 2 * kLyricInset), h};
}

void CollapsedView::showEvent(QShowEvent*) { refresh(); }

void CollapsedView::hideEvent(QHideEvent*) {
    m_lyricTick.stop();
    m_callTick.stop();
}

double CollapsedView::shownLevel() const {
    return m_level.state() == QAbstractAnimation::Running ? m_level.currentValue().toDouble() : m_levelTarget;
}

void CollapsedView::resizeEvent(QResizeEvent*) { refresh(); }

void CollapsedView::paintEvent(QPaintEvent*) {
    const Content c = content();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(Look::sized(font(), kRowFont, QFont::DemiBold));
    p.setPen(Qt::white);
    paintLeading(p, c);
    paintTrailing(p, c);
    if (c.longText) paintLongText(p, *c.longText);
}

void CollapsedView::paintLeading(QPainter& p, const Content& c) const {
    const QRectF area = leadingRect();
    const Qt::Alignment align = c.showsLyric ? Qt::AlignLeft : Qt::AlignHCenter;
    const double x = align == Qt::AlignLeft ? area.left() : area.center().x() - kItem / 2;
    const QRectF item(x, area.center().y() - kItem / 2, kItem, kItem);
    switch (c.leading) {
    case Leading::None: break;
    case Leading::Image: {
        const auto hud = m_model.hud();
        if (!hud) break;
        QPainterPath clip;
        clip.addRoundedRect(item, 6, 6);
        p.save();
        p.setClipPath(clip);
        // Fill the square, keeping the aspect ratio: the image's middle part.
        const QImage& image = hud->image;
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

void CollapsedView::paintArtwork(QPainter& p, const QRectF& item, const Content& c) const {
    const QImage art = NowPlaying::shared().artwork();
    if (c.showsLyric) {
        // The tinted glow is blurred once per tint and size, not on every frame.
        QColor tint = ArtTint::color(art);
        tint.setAlphaF(tint.alphaF() * 0.55f);
        const QString key =
            tint.name(QColor::HexArgb) + QString::number(c.artSize) + '/' + QString::number(c.artRadius);
        if (key != m_glowKey) {
            QImage shape(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            QPainter s(&shape);
            s.setRenderHint(QPainter::Antialiasing);
            s.setPen(Qt::NoPen);
            s.setBrush(tint);
            s.drawRoundedRect(QRectF(QPointF(), item.size()), c.artRadius, c.artRadius);
            s.end();
            m_glow = Glow::blurred(shape, kGlowRadius);
            m_glowKey = key;
        }
        const double grow = (m_glow.width() - item.width()) / 2;
        p.drawImage(item.topLeft() - QPointF(grow, grow), m_glow);
    }
    ArtworkView::paint(p, item, art, c.artRadius);
}

void CollapsedView::paintTrailing(QPainter& p, const Content& c) const {
    const QRectF area = trailingRect();
    const bool right = c.showsLyric;
    switch (c.trailing) {
    case Trailing::None:
    case Trailing::Rings: // the rings and the bars are child views
    case Trailing::Bars: break;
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
    const bool cut = last.isValid() && last.textStart() + last.textLength() < text.size();
    for (int i = 0; i < lines - (cut ? 1 : 0); ++i) layout.lineAt(i).draw(&p, box.topLeft());
    if (cut) {
        // The third line ends in an ellipsis when the text goes on.
        const QString rest = fm.elidedText(text.mid(lastStart), Qt::ElideRight, box.width());
        p.drawText(QPointF(box.left(), box.top() + last.y() + fm.ascent()), rest);
    }
    p.restore();
}
