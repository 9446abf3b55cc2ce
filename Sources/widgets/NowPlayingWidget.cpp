/*
 * Shows the current track with its controls over a background made from the artwork. State flows
 * one way: render() reads the feed and fills the child widgets, while the buttons only call the
 * feed's commands and wait for its change callback to show the result. The costly part, scaling
 * and blurring the artwork, is put off until paintEvent(), where rebuildBackground() reuses the
 * last result as long as neither artwork nor size has changed.
 */
#include "widgets/NowPlayingWidget.h"

#include "ui/ArtworkView.h"
#include "ui/Bar.h"
#include "ui/Glow.h"
#include "ui/Look.h"
#include "ui/PeekButton.h"
#include "ui/TextLine.h"
#include "widgets/ClampedText.h"
#include "widgets/DesktopWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kArtwork = 120;
constexpr double kArtworkCorner = 14;
constexpr double kShadowBlur = 8;

} // namespace

NowPlayingWidget::NowPlayingWidget(NowPlayingFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)), m_art(new ArtworkView(QImage(), kArtwork, kArtworkCorner, this)),
      m_heading(new WidgetHeading(QString(), Look::white(0.7), this)),
      m_title(new ClampedText(Look::font(15, QFont::Bold), Qt::white, 2, this)),
      m_artist(new TextLine(QString(), 12, QFont::Normal, Look::white(0.75), this)),
      m_bar(new Bar(0, Qt::white, 5, this)), m_previous(new PeekButton(
                                                 QStringLiteral("backward.fill"), QStringLiteral("Previous"), 13,
                                                 [this] {
                                                     // Looked up at the click, not at construction; a
                                                     // feed that leaves the command unset makes the
                                                     // button do nothing.
                                                     if (m_feed.previous) m_feed.previous();
                                                 },
                                                 this)),
      m_play(new PeekButton(
          QStringLiteral("play.fill"), QStringLiteral("Play"), 18,
          [this] {
              if (m_feed.playPause) m_feed.playPause();
          },
          this)),
      m_next(new PeekButton(
          QStringLiteral("forward.fill"), QStringLiteral("Next"), 13,
          [this] {
              if (m_feed.next) m_feed.next();
          },
          this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(m_art, 0, Qt::AlignVCenter);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(4);
    stack->addWidget(m_heading);
    stack->addWidget(m_title);
    // One line, cut where it does not fit.
    m_artist->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    stack->addWidget(m_artist);
    stack->addStretch(1);
    stack->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (PeekButton* b : {m_previous, m_play, m_next}) {
        b->setColor(Qt::white);
        buttons->addWidget(b, 0, Qt::AlignVCenter);
    }
    buttons->addStretch(1);
    stack->addLayout(buttons);
    row->addLayout(stack, 1);
    // The artwork's square has a fixed size, so one tile serves for every track and no resize
    // needs a new one.
    m_shadow = Glow::roundedRect(QSizeF(kArtwork, kArtwork), kArtworkCorner, Look::black(0.33), kShadowBlur);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(); });
    render();
}

double NowPlayingWidget::progress(double position, double duration) { return duration > 0 ? position / duration : 0; }

QString NowPlayingWidget::shownTitle(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Not Playing") : title;
}

QString NowPlayingWidget::heading(bool playing) {
    return playing ? QStringLiteral("Now Playing") : QStringLiteral("Paused");
}

void NowPlayingWidget::render() {
    // Without a read function the defaults stand in: paused, no title, an empty bar and no
    // artwork, which leads to the gradient background.
    const NowPlayingFeed::Reading r = m_feed.read ? m_feed.read() : NowPlayingFeed::Reading{};
    m_heading->setHeading(heading(r.playing));
    m_title->setText(shownTitle(r.title));
    m_artist->setText(r.artist);
    m_bar->setValue(progress(r.position, r.duration));
    // The button shows what a click will do, the heading what is happening now, so the two read as
    // opposites. Tooltip and accessible name follow the symbol.
    m_play->setSymbol(r.playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    const QString help = r.playing ? QStringLiteral("Pause") : QStringLiteral("Play");
    m_play->setToolTip(help);
    m_play->setAccessibleName(help);
    m_art->setImage(r.artwork);
    // The background follows at the next paint, blurred only when the artwork or the size changed.
    m_artwork = r.artwork;
    update();
}

QImage NowPlayingWidget::saturated(const QImage& image, double factor) {
    // The conversion fixes the layout that the QRgb access below relies on. Writing goes to this
    // copy; the caller's image keeps its pixels.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            const double r = qRed(p), g = qGreen(p), b = qBlue(p);
            // Luminance-preserving: each channel moves away from the pixel's grey.
            const double grey = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            const auto channel = [&](double c) {
                // Limited to the pixel's alpha, not to 255, because a premultiplied channel may
                // not exceed it. Opaque (200, 100, 100) has the grey 121.26; a factor of 1.4 turns
                // it into (231, 91, 91).
                return int(std::clamp(std::lround(grey + (c - grey) * factor), 0L, long(a)));
            };
            line[x] = qRgba(channel(r), channel(g), channel(b), a);
        }
    }
    return out;
}

