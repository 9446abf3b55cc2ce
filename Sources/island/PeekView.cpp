#include "island/PeekView.h"

#include "core/Applications.h"
#include "core/Haptic.h"
#include "core/Tab.h"
#include "island/CollapsedView.h"
#include "media/Bars.h"
#include "media/NowPlaying.h"
#include "media/Scrubber.h"
#include "platform/Defaults.h"
#include "platform/SettingsWatch.h"
#include "productivity/Countdown.h"
#include "ui/ArtTint.h"
#include "ui/ArtworkView.h"
#include "ui/Glow.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>

using Kind = Activity::Kind;

namespace {

constexpr double kInset = 22, kTopInset = 4, kBottomInset = 16, kRowGap = 12;
constexpr double kArt = 56, kArtGap = 14, kIcon = 20;
constexpr double kTimerGap = 10;

bool isMusic() { return NowPlaying::shared().app() == QStringLiteral("Music"); }

} // namespace

PeekButton::PeekButton(const QString& icon, const QString& help, int size, std::function<void()> action,
                       QWidget* parent)
    : SymbolButton(icon, size, QSize(30, 28), parent) {
    setToolTip(help);
    setAccessibleName(help);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        Haptic::tap();
        action();
    });
}

PeekControls::PeekControls(QWidget* parent) : QWidget(parent) {
    NowPlaying& np = NowPlaying::shared();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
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
    auto* output = new PeekButton(
        "airplayaudio", tr("Output"), 14,
        [] {
            NotchModel::shared().open(Tab::NowPlaying, false);
            NotchModel::shared().setShowOutputs(true);
        },
        this);
    output->setColor(Look::secondaryText());
    m_buttons = {first, previous, play, next, output};
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (i > 0) row->addStretch(1);
        row->addWidget(m_buttons[i], 0, Qt::AlignVCenter);
    }
    connect(&np, &NowPlaying::appChanged, this, &PeekControls::refresh);
    connect(&np, &NowPlaying::likedChanged, this, &PeekControls::refresh);
    connect(&np, &NowPlaying::playingChanged, this, &PeekControls::refresh);
    refresh();
}

void PeekControls::refresh() {
    NowPlaying& np = NowPlaying::shared();
    SymbolButton* first = m_buttons[0];
    const bool music = isMusic();
    first->setSymbol(music ? (np.liked() ? "heart.fill" : "heart") : "text.badge.plus");
    first->setToolTip(music ? tr("Favorite") : tr("Save to Bookmarks"));
    first->setAccessibleName(first->toolTip());
    first->setColor(music && np.liked() ? Look::named(NamedColor::Pink) : Look::secondaryText());
    SymbolButton* play = m_buttons[2];
    play->setSymbol(np.playing() ? "pause.fill" : "play.fill");
    play->setToolTip(np.playing() ? tr("Pause") : tr("Play"));
}

