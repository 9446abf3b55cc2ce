/*
 * Lays out and paints the music page and runs its two setting switches. Player, model and settings
 * signals lead to refresh(), which updates the child widgets, creates or removes the output list,
 * then calls place() for the geometry. The title and artist are not widgets: paintEvent() draws
 * them from positions place() gave to the link and the visualizer switch, so placing must come
 * before painting. The switches write a setting on a click and redraw when the settings watch
 * reports it.
 */
#include "media/NowPlayingTab.h"

#include "core/Applications.h"
#include "core/Haptic.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "media/AudioControls.h"
#include "media/Bars.h"
#include "media/Controls.h"
#include "media/LyricView.h"
#include "media/NowPlaying.h"
#include "media/OutputList.h"
#include "media/Scrubber.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "ui/ArtTint.h"
#include "ui/ArtworkView.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Artwork side, gap between blocks and round button diameter. The artwork side is also the
// header's height, so place(), paintEvent() and minimumSizeHint() must share these values.
constexpr double kArt = 64, kGap = 14, kRound = 36;
constexpr int kLyricMs = 33;

// A text button drawn as its text (and a trailing symbol) in one colour.
class TextButton : public StyledButton {
public:
    TextButton(const QString& text, const QFont& font, const QColor& color, const QString& symbol, QWidget* parent)
        : StyledButton(parent), m_symbol(symbol), m_color(color) {
        setText(text);
        setFont(font);
        setCursor(Qt::PointingHandCursor);
    }
    // The 3 is the gap before the symbol and the 12 its width; paintEvent() uses the same two
    // numbers. A text 50.4 wide with a symbol gives 65.4, rounded up to 66 so the end is not cut.
    QSize sizeHint() const override {
        const QFontMetricsF fm(font());
        return {int(std::ceil(fm.horizontalAdvance(text()) + (m_symbol.isEmpty() ? 0 : 3 + 12))),
                int(std::ceil(fm.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(isDown() ? 0.6 : 1);
        p.setFont(font());
        p.setPen(m_color);
        const QFontMetricsF fm(font());
        // Centres the text by its baseline: with height 20, ascent 12 and descent 4 the baseline
        // is at 14, and the glyphs span 2 to 18.
        p.drawText(QPointF(0, (height() + fm.ascent() - fm.descent()) / 2), text());
        if (!m_symbol.isEmpty())
            Symbols::draw(p, m_symbol, QRectF(fm.horizontalAdvance(text()) + 3, 0, 12, height()), 10, m_color);
    }

private:
    QString m_symbol;
    QColor m_color;
};

// The empty state: a note, "Nothing playing" and a blue "Open Music".
class EmptyState : public QWidget {
public:
    explicit EmptyState(QWidget* parent) : QWidget(parent) {
        m_open = new TextButton(NowPlayingTab::tr("Open Music"), Look::sized(font(), 13), Look::named(NamedColor::Blue),
                                {}, this);
        connect(m_open, &QAbstractButton::clicked, this, [] { NowPlaying::openMusic(); });
    }

protected:
    // The button is a real child widget, while the note and the text are painted, so both methods
    // measure from the same vertical middle to stay aligned.
    void resizeEvent(QResizeEvent*) override {
        const QSize b = m_open->sizeHint();
        m_open->setGeometry((width() - b.width()) / 2, int(height() / 2.0 + 30), b.width(), b.height());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double mid = height() / 2.0;
        Symbols::draw(p, "music.note", QRectF(0, mid - 46, width(), 36), 30, Look::secondaryText());
        p.setFont(Look::sized(font(), 13));
        p.setPen(Look::secondaryText());
        p.drawText(QRectF(0, mid, width(), 20), Qt::AlignCenter, NowPlayingTab::tr("Nothing playing"));
    }

private:
    TextButton* m_open;
};

// A key that was never stored counts as the fallback, so the first click on a switch that defaults
// to on stores false. Nothing is redrawn here; the switches refresh through their settings watch.
// The fallback must match the one the switch passes to setting(), or the first click would seem to
// do nothing.
void flipSetting(const char* key, bool fallback) {
    Haptic::tap();
    Defaults& d = Defaults::shared();
    d.set(key, !(d.contains(key) ? d.boolValue(key) : fallback));
}

bool setting(const char* key, bool fallback) {
    const Defaults& d = Defaults::shared();
    return d.contains(key) ? d.boolValue(key) : fallback;
}

} // namespace

VisualizerSwitch::VisualizerSwitch(QWidget* parent) : StyledButton(parent) {
    // The size must be fixed before the bars are centred, as the next steps read width() and
    // height().
    setFixedSize(sizeHint());
    m_bars = new Bars(NowPlaying::shared().playing(), false, true, this);
    m_bars->move((width() - m_bars->width()) / 2, (height() - m_bars->height()) / 2);
    setAccessibleDescription(tr("Turns the music visualizer on or off"));
    connect(this, &QAbstractButton::clicked, this, [] { flipSetting("visualizer.enabled", true); });
    watchSettings(this, {"visualizer.enabled"}, [this] { refresh(); });
    connect(&NowPlaying::shared(), &NowPlaying::playingChanged, this, [this] { refresh(); });
    connect(&NowPlaying::shared(), &NowPlaying::artworkChanged, this, [this] { refresh(); });
    refresh();
}

bool VisualizerSwitch::on() const { return setting("visualizer.enabled", true); }

// Runs for a changed setting, play state or artwork. The artwork matters because paintEvent()
// takes the capsule's tint from it.
void VisualizerSwitch::refresh() {
    m_bars->setPlaying(NowPlaying::shared().playing());
    m_bars->setVisible(on());
    setToolTip(on() ? tr("Visualizer on · click to turn it off") : tr("Visualizer off · click to turn it on"));
    setAccessibleName(on() ? tr("Visualizer on") : tr("Visualizer off"));
    update();
}

void VisualizerSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel is taken off each side so the one pixel outline falls inside the widget instead
    // of being clipped at its edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(on() ? Look::withOpacity(ArtTint::color(NowPlaying::shared().artwork()), 0.2) : Look::white(0.06));
    p.setPen(on() ? QPen(Qt::NoPen) : QPen(Look::white(0.14), 1));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // Drawn just in the off state; when on, the bars child fills this place.
    if (!on()) Symbols::draw(p, "waveform.slash", rect(), 14, Look::secondaryText());
}

LyricsSwitch::LyricsSwitch(QWidget* parent) : StyledButton(parent) {
    m_lyric = new LyricView(12, Qt::AlignLeft, this);
    // Qt's default coarse timer may be off by about 5 percent, which would show as uneven movement
    // at this short interval.
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(kLyricMs);
    connect(&m_tick, &QTimer::timeout, this, &LyricsSwitch::sing);
    setAccessibleDescription(tr("Turns synced lyrics on or off"));
    connect(this, &QAbstractButton::clicked, this, [] { flipSetting("lyrics.enabled", false); });
    watchSettings(this, {"lyrics.enabled", "lyrics.translations"}, [this] { refresh(); });
    NowPlaying& np = NowPlaying::shared();
    for (auto signal : {&NowPlaying::lyricsChanged, &NowPlaying::lyricsLoadingChanged, &NowPlaying::positionChanged})
        connect(&np, signal, this, &LyricsSwitch::refresh);
    connect(&np, &NowPlaying::playingChanged, this, &LyricsSwitch::refresh);
    refresh();
}

bool LyricsSwitch::on() const { return setting("lyrics.enabled", false); }

// The off state is tested first, so a search still running does not show once lyrics are turned
// off.
QString LyricsSwitch::chipText() const {
    if (!on()) return tr("Lyrics off");
    return NowPlaying::shared().lyricsLoading() ? tr("Finding lyrics…") : tr("No lyrics for this song");
}

// Depends on m_singing, which refresh() sets. The chip adds up as padding 9, symbol 12, gap 5,
// text and padding 9, so a text 60 wide gives 95. paintEvent() draws with the same offsets, and
// both must change together.
QSize LyricsSwitch::sizeHint() const {
    if (m_singing) return {260, NowPlaying::shared().currentTranslation() ? 34 : 20};
    const QFontMetricsF fm(Look::sized(font(), 11, QFont::DemiBold));
    return {int(std::ceil(9 + 12 + 5 + fm.horizontalAdvance(chipText()) + 9)), int(std::ceil(fm.height() + 8))};
}

// Passes the current line to the view for each tick. It does not touch m_singing; switching
// between line and chip is left to refresh().
void LyricsSwitch::sing() {
    const auto sung = NowPlaying::shared().sung(now());
    m_lyric->setSung(sung);
}

// Decides between the sung line and the chip, and whether the timer runs. A line counts as sung
// when the setting is on and the player has one for this moment, so a position change alone can
// switch the view.
void LyricsSwitch::refresh() {
    NowPlaying& np = NowPlaying::shared();
    const bool singing = on() && np.sung(now()).has_value();
    if (singing != m_singing) {
        m_singing = singing;
        updateGeometry();
        if (parentWidget()) QMetaObject::invokeMethod(parentWidget(), [p = parentWidget()] { p->resize(p->size()); });
    }
    m_lyric->setVisible(m_singing);
    m_lyric->setGeometry(0, 0, width(), 20);
    if (m_singing) sing();
    // The line moves only while it is on screen and the track plays.
    if (m_singing && np.playing() && isVisible()) {
        // Starting a running timer would begin its interval again, so frequent refreshes could
        // delay the next tick.
        if (!m_tick.isActive()) m_tick.start();
    } else {
        m_tick.stop();
    }
    setToolTip(on() ? tr("Lyrics on · click to turn them off") : tr("Lyrics off · click to turn them on"));
    setAccessibleName(on() ? tr("Lyrics on") : tr("Lyrics off"));
    update();
}

// refresh() does not start the timer while the widget is hidden, so it has to run again on showing
// to resume the movement.
void LyricsSwitch::showEvent(QShowEvent*) { refresh(); }
void LyricsSwitch::hideEvent(QHideEvent*) { m_tick.stop(); }

void LyricsSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // While singing, the child view draws the line in the top 20 pixels. Just the translation is
    // painted here, below it, and the chip is skipped.
    if (m_singing) {
        if (const auto t = NowPlaying::shared().currentTranslation()) {
            p.setFont(Look::sized(font(), 11));
            p.setPen(Look::secondaryText());
            p.drawText(QRectF(0, 22, width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(*t, Qt::ElideRight, width()));
        }
        return;
    }
    const bool lit = on();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(lit ? Look::white(0.12) : QColor(Qt::transparent));
    p.setPen(lit ? QPen(Qt::NoPen) : QPen(Look::white(0.18), 1));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QColor fg = lit ? Look::white(0.85) : Look::secondaryText();
    Symbols::draw(p, lit ? "quote.bubble.fill" : "quote.bubble", QRectF(9, 0, 12, height()), 11, fg);
    p.setFont(Look::sized(font(), 11, QFont::DemiBold));
    p.setPen(fg);
    p.drawText(QRectF(9 + 12 + 5, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, chipText());
}

// For white the flag picks the strength, 0.22 or 0.1; other tints get 0.22 whatever the flag. The
// comparison uses rgb(), which leaves out alpha, so a translucent white counts as white too.
QColor NowPlayingTab::roundFill(const QColor& tint, bool on) {
    if (tint.rgb() == QColor(Qt::white).rgb()) return Look::white(on ? 0.22 : 0.1);
    return Look::withOpacity(tint, 0.22);
}

// Parents the button to m_playing, which must exist before the first call. The fill starts in its
// off state; refresh() later recolours the output button.
SymbolButton* NowPlayingTab::round(const QString& symbol, const QColor& tint, const QString& help) {
    auto* b = new SymbolButton(symbol, 14, QSize(int(kRound), int(kRound)), m_playing);
    b->setColor(tint);
    b->setCircle(roundFill(tint, false));
    b->setToolTip(help);
    return b;
}

NowPlayingTab::NowPlayingTab(QWidget* parent)
    : QWidget(parent), m_np(NowPlaying::shared()), m_model(NotchModel::shared()) {
    // The two pages share the whole tab, and refresh() shows one of them. m_playing has to come
    // before the widgets below, which take it as parent and so vanish with it.
    m_empty = new EmptyState(this);
    m_playing = new QWidget(this);
    m_art = new ArtworkView(m_np.artwork(), kArt, 12, m_playing);
    m_link = new TextButton({}, Look::sized(font(), 13, QFont::DemiBold), Look::secondaryText(), "arrow.up.right",
                            m_playing);
    m_lyrics = new LyricsSwitch(m_playing);
    m_visualizer = new VisualizerSwitch(m_playing);
    const QColor blue = Look::named(NamedColor::Blue);
    m_mixer = round("slider.horizontal.3", blue, tr("Sound Mixer"));
    m_output = round("airplayaudio", Qt::white, {});
    m_close = round("xmark", Qt::white, tr("Close"));
    m_scrubber = new Scrubber(m_np, false, false, Qt::white, m_playing);
    m_controls = new Controls(m_np, true, m_playing);
    connect(m_mixer, &QAbstractButton::clicked, this, [this] { m_model.select(Tab::Mixer); });
    // Just flips the model's flag. The model's signal then runs refresh(), which does the actual
    // change of view, so a change made elsewhere has the same effect.
    connect(m_output, &QAbstractButton::clicked, this, [this] { m_model.setShowOutputs(!m_model.showOutputs()); });
    connect(m_close, &QAbstractButton::clicked, this, [] { NotchModel::shared().close(); });
    connect(m_link, &QAbstractButton::clicked, this, [this] {
        // The app is looked up at the click, not when connecting, as it may have changed or gone
        // since.
        if (m_np.app()) Applications::shared().activateNamed(*m_np.app());
    });

    for (auto signal :
         {&NowPlaying::appChanged, &NowPlaying::titleChanged, &NowPlaying::artistChanged, &NowPlaying::artworkChanged})
        connect(&m_np, signal, this, &NowPlayingTab::refresh);
    connect(&m_model, &NotchModel::showOutputsChanged, this, &NowPlayingTab::refresh);
    watchSettings(this, {"nowPlaying.squareArt"}, [this] { refresh(); });
    refresh();
}

bool NowPlayingTab::empty() const { return !m_np.app().has_value(); }

double NowPlayingTab::artworkRadius() const {
    return Defaults::shared().boolValue(QStringLiteral("nowPlaying.squareArt")) ? 4 : 12;
}

// Brings the whole page in line with the player, the model and the settings, whichever of them
// changed. The order counts: the output list must exist or be gone before place(), which picks the
// lower half's layout from m_outputs.
void NowPlayingTab::refresh() {
    m_empty->setVisible(empty());
    m_playing->setVisible(!empty());
    m_art->setImage(m_np.artwork());
    m_art->setRadius(artworkRadius());
    const QString app = m_np.app().value_or(QString());
    m_link->setText(app);
    m_link->setToolTip(tr("Open %1").arg(m_np.app() ? app : tr("the player")));
    const AudioControls& audio = AudioControls::shared();
    // The transport arrives as a four letter text. An AirPlay output turns the button blue, and
    // with that tint roundFill() ignores whether the list is open.
    const bool airPlay = audio.outputTransport() == QLatin1String("airp");
    const QColor outTint = airPlay ? Look::named(NamedColor::Blue) : QColor(Qt::white);
    m_output->setColor(outTint);
    m_output->setCircle(roundFill(outTint, m_model.showOutputs()));
    m_output->setToolTip(tr("Output") + QStringLiteral(" · ") + audio.name());
    m_scrubber->setTint(Look::withOpacity(ArtTint::color(m_np.artwork()), 0.8));
    // The flag alone is not enough: with no player the list stays away even if the model still
    // asks for it.
    const bool outputs = m_model.showOutputs() && !empty();
    // Built on demand and kept while open, so a refresh for a new title does not replace it or
    // scan for devices again.
    if (outputs && !m_outputs) {
        m_outputs = new OutputList([this] { m_model.setShowOutputs(false); }, m_model, m_playing);
    } else if (!outputs && m_outputs) {
        delete m_outputs;
        m_outputs = nullptr;
        // The list's own hideEvent() sends this too, but not on deletion: when QWidget's
        // destructor hides the widget, the OutputList part is already gone and its override is no
        // longer called.
        m_model.setContentHeight(0);
    }
    m_scrubber->setVisible(!outputs);
    m_controls->setVisible(!outputs);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    if (m_outputs) m_outputs->show();
    updateGeometry();
    place();
    update();
}

void NowPlayingTab::resizeEvent(QResizeEvent*) { place(); }

QSize NowPlayingTab::minimumSizeHint() const {
    // The output list scrolls and the empty state centres itself: only the transport row must fit.
    if (empty() || m_outputs) return {0, 0};
    // With a scrubber 20 high and controls 36 high this is 64 + 14 + 20 + 14 + 36 = 148. The sum
    // mirrors the vertical steps in place().
    return {0, int(std::ceil(kArt + kGap + m_scrubber->sizeHint().height() + kGap + m_controls->sizeHint().height()))};
}

// Sets all child geometry by hand, as there is no layout. The header is filled from the right edge
// inwards, and the text column gets what is left.
void NowPlayingTab::place() {
    m_empty->setGeometry(rect());
    m_playing->setGeometry(rect());
    const int w = width();
    // Header: artwork, text column, spacer, the switch and three round buttons.
    m_art->move(0, 0);
    double right = w;
    // Listed from right to left. At a width of 600 the buttons land at 564, 520 and 476, the
    // visualizer, 44 wide, at 424, and the text column is 424 - 8 - 78 = 338 wide.
    for (SymbolButton* b : {m_close, m_output, m_mixer}) {
        right -= kRound;
        b->move(int(right), int((kArt - kRound) / 2));
        right -= 8;
    }
    right -= m_visualizer->width() - 8 + 8;
    m_visualizer->move(int(right), int((kArt - m_visualizer->height()) / 2));
    const double textLeft = kArt + kGap;
    // Clamped because a narrow tab can leave no room between the artwork and the switch.
    const double textWidth = std::max(0.0, right - 8 - textLeft);
    const QFontMetricsF title(Look::sized(font(), 17, QFont::Bold));
    const QFontMetricsF artist(Look::sized(font(), 13, QFont::DemiBold));
    const QSize lyric = m_lyrics->sizeHint();
    const double column = title.height() + 4 + artist.height() + 4 + lyric.height();
    // Centres title, artist and lyric line against the artwork. Heights of 20, 16 and 16 with two
    // gaps of 4 make 60, so the column starts at 2; a column taller than 64 starts at 0.
    const double top = std::max(0.0, (kArt - column) / 2);
    const double artistTop = top + title.height() + 4;
    const QSize link = m_link->sizeHint();
    // The artist yields to the link: a long name is cut so that the link keeps its full width. The
    // result can be negative in a narrow tab, hence the clamp in the next step. The extra pixel
    // keeps rounding from eliding a name that fits.
    const double artistWidth =
        std::ceil(std::min(artist.horizontalAdvance(m_np.artist()) + 1, textWidth - link.width() - 8));
    // The link follows the artist directly, and the gap of 8 is dropped when there is no artist.
    // An artist 80 wide beside a link 70 wide puts the link at 78 + 81 + 8 = 167.
    m_link->setGeometry(int(std::ceil(textLeft + std::max(0.0, artistWidth) + (m_np.artist().isEmpty() ? 0 : 8))),
                        int(artistTop), link.width(), int(artist.height()));
    m_lyrics->setGeometry(int(textLeft), int(artistTop + artist.height() + 4),
                          int(std::min<double>(lyric.width(), textWidth)), lyric.height());
    const double lower = kArt + kGap;
    // The scrubber and controls are hidden while the list is open, so their geometry is left as it
    // was until place() runs without a list.
    if (m_outputs) {
        m_outputs->setGeometry(0, int(lower), w, std::max(0, height() - int(lower)));
    } else {
        const int sh = m_scrubber->sizeHint().height();
        m_scrubber->setGeometry(0, int(lower), w, sh);
        m_controls->setGeometry(0, int(lower + sh + kGap), w, m_controls->sizeHint().height());
    }
}

void NowPlayingTab::paintEvent(QPaintEvent*) {
    if (empty()) return;
    QPainter p(this);
    const double textLeft = kArt + kGap;
    const double textRight = m_visualizer->x() - 8;
    const QFont titleFont = Look::sized(font(), 17, QFont::Bold);
    const QFont artistFont = Look::sized(font(), 13, QFont::DemiBold);
    const QFontMetricsF title(titleFont), artist(artistFont);
    // Reverses the sum in place(), where the link sits one title height and 4 pixels below the
    // column's top. Changing that gap there means changing it here.
    const double top = m_link->y() - 4 - title.height();
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QPointF(textLeft, top + title.ascent()),
               title.elidedText(m_np.title(), Qt::ElideRight, textRight - textLeft));
    p.setFont(artistFont);
    p.setPen(Look::secondaryText());
    // The artist's width is recovered from the link's position. With the link at 167 it is 167 - 8
    // - 78 + 1 = 82, enough for the 81 that place() set aside.
    p.drawText(QPointF(textLeft, m_link->y() + artist.ascent()),
               artist.elidedText(m_np.artist(), Qt::ElideRight, std::max(0, m_link->x() - 8) - textLeft + 1));
    if (m_np.app()) {
        const QImage icon = Applications::shared().runningIcon(*m_np.app());
        ArtworkView::paintAppIcon(p, QRectF(0, 0, kArt, kArt), icon, 24);
    }
}
