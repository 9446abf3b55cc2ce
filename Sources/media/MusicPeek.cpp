/*
 * Shows a small player fed by the shared NowPlaying model and sends button clicks back to it. The
 * bars, scrubber and button row are child widgets placed by hand, while the glow, artwork, app
 * icon and the two text lines are painted directly on the parent. A model signal or a watched
 * setting leads to a refresh, which updates the children, lays them out and asks for a repaint.
 * Painting takes the right edge of the text from the laid-out bars, so layout has to come first.
 */
#include "media/MusicPeek.h"

#include "core/Applications.h"
#include "core/Haptic.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "media/Bars.h"
#include "media/NowPlaying.h"
#include "media/Scrubber.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/ArtTint.h"
#include "ui/ArtworkView.h"
#include "ui/Glow.h"
#include "ui/Look.h"
#include "ui/PeekButton.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>

namespace {

constexpr double kInset = 22, kTopInset = 4, kBottomInset = 16, kRowGap = 12;
constexpr double kArt = 56, kArtGap = 14, kIcon = 20;

// With no player, app() is empty and compares unequal, so the first button then acts as a bookmark
// button.
bool isMusic() { return NowPlaying::shared().app() == QStringLiteral("Music"); }

} // namespace

PeekControls::PeekControls(NotchModel& model, QWidget* parent) : QWidget(parent) {
    NowPlaying& np = NowPlaying::shared();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The choice between like and bookmark is made at click time, so the handler stays right when
    // the player changes and refresh() has only the look to update.
    auto* first = new PeekButton(
        "text.badge.plus", tr("Save to Bookmarks"), 14,
        [] {
            if (isMusic())
                NowPlaying::shared().toggleLike();
            else
                NowPlaying::shared().bookmark();
        },
        this);
    auto* previous = new PeekButton(
        "backward.fill", tr("Previous"), 17, [] { NowPlaying::shared().send("previous track"); }, this);
    auto* play = new SymbolButton("play.fill", 18, QSize(42, 42), this);
    play->setCircle(Look::white(0.12));
    connect(play, &QAbstractButton::clicked, this, [] {
        Haptic::tap();
        NowPlaying::shared().playPause();
    });
    auto* next = new PeekButton(
        "forward.fill", tr("Next"), 17, [] { NowPlaying::shared().send("next track"); }, this);
    // The handler keeps a reference to the model, so the model has to outlive this button.
    auto* output = new PeekButton(
        "airplayaudio", tr("Output"), 14,
        [&model] {
            model.open(Tab::NowPlaying, false);
            model.setShowOutputs(true);
        },
        this);
    output->setColor(Look::secondaryText());
    // refresh() finds the first button at index 0 and play at index 2, so this order has to change
    // together with those indices.
    m_buttons = {first, previous, play, next, output};
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Stretches go between buttons and not outside them: five buttons get four equal gaps, and
        // the first and last sit flush with the row's edges.
        if (i > 0) row->addStretch(1);
        row->addWidget(m_buttons[i], 0, Qt::AlignVCenter);
    }
    connect(&np, &NowPlaying::appChanged, this, &PeekControls::refresh);
    connect(&np, &NowPlaying::likedChanged, this, &PeekControls::refresh);
    connect(&np, &NowPlaying::playingChanged, this, &PeekControls::refresh);
    // The signals report changes, so the state that already holds at construction has to be read
    // once here.
    refresh();
}

void PeekControls::refresh() {
    NowPlaying& np = NowPlaying::shared();
    SymbolButton* first = m_buttons[0];
    const bool music = isMusic();
    first->setSymbol(music ? (np.liked() ? "heart.fill" : "heart") : "text.badge.plus");
    first->setToolTip(music ? tr("Favorite") : tr("Save to Bookmarks"));
    first->setAccessibleName(first->toolTip());
    // The music test matters: a scripted Spotify track does not reset liked(), so without it a
    // heart given in Music could tint the bookmark symbol pink.
    first->setColor(music && np.liked() ? Look::named(NamedColor::Pink) : Look::secondaryText());
    SymbolButton* play = m_buttons[2];
    play->setSymbol(np.playing() ? "pause.fill" : "play.fill");
    play->setToolTip(np.playing() ? tr("Pause") : tr("Play"));
}

MusicPeek::MusicPeek(NotchModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    NowPlaying& np = NowPlaying::shared();
    m_bars = new Bars(np.playing(), false, false, this);
    m_scrubber = new Scrubber(np, false, true, Look::withOpacity(tint(), 0.85), this);
    m_controls = new PeekControls(model, this);
    // These four signals share one type, so they fit in one list. playingChanged carries a bool
    // and needs its own connect.
    for (auto signal :
         {&NowPlaying::titleChanged, &NowPlaying::artistChanged, &NowPlaying::artworkChanged, &NowPlaying::appChanged})
        connect(&np, signal, this, &MusicPeek::refresh);
    connect(&np, &NowPlaying::playingChanged, this, &MusicPeek::refresh);
    // The corner radius is read from the settings while painting, so a changed setting shows once
    // something asks for a repaint.
    watchSettings(this, {"nowPlaying.squareArt", "pill.heightAdjust"}, [this] { refresh(); });
    connect(&m_model, &NotchModel::changed, this, &MusicPeek::refresh);
    // Has to come last, because refresh() uses the bars, the scrubber and the controls without a
    // null check.
    refresh();
}

double MusicPeek::top() const { return m_model.pillHeight(); }