PeekView::PeekView(Activity::Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_model(NotchModel::shared()) {
    NowPlaying& np = NowPlaying::shared();
    if (kind == Kind::Timer) {
        m_pill = new CollapsedView(m_model, this);
        Countdown* t = &Countdown::shared();
        m_timerButtons = {new PeekButton(
                              "pause.fill", tr("Pause"), 13, [t] { t->toggle(); }, this),
                          new PeekButton(
                              "goforward.60", tr("Add a minute"), 13, [t] { t->addMinute(); }, this),
                          new PeekButton(
                              "stop.fill", tr("Stop"), 13, [t] { t->stop(); }, this)};
        connect(&Countdown::shared(), &Countdown::runningChanged, this, &PeekView::refresh);
    } else {
        m_bars = new Bars(np.playing(), false, false, this);
        m_scrubber = new Scrubber(np, false, true, Look::withOpacity(tint(), 0.85), this);
        m_controls = new PeekControls(this);
        for (auto signal : {&NowPlaying::titleChanged, &NowPlaying::artistChanged, &NowPlaying::artworkChanged,
                            &NowPlaying::appChanged})
            connect(&np, signal, this, &PeekView::refresh);
        connect(&np, &NowPlaying::playingChanged, this, &PeekView::refresh);
        watchSettings(this, {"nowPlaying.squareArt", "pill.heightAdjust"}, [this] { refresh(); });
    }
    connect(&m_model, &NotchModel::changed, this, &PeekView::refresh);
    refresh();
}

double PeekView::top() const {
    return m_model.notch().height() + Defaults::shared().doubleValue(QStringLiteral("pill.heightAdjust"));
}

QRectF PeekView::playerRect() const {
    const double y = top() + kTopInset;
    return {kInset, y, std::max(0.0, width() - 2 * kInset), std::max(0.0, height() - y - kBottomInset)};
}

QRectF PeekView::artworkRect() const {
    const QRectF player = playerRect();
    return {player.left(), player.top(), kArt, kArt};
}

double PeekView::artworkRadius() const {
    return Defaults::shared().boolValue(QStringLiteral("nowPlaying.squareArt")) ? 6 : 13;
}

QString PeekView::titleText() const {
    const QString title = NowPlaying::shared().title();
    return title.isEmpty() ? tr("Not Playing") : title;
}

QColor PeekView::tint() const { return ArtTint::color(NowPlaying::shared().artwork()); }

bool PeekView::glows() const { return !NowPlaying::shared().artwork().isNull(); }

QList<SymbolButton*> PeekView::buttons() const {
    return m_kind == Kind::Timer ? m_timerButtons : m_controls->buttons();
}

void PeekView::refresh() {
    if (m_kind == Kind::Timer) {
        const bool running = Countdown::shared().running();
        m_timerButtons[0]->setSymbol(running ? "pause.fill" : "play.fill");
        m_timerButtons[0]->setToolTip(running ? tr("Pause") : tr("Resume"));
        m_timerButtons[0]->setAccessibleName(m_timerButtons[0]->toolTip());
        layoutTimer();
    } else {
        m_bars->setPlaying(NowPlaying::shared().playing());
        m_scrubber->setTint(Look::withOpacity(tint(), 0.85));
        layoutMusic();
    }
    update();
}

void PeekView::resizeEvent(QResizeEvent*) { m_kind == Kind::Timer ? layoutTimer() : layoutMusic(); }

void PeekView::layoutTimer() {
    const double pill = top();
    m_pill->setGeometry(0, 0, width(), int(pill));
    const QSize b = m_timerButtons[0]->sizeHint();
    const double row = 3 * b.width() + 2 * kTimerGap;
    double x = (width() - row) / 2;
    const double y = std::max(pill, height() - 8.0 - b.height());
    for (auto* button : m_timerButtons) {
        button->move(int(x), int(y));
        x += b.width() + kTimerGap;
    }
}

void PeekView::layoutMusic() {
    const QRectF player = playerRect();
    const QRectF art = artworkRect();
    const QSize bars = m_bars->sizeHint();
    m_bars->move(int(player.right() - bars.width()), int(art.center().y() - bars.height() / 2.0));
    const double scrubTop = art.bottom() + kRowGap;
    const int scrubH = m_scrubber->sizeHint().height();
    m_scrubber->setGeometry(int(player.left()), int(scrubTop), int(player.width()), scrubH);
    const double controlsTop = scrubTop + scrubH + kRowGap;
    m_controls->setGeometry(int(player.left() + 4), int(controlsTop), int(player.width() - 8),
                            m_controls->sizeHint().height());
}

void PeekView::paintEvent(QPaintEvent*) {
    if (m_kind == Kind::Timer) return;
    NowPlaying& np = NowPlaying::shared();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint();
    const QRectF player = playerRect();
    if (glows()) {
        // The glow reaches up behind the notch.
        const QRectF area(player.left() - kInset, 0, width(), player.bottom() + kBottomInset);
        const QPointF centre(player.left() + player.width() * 0.12, top() + kTopInset + player.height() * 0.35);
        QRadialGradient g(centre, 240);
        g.setColorAt(0, Look::withOpacity(color, 0.22));
        g.setColorAt(1, Qt::transparent);
        p.fillRect(area, g);
    }
    const QRectF art = artworkRect();
    // The artwork's shadow: a rounded square blurred once per tint and corner.
    const QString key = color.name(QColor::HexArgb) + QString::number(artworkRadius());
    if (key != m_shadowKey) {
        QImage shape(art.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        QPainter s(&shape);
        s.setRenderHint(QPainter::Antialiasing);
        s.setPen(Qt::NoPen);
        s.setBrush(Look::withOpacity(color, 0.45));
        s.drawRoundedRect(QRectF(QPointF(), art.size()), artworkRadius(), artworkRadius());
        s.end();
        m_shadow = Glow::blurred(shape, 14);
        m_shadowKey = key;
    }
    const double grow = (m_shadow.width() - art.width()) / 2;
    p.drawImage(art.topLeft() + QPointF(-grow, 4 - grow), m_shadow);
    ArtworkView::paint(p, art, np.artwork(), artworkRadius());
    if (np.app()) ArtworkView::paintAppIcon(p, art, Applications::shared().runningIcon(*np.app()), kIcon);

    const double textLeft = art.right() + kArtGap;
    const double textRight = m_bars->geometry().left() - 8;
    const QFont title = Look::sized(font(), 15, QFont::Bold);
    const QFont artist = Look::sized(font(), 12, QFont::Medium);
    const QFontMetricsF ft(title), fa(artist);
    const double block = ft.height() + 3 + fa.height();
    double y = art.center().y() - block / 2;
    const double w = std::max(0.0, textRight - textLeft);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QPointF(textLeft, y + ft.ascent()), ft.elidedText(titleText(), Qt::ElideRight, w));
    y += ft.height() + 3;
    p.setFont(artist);
    p.setPen(Look::secondaryText());
    p.drawText(QPointF(textLeft, y + fa.ascent()), fa.elidedText(np.artist(), Qt::ElideRight, w));
}
