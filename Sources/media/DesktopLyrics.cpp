/*
 * Keeps one floating lyrics panel in line with the settings, and draws its text. sync makes or
 * closes the panel, while unlock lets it take the pointer until a timer locks it again. The view
 * gets its rows from NowPlaying, lays them out as glyph paths and paints them with the same code
 * that yields the window's shape, so shape and picture agree. The panel pointer and the unlocked
 * flag are shared by these functions and the shape callback.
 */
#include "media/DesktopLyrics.h"

#include "core/NotchModel.h"
#include "media/NowPlaying.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/SettingsWatch.h"
#include "platform/x11/CaptureExclusion.h"
#include "platform/x11/TranslucentWindow.h"
#include "platform/x11/X11.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace {

// The panel deletes itself on close, so a guarded pointer turns null even when something other
// than sync closes it.
QPointer<QWidget> panel;
bool unlocked = false;

// Without input the shape is empty, so a click reaches the window below.
void applyInputShape(QWidget* w) {
    // The size is scaled from logical to device pixels: 720 by 90 at a ratio of 2 gives 1440 by
    // 180.
    X11::setInputShape(w->winId(),
                       unlocked ? QList<QRect>{QRect(QPoint(), w->size() * w->devicePixelRatio())} : QList<QRect>{});
}

void setInput(QWidget* w, bool on) {
    // Set first, because the input shape and the visible shape below are both worked out from this
    // flag.
    unlocked = on;
    // Told to the window as it stands: QWidget::setWindowFlag would unmap and map it again, and a
    // window manager that takes the window anew may cut its frame to the old, empty shape.
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(Qt::WindowTransparentForInput, !on);
    // This changes only the widget's own record of its flags; the native window is told through
    // its handle on the next line.
    w->overrideWindowFlags(flags);
    if (QWindow* handle = w->windowHandle()) handle->setFlags(flags);
    w->show();
    applyInputShape(w);
    // Without a compositor an unlocked panel shows whole, so there is something to drag.
    if (auto* translucent = TranslucentWindow::of(w)) translucent->updateShape();
}

// Above the others, on every desktop, out of the taskbar.
void prepare(QWidget* w) {
    X11::prepareDockPanel(w->winId());
    CaptureExclusion::apply(w, true);
}

QWidget* makePanel(QScreen* screen) {
    auto* w = new DesktopLyricsView;
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                      Qt::WindowTransparentForInput);
    // No region stands for the whole panel, used while unlocked; when locked, only the drawn
    // pixels count.
    auto* translucent = new TranslucentWindow(w, [w]() -> std::optional<QRegion> {
        if (unlocked) return std::nullopt;
        return w->drawnRegion();
    });
    // A recreated native window starts without the dock settings, capture exclusion and input
    // shape, so they are applied again.
    QObject::connect(translucent, &TranslucentWindow::recreated, w, [w] {
        prepare(w);
        applyInputShape(w);
    });
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("Lumbra Lyrics"));
    const QRect frame = screen->geometry(), visible = screen->availableGeometry();
    // Centred on the full screen but placed above the bottom of the available area, so a bar at
    // the bottom is not covered. QRect::bottom is one less than top plus height, hence the 1: an
    // area from 0 with height 1040 gives 1039 + 1 - 60 - 90 = 890, and the panel ends at 980.
    w->setGeometry(frame.center().x() - DesktopLyrics::kWidth / 2,
                   visible.bottom() + 1 - DesktopLyrics::kAboveBottom - DesktopLyrics::kHeight, DesktopLyrics::kWidth,
                   DesktopLyrics::kHeight);
    prepare(w);
    return w;
}

} // namespace

namespace DesktopLyrics {

QWidget* window() { return panel; }
bool takesInput() { return panel && unlocked; }

void sync() {
    const Defaults& d = Defaults::shared();
    if (d.boolValue("lyrics.desktop") && d.boolValue("lyrics.enabled")) {
        // An existing panel is left alone, so a settings change neither locks it nor undoes a
        // drag.
        if (panel) return;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        panel = makePanel(screen);
        unlocked = false;
        setInput(panel, false);
        return;
    }
    if (panel) {
        // With WA_DeleteOnClose the object outlives close until the event loop deletes it. The
        // pointer is cleared by hand so that window reports none at once and the next sync can
        // make a new panel.
        panel->close();
        panel = nullptr;
    }
}

void unlock() {
    if (!panel) {
        NotchModel::shared().flash(
            HUD::message("text.bubble", QObject::tr("Turn on Synced Lyrics and Desktop Lyrics first"), Qt::white));
        return;
    }
    setInput(panel, true);
    NotchModel::shared().flash(
        HUD::message("lock.open", QObject::tr("Drag the lyrics — locks again in 15 s"), Qt::white), 2);
    // The timer locks only the panel it was started for; if that one was closed and another made,
    // the new panel is left as it is.
    QPointer<QWidget> same = panel;
    Clock::current().after(kUnlockSeconds, panel, [same] {
        if (same && same == panel) setInput(same, false);
    });
}

} // namespace DesktopLyrics

