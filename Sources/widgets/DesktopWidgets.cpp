/*
 * Brings the widget windows on the desktop in line with the stored settings. sync closes the
 * windows of switched-off widgets, lets layout compute a slot for each switched-on one and opens
 * those that are missing, at their kept place if its centre still lies on a screen. The fixed
 * table behind all supplies order and sizes to both layout and lookup. A WidgetWindow stores its
 * frame when its DragPlace reports rest, and a later sync reads it back when it opens that window
 * again. The map in open is shared by sync, which changes it, and windows, which exposes it
 * read-only.
 */
#include "widgets/DesktopWidgets.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/DesktopLayer.h"
#include "platform/x11/DragPlace.h"
#include "platform/x11/TranslucentWindow.h"
#include "widgets/DesktopWidget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace DesktopWidgets {

namespace {

// A borderless window just above the desktop: never focused, on every desktop, out of the
// taskbar and pager, below every ordinary window. A plain window rather than a tool window, which
// would be transient for the program's other windows and lifted to their layer.
class WidgetWindow : public QWidget {
public:
    explicit WidgetWindow(const QString& id)
        : QWidget(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnBottomHint),
          m_id(id) {
        setObjectName(QStringLiteral("DesktopWidget.") + id);
        setWindowTitle(id);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // sync only calls close on a window; this attribute is what then frees it.
        setAttribute(Qt::WA_DeleteOnClose);
        const QSize s = DesktopWidgets::size(id);
        setFixedSize(s);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* content = new DesktopWidget(id, this);
        layout->addWidget(content);
        // A drag starts with a press on the widget; the window manager moves it from there.
        content->installEventFilter(this);
        // Cut to its rounded corners on any desktop.
        m_translucent = new TranslucentWindow(this, [s] {
            // Uses the same corner radius as DesktopWidget::fillBackground, so the cut follows the
            // edge of the painted background.
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, s.width(), s.height()), DesktopWidget::kCorner, DesktopWidget::kCorner);
            return std::optional<QRegion>(TranslucentWindow::regionOf(path));
        });
        // Window properties go again on a window made anew for a compositor change; it goes back
        // where it was put, and only the user's drags store a place.
        connect(m_translucent, &TranslucentWindow::recreated, this, [this] { DesktopLayer::prepare(winId()); });
        m_drag = new DragPlace(this);
        // All four numbers of the frame are stored, but keptFrame takes only the position from
        // them.
        connect(m_drag, &DragPlace::rested, this,
                [this](const QPoint& at) { Defaults::shared().set(frameKey(m_id), frameText(QRect(at, size()))); });
    }
    ~WidgetWindow() override { m_drag->flush(); }

    void place(const QPoint& at) { m_drag->place(at); }

protected:
    // Only watches: the base class returns false, so the press still reaches the content, whose
    // own handler starts the move. Presses that a child view accepts never arrive at the content
    // and do not count as the start of a drag.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_drag->pressed();
        return QWidget::eventFilter(watched, e);
    }
    // The window id is prepared on each show, and again through the recreated signal, because a
    // window made anew has a new id without the earlier properties.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        DesktopLayer::prepare(winId());
    }
    void hideEvent(QHideEvent* e) override {
        m_drag->flush();
        QWidget::hideEvent(e);
    }

private:
    QString m_id;
    TranslucentWindow* m_translucent;
    DragPlace* m_drag;
};

QHash<QString, QWidget*>& open() {
    static QHash<QString, QWidget*> w;
    return w;
}

} // namespace

// The order is also the order of placement, so moving a row shifts the default slots of the
// widgets after it. The ids form the setting and frame keys, so renaming one detaches what users
// have stored.
const QList<Entry>& all() {
    static const QList<Entry> table{
        {"clock", 170, 170, "Clock"},
        {"digitalClock", 170, 170, "Digital Clock"},
        {"worldClock", 364, 170, "World Clock"},
        {"calendar", 170, 170, "Calendar"},
        {"month", 364, 382, "Month"},
        {"weather", 364, 170, "Weather"},
        {"sun", 170, 170, "Sunrise & Sunset"},
        {"nowPlaying", 364, 170, "Now Playing"},
        {"reminders", 364, 170, "Reminders"},
        {"notes", 170, 170, "Note"},
        {"stocks", 364, 170, "Stocks"},
        {"batteries", 364, 170, "Batteries"},
        {"system", 170, 170, "System"},
        {"screenTime", 364, 170, "Screen Time"},
        {"activity", 170, 170, "Activity"},
        {"timer", 170, 170, "Timer"},
        {"photo", 170, 170, "Photo"},
    };
    return table;
}