// In a 400 by 200 widget with a pill 32 high this gives x 22, y 36, width 356 and height 148. Both
// sizes stop at zero when the widget is smaller than its insets.
QRectF MusicPeek::playerRect() const {
    const double y = top() + kTopInset;
    return {kInset, y, std::max(0.0, width() - 2 * kInset), std::max(0.0, height() - y - kBottomInset)};
}

// The square keeps its fixed side even if the player area has shrunk below it.
QRectF MusicPeek::artworkRect() const {
    const QRectF player = playerRect();
    return {player.left(), player.top(), kArt, kArt};
}

double MusicPeek::artworkRadius() const {
    return Defaults::shared().boolValue(QStringLiteral("nowPlaying.squareArt")) ? 6 : 13;
}

QString MusicPeek::titleText() const {
    const QString title = NowPlaying::shared().title();
    return title.isEmpty() ? tr("Not Playing") : title;
}

// Derived from the artwork on each call, so the scrubber, the glow and the shadow follow a new
// cover without a stored colour to keep in step.
QColor MusicPeek::tint() const { return ArtTint::color(NowPlaying::shared().artwork()); }

bool MusicPeek::glows() const { return !NowPlaying::shared().artwork().isNull(); }

QList<SymbolButton*> MusicPeek::buttons() const { return m_controls->buttons(); }

void MusicPeek::refresh() {
    m_bars->setPlaying(NowPlaying::shared().playing());
    m_scrubber->setTint(Look::withOpacity(tint(), 0.85));
    layout();
    update();
}

void MusicPeek::resizeEvent(QResizeEvent*) { layout(); }

// Stacks the rows downwards from the artwork. With a pill 32 high the artwork spans 36 to 92 and
// the scrubber starts at 104; if that is 20 high, the controls start at 136. Positions are cut to
// whole pixels.
void MusicPeek::layout() {
    const QRectF player = playerRect();
    const QRectF art = artworkRect();
    const QSize bars = m_bars->sizeHint();
    m_bars->move(int(player.right() - bars.width()), int(art.center().y() - bars.height() / 2.0));
    const double scrubTop = art.bottom() + kRowGap;
    const int scrubH = m_scrubber->sizeHint().height();
    m_scrubber->setGeometry(int(player.left()), int(scrubTop), int(player.width()), scrubH);
    const double controlsTop = scrubTop + scrubH + kRowGap;
    // The button row is 4 narrower than the player on both sides, hence 4 on the left and 8 off
    // the width.
    m_controls->setGeometry(int(player.left() + 4), int(controlsTop), int(player.width() - 8),
                            m_controls->sizeHint().height());
}

void MusicPeek::paintEvent(QPaintEvent*) {
    NowPlaying& np = NowPlaying::shared();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint();
    const QRectF player = playerRect();
    if (glows()) {
        // The glow reaches up behind the notch.
        const QRectF area(player.left() - kInset, 0, width(), player.bottom() + kBottomInset);
        // The centre lies left of the middle, near the artwork: in a 356 by 148 player it is about
        // 43 from the left edge and 52 from the top.
        const QPointF centre(player.left() + player.width() * 0.12, top() + kTopInset + player.height() * 0.35);
        QRadialGradient g(centre, 240);
        g.setColorAt(0, Look::withOpacity(color, 0.22));
        g.setColorAt(1, Qt::transparent);
        p.fillRect(area, g);
    }
    const QRectF art = artworkRect();
    // The artwork's shadow: a rounded square blurred once per tint and corner.
    const QString key = color.name(QColor::HexArgb) + QString::number(artworkRadius());
    // paintEvent runs often and blurring is costly, so the image is kept until its key changes.
    // The key is tint plus radius, such as "#ff33669913" for radius 13. The size is left out
    // because the artwork side is constant; if it ever varies, it belongs in the key.
    if (key != m_shadowKey) {
        m_shadow = Glow::roundedRect(art.size(), artworkRadius(), Look::withOpacity(color, 0.45), 14);
        m_shadowKey = key;
    }
    // The blurred image is wider than the artwork by a margin on both sides. An image 84 wide
    // gives a margin of 14, so it is drawn 14 to the left and 10 up, which leaves the shadow 4
    // lower than the artwork.
    const double grow = (m_shadow.width() - art.width()) / 2;
    p.drawImage(art.topLeft() + QPointF(-grow, 4 - grow), m_shadow);
    ArtworkView::paint(p, art, np.artwork(), artworkRadius());
    if (np.app()) ArtworkView::paintAppIcon(p, art, Applications::shared().runningIcon(*np.app()), kIcon);

    const double textLeft = art.right() + kArtGap;
    // Uses the bars' position from layout(), so the text ends 8 before them.
    const double textRight = m_bars->geometry().left() - 8;
    const QFont title = Look::sized(font(), 15, QFont::Bold);
    const QFont artist = Look::sized(font(), 12, QFont::Medium);
    const QFontMetricsF ft(title), fa(artist);
    // Both lines and the gap of 3 are centred as one block on the artwork.
    const double block = ft.height() + 3 + fa.height();
    double y = art.center().y() - block / 2;
    // In a very narrow widget the bars can overlap the text column; the width then becomes zero
    // instead of negative.
    const double w = std::max(0.0, textRight - textLeft);
    p.setFont(title);
    p.setPen(Qt::white);
    // drawText takes the baseline, not the top of the line, so the ascent is added to y.
    p.drawText(QPointF(textLeft, y + ft.ascent()), ft.elidedText(titleText(), Qt::ElideRight, w));
    y += ft.height() + 3;
    p.setFont(artist);
    p.setPen(Look::secondaryText());
    p.drawText(QPointF(textLeft, y + fa.ascent()), fa.elidedText(np.artist(), Qt::ElideRight, w));
}