DesktopLyricsView::DesktopLyricsView(QWidget* parent) : QWidget(parent) {
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &DesktopLyricsView::redraw);
    NowPlaying& np = NowPlaying::shared();
    connect(&np, &NowPlaying::playingChanged, this, &DesktopLyricsView::refresh);
    connect(&np, &NowPlaying::lyricsChanged, this, &DesktopLyricsView::refresh);
    connect(&np, &NowPlaying::positionChanged, this, &DesktopLyricsView::redraw);
    watchSettings(this, {"lyrics.desktopLayout", "lyrics.translations"}, [this] { redraw(); });
}

// Returns either nothing or exactly three entries: line, translation, next line. A missing
// translation or next line stays as an empty string, because lines reads the entries by index.
QStringList DesktopLyricsView::rows() const {
    NowPlaying& np = NowPlaying::shared();
    if (!np.playing()) return {};
    const auto current = np.currentLyric();
    if (!current || current->isEmpty()) return {};
    QStringList out{*current};
    out << np.currentTranslation().value_or(QString());
    const bool next =
        Defaults::shared().stringOr("lyrics.desktopLayout", "Current and Next") != QLatin1String("Current Only");
    out << (next ? np.nextLyric().value_or(QString()) : QString());
    return out;
}

void DesktopLyricsView::refresh() {
    if (NowPlaying::shared().playing() && isVisible()) {
        if (!m_tick.isActive()) m_tick.start();
    } else {
        m_tick.stop();
    }
    redraw();
}

void DesktopLyricsView::redraw() {
    const QStringList r = rows();
    // Shaping can mean rendering the rows into an image, so the ten ticks a second ask for it only
    // when the text has changed.
    if (r != m_shaped) {
        m_shaped = r;
        if (auto* translucent = TranslucentWindow::of(this)) translucent->updateShape();
    }
    update();
}

// A track that was already playing sends no signal when the panel appears, so showing it must
// start the ticks.
void DesktopLyricsView::showEvent(QShowEvent*) { refresh(); }
void DesktopLyricsView::hideEvent(QHideEvent*) { m_tick.stop(); }

// Keeps the pointer's offset from the window's corner. Pressed at (500, 700) with the window at
// (400, 650) it is (100, 50), and a move to (520, 710) puts the window at (420, 660).
void DesktopLyricsView::mousePressEvent(QMouseEvent* event) { m_grab = event->globalPosition().toPoint() - pos(); }

void DesktopLyricsView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_grab);
}

QList<DesktopLyricsView::Line> DesktopLyricsView::lines() const {
    const QStringList r = rows();
    if (r.isEmpty()) return {};
    struct Row {
        QString text;
        QFont font;
        double opacity;
    };
    QList<Row> shown;
    QFont current = Look::sized(font(), 26, QFont::Bold);
    // Too wide: shrink down to 60 %.
    const double natural = QFontMetricsF(current).horizontalAdvance(r[0]);
    if (natural > width()) current.setPixelSize(std::max(int(26 * 0.6), int(26 * width() / natural)));
    shown << Row{r[0], current, 1};
    if (!r[1].isEmpty()) shown << Row{r[1], Look::sized(font(), 16, QFont::DemiBold), 0.8};
    if (!r[2].isEmpty()) shown << Row{r[2], Look::sized(font(), 15, QFont::Medium), 0.6};
    double total = 0;
    for (const Row& row : shown) total += QFontMetricsF(row.font).height();
    // The gaps of 4 lie between rows only; the first row is always there, so the count is at least
    // one.
    total += 4 * (shown.size() - 1);
    double y = (height() - total) / 2;
    QList<Line> out;
    for (const Row& row : shown) {
        const QFontMetricsF fm(row.font);
        const QString text = fm.elidedText(row.text, Qt::ElideRight, width());
        const double x = (width() - fm.horizontalAdvance(text)) / 2;
        QPainterPath path;
        // addText places the baseline, while y is the row's top, so the ascent is added.
        path.addText(QPointF(x, y + fm.ascent()), row.font, text);
        out << Line{path, row.opacity};
        y += fm.height() + 4;
    }
    return out;
}

void DesktopLyricsView::draw(QPainter& p, const QList<Line>& lines) {
    p.setRenderHint(QPainter::Antialiasing);
    for (const Line& line : lines) {
        // A soft dark outline for legibility on any desktop.
        p.setPen(QPen(Look::black(0.8 * 0.5), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line.path);
        // The fill goes on after the outline and covers its inner half, leaving about 2 of the 4
        // units outside the glyphs.
        p.setPen(Qt::NoPen);
        p.setBrush(Look::white(line.opacity));
        p.drawPath(line.path);
    }
}

QRegion DesktopLyricsView::drawnRegion() const {
    const QList<Line> l = lines();
    if (l.isEmpty()) return {};
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this, leftovers would count as drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw(p, l);
    p.end();
    // Every pixel the rows touch, the outline's faint edge too: the runs of such pixels, row by row.
    QList<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Both branches move x on, so the loop header has no step. With alpha in columns 3 to 6,
        // start is 3, x stops at 7 and the run is 4 wide.
        for (int x = 0; x < image.width();) {
            if (!qAlpha(line[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(line[x])) ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    // setRects needs rectangles that do not overlap, sorted by y and then x; scanning from top to
    // bottom and left to right yields that order.
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

void DesktopLyricsView::paintEvent(QPaintEvent*) {
    const QList<Line> l = lines();
    if (l.isEmpty()) return;
    QPainter p(this);
    draw(p, l);
}