const Entry* entry(const QString& id) {
    for (const Entry& e : all())
        if (id == QLatin1String(e.id)) return &e;
    // A found pointer leads into the static table, so callers may keep it; a null result means the
    // id is unknown.
    return nullptr;
}

QSize size(const QString& id) {
    const Entry* e = entry(id);
    return e ? QSize(e->width, e->height) : QSize(170, 170);
}

QList<Placement> layout(const QRect& visible, const std::function<bool(const QString&)>& on, const QRect& island) {
    QList<Placement> out;
    const int top = visible.y() + kMargin;
    // Computed from the height because QRect::bottom() is one less than y + height. The value is
    // the first row a widget may not cover, which is why a widget ending exactly on it still fits.
    const int bottom = visible.y() + visible.height() - kMargin;
    int right = visible.x() + visible.width() - kMargin;
    int y = top;
    int column = 0;
    // The first free top in the current column for a widget of this width: below the island where
    // it would lie on it.
    const auto clear = [&](int at, const Entry& e) {
        const QRect frame(right - e.width, at, e.width, e.height);
        // An island from y 0 with height 40 has bottom() 39, so a widget that would touch it
        // starts at 39 + 1 + 16 = 56. One that passes beside it keeps its place.
        return island.isEmpty() || !frame.intersects(island) ? at : std::max(at, island.bottom() + 1 + kGap);
    };
    for (const Entry& e : all()) {
        const QString id = QLatin1String(e.id);
        if (!on(id)) continue;
        y = clear(y, e);
        // With a 1920 by 1080 area at the origin, no island and the first five widgets on, the
        // month would start at 764 and end at 1146, past 1060. The column so far is 364 wide, so
        // `right` goes from 1900 to 1520 and the month opens at x 1156, y 20.
        if (y + e.height > bottom) {
            right -= column + kGap;
            column = 0;
            // The new column has another horizontal range, so its top has to be tested against the
            // island again.
            y = clear(top, e);
        }
        column = std::max(column, e.width);
        out.append({id, QRect(right - e.width, y, e.width, e.height)});
        y += e.height + kGap;
    }
    return out;
}

QRect islandBand(const QRectF& screen, const QSizeF& notch) {
    // The empty result tells layout that there is no island to avoid.
    if (screen.isEmpty()) return {};
    // A notch 200 wide gives 320 and is raised to 460; one 400 wide gives 520.
    const double width = std::max(notch.width() + 120, 460.0);
    return QRectF(screen.center().x() - width / 2, screen.top(), width, notch.height() + NotchModel::kClosedBand)
        .toAlignedRect();
}

QString settingKey(const QString& id) { return QStringLiteral("widget.") + id; }
QString frameKey(const QString& id) { return QStringLiteral("ZorbelWidget.") + id; }

QString frameText(const QRect& frame) {
    return QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> keptFrame(const QString& text, const QSize& size, const QList<QRect>& screens) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Text that is not exactly four whole numbers is refused, and sync then falls back to the
    // computed slot. That also covers a widget that was never moved, for which sync passes an
    // empty text.
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // The widget keeps its own size; only the place is the user's.
    const QRect r(QPoint(v[0], v[1]), size);
    for (const QRect& s : screens)
        if (s.contains(r.center())) return r;
    return std::nullopt;
}

void sync() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const Defaults& d = Defaults::shared();
    const auto on = [&d](const QString& id) { return d.boolValue(settingKey(id)); };
    QHash<QString, QWidget*>& windows = open();
    for (const Entry& e : all()) {
        const QString id = QLatin1String(e.id);
        if (on(id) || !windows.contains(id)) continue;
        // Taken out of the map before closing, so the map does not keep a pointer to a window
        // about to be deleted.
        QPointer<QWidget> w = windows.take(id);
        if (w) w->close();
    }
    QList<QRect> screens;
    // Slots are computed on the primary screen alone, but a kept place may lie on any screen, so
    // all of them are collected.
    for (const QScreen* s : QGuiApplication::screens()) screens << s->geometry();
    const NotchModel& island = NotchModel::shared();
    const QRect band = islandBand(island.screen(), island.notch());
    // The layout includes widgets whose windows are already open, so a new window gets the slot it
    // would have if all were opened together. Places changed by dragging are not taken into
    // account.
    for (const Placement& p : layout(primary->availableGeometry(), on, band)) {
        if (windows.contains(p.id)) continue;
        auto* w = new WidgetWindow(p.id);
        const std::optional<QRect> kept = keptFrame(d.stringOr(frameKey(p.id), QString()), p.frame.size(), screens);
        w->place(kept ? kept->topLeft() : p.frame.topLeft());
        windows.insert(p.id, w);
        w->show();
    }
}

const QHash<QString, QWidget*>& windows() { return open(); }

} // namespace DesktopWidgets