QImage NowPlayingWidget::background(const QImage& artwork, const QSize& size, QPoint* offset) {
    // An empty result tells paintEvent() to draw the gradient; the offset is left untouched then.
    if (artwork.isNull() || artwork.width() <= 0 || artwork.height() <= 0 || size.isEmpty()) return {};
    // The artwork fills the area keeping its aspect ratio; what overflows is blurred too (it feeds
    // the blur at the edges) and cut off later by the widget's clip.
    const double scale = std::max(double(size.width()) / artwork.width(), double(size.height()) / artwork.height());
    const QSize drawn(int(std::ceil(artwork.width() * scale)), int(std::ceil(artwork.height() * scale)));
    const QImage filled = artwork.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage blurred = Glow::blurred(filled, kBlurRadius);
    // Centres the blurred image on the area, so the offset is negative where the image is larger.
    // A blurred image of 400 by 400 over 300 by 150 starts at (-50, -125).
    if (offset) *offset = QPoint((size.width() - blurred.width()) / 2, (size.height() - blurred.height()) / 2);
    return saturated(blurred, kSaturation);
}

void NowPlayingWidget::rebuildBackground() {
    // The cache key stands for the image's content without comparing pixels: shared copies of one
    // QImage have the same key, while a newly decoded image gets another, even with equal pixels.
    // 0 is kept for no artwork.
    const qint64 key = m_artwork.isNull() ? 0 : m_artwork.cacheKey();
    if (key == m_backgroundKey && size() == m_backgroundSize) return;
    m_backgroundKey = key;
    m_backgroundSize = size();
    // Cleared before the early return, so the last track's background does not stay behind when
    // the new one has no artwork.
    m_background = QImage();
    if (key == 0) return;
    m_background = background(m_artwork, size(), &m_backgroundOffset);
    ++m_blurs;
}

void NowPlayingWidget::paintEvent(QPaintEvent*) {
    // Has to run first: it sets both the image and the offset used below.
    rebuildBackground();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), DesktopWidget::kCorner, DesktopWidget::kCorner);
    p.setClipPath(clip);
    if (!m_background.isNull()) {
        p.drawImage(m_backgroundOffset, m_background);
    } else {
        QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
        g.setColorAt(0, QColor::fromRgbF(0.95f, 0.25f, 0.35f));
        g.setColorAt(1, QColor::fromRgbF(0.45f, 0.1f, 0.3f));
        p.fillRect(rect(), g);
    }
    // Laid over image and gradient alike, to keep the white text readable on bright artwork.
    p.fillRect(rect(), Look::black(0.3));
    // The artwork's shadow: 4 down, drawn from the blurred tile made once.
    const QRect art = m_art->geometry();
    // The tile is larger than the artwork by the blur's spread, half of it on each side: a tile
    // 152 wide would start 16 to the left. Child widgets paint after their parent, so the artwork
    // covers the middle and only the rim shows.
    const double grow = (m_shadow.width() - kArtwork) / 2.0;
    p.drawImage(QPointF(art.x() - grow, art.y() + 4 - grow), m_shadow);
}

QString NowPlayingWidget::headingText() const { return m_heading->text(); }
QString NowPlayingWidget::titleText() const { return m_title->text(); }
QString NowPlayingWidget::artistText() const { return m_artist->text(); }
double NowPlayingWidget::barValue() const { return m_bar->value(); }
