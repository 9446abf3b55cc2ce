#pragma once

#include "core/Tab.h"
#include "platform/base/Clock.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <functional>
#include <optional>

// One transient island message or level popup. Two HUDs are equal when their ids are.
struct HUD {
    QUuid id = QUuid::createUuid();
    QString icon;
    std::optional<QString> text;
    std::optional<double> level;
    QColor tint = Qt::white;
    QImage image;
    std::function<void()> action;

    static HUD message(QString icon, QString text, QColor tint = Qt::white);
    static HUD levelHUD(QString icon, double level, QColor tint = Qt::white);
    // The text's width on the pill (12 px semibold), from HUDMetrics.
    static double width(const QString& text);

    bool operator==(const HUD& other) const { return id == other.id; }
    bool operator!=(const HUD& other) const { return !(*this == other); }
};

// What the closed pill shows.
struct Activity {
    // The island's own closed list; a feature may lend a pill under a value above these.
    enum class Kind : int { Hud, Call, Music, Timer, Event, Rings };
    Kind kind = Kind::Hud;
    std::optional<HUD> hud;

    static Activity ofHUD(const HUD& h) { return {Kind::Hud, h}; }
    static Activity of(Kind k) { return {k, std::nullopt}; }
    bool operator==(const Activity& o) const {
        if (kind != o.kind) return false;
        return kind != Kind::Hud || (hud && o.hud && *hud == *o.hud);
    }
};

class IslandActivities;
struct IslandPill;

// The one shared, observable state of the island. Everything runs on the main thread.
class NotchModel : public QObject {
    Q_OBJECT
public:
    static NotchModel& shared();
    // A model apart from the shared one (tests), on the shared activities or on its own.
    explicit NotchModel(QObject* parent = nullptr);
    explicit NotchModel(IslandActivities& activities, QObject* parent = nullptr);

    // The longest a HUD may stay, so a timer never overflows.
    static constexpr double kMaxHUDSeconds = 3600;
    // The delay before a HUD expires: a finite positive duration as given (capped), otherwise
    // the larger of "notificationDuration" and 1 s.
    static double hudDuration(std::optional<double> seconds);
    // A message HUD wider than this takes the long, wrapped form.
    static constexpr double kLongHUDWidth = 136;
    // The open panel's scale: the minimal layout shrinks it, to half at the least.
    static double panelScale();

    // Published state.
    bool isOpen() const { return m_isOpen; }
    Tab tab() const { return m_tab; }
    std::optional<HeaderPage> page() const { return m_page; }
    bool pinned() const { return m_pinned; }
    const std::optional<HUD>& hud() const { return m_hud; }
    bool hidden() const { return m_hidden; }
    QSizeF notch() const { return m_notch; }
    bool hoveringPill() const { return m_hoveringPill; }
    bool peeking() const { return m_peeking; }
    bool showOutputs() const { return m_showOutputs; }
    double cardHeight() const { return m_cardHeight; }
    double contentHeight() const { return m_contentHeight; }

    void setPinned(bool v);
    void setHidden(bool v);
    void setNotch(QSizeF v);
    void setHoveringPill(bool v);
    void setPeeking(bool v);
    void setShowOutputs(bool v);
    void setCardHeight(double v);
    void setContentHeight(double v);
    // Plain assignments, without what the operations below do besides (animation, expiry,
    // focus, usage counts); the snapshot scenes set the island's state this way.
    void setOpen(bool v);
    void setTab(Tab t);
    void setPage(std::optional<HeaderPage> p);
    void setHUD(std::optional<HUD> h);

    // Plain state.
    QRectF screen() const { return m_screen; }
    // The chosen display's frame in Qt's global logical coordinates (y grows downwards): the island
    // hangs from its top edge, centred.
    void setScreen(const QRectF& r);
    QDateTime lastClosed() const { return m_lastClosed; }
    QDateTime lastMove() const { return QDateTime::fromMSecsSinceEpoch(m_lastMoveMs); }
    void setLastMove(const QDateTime& t) { m_lastMoveMs = t.toMSecsSinceEpoch(); }
    bool menuOpen() const { return m_menuOpen; }
    void setMenuOpen(bool v) { m_menuOpen = v; }

    // Operations.
    void flash(const HUD& hud, std::optional<double> seconds = std::nullopt);
    // Takes this HUD down now (a click on it); a newer HUD stays.
    void dismissHUD(const QUuid& id);
    void open(std::optional<Tab> tab = std::nullopt, bool focus = false);
    void close();
    void select(Tab tab);
    void show(HeaderPage page);
    void toggleHidden();
    void watchMenus();
    void tick();
    // Closes unless pinned, auto-collapse is off, or a menu or popover is open (then re-checks).
    void closeUnlessBusy();
    // A menu or popover of this program is open.
    bool overlayOpen() const;

    // The tab opened when none is named.
    Tab defaultTab() const;

    // What the closed pill shows: the HUD, a call, a timer, music, an event or the rings; none when idle.
    std::optional<Activity> activity() const;
    // The registered activity the pill shows: none for a HUD or when idle.
    const IslandPill* shownPill() const;
    // The registry the model reads its activities from.
    IslandActivities& activities() const { return m_activities; }
    // The closed pill row's height: the notch's, adjusted by "pill.heightAdjust".
    double pillHeight() const;
    // The pill carries the sung lyric line.
    bool showsLyric() const;
    // The hover peek: the mini player or the timer controls, while peeking on the closed island.
    std::optional<Activity> peek() const;
    // The island's current size: an overlay, the open panel, a peek or the closed pill. Never larger
    // than maximumSize().
    QSizeF size() const;
    // The open panel's size before the minimal-layout scale.
    QSizeF expandedSize() const;
    // The largest size the island can take on this screen with the current settings, in any state:
    // the notch panel's frame must hold it. Heights reported by views beyond it are cut to it.
    // Changes with the screen, the notch and the settings (maximumSizeChanged).
    QSizeF maximumSize() const { return m_maximumSize; }

    // Pointer tracking.
    static constexpr double kHoverDelay = 0.12;
    static constexpr double kMinCollapseDelay = 0.05;
    static constexpr double kClosedBand = 6; // below the closed island, still on it
    static constexpr double kTopSlack = 1;   // above the display's top edge, still on it
    // Whether a global point (Qt logical coordinates) lies on the island as currently sized.
    bool contains(const QPointF& globalPoint) const;
    // The island's hit area in global coordinates (what `contains` tests, without the top slack).
    QRectF hitRect() const;
    // One pointer position, for every pointer movement and left-button drag anywhere. Crossing the
    // island's edge schedules the peek, open, un-peek or collapse.
    void mouseMoved(const QPointF& globalPoint);
    // The last inside/outside state seen by mouseMoved. A resize of the island's own (another
    // tab, a header page, a pause) never counts as leaving: once the pointer has been on the open
    // panel or the peek it stays on the island until it moves out of the area it was last seen
    // on, or onto the island as now sized.
    bool hovering() const { return m_hovering; }
    // Whether the point counts as on the island for the pointer: on it as now sized, or still in
    // the area the pointer was last seen on it before a resize of our own.
    bool holds(const QPointF& globalPoint) const;
    // The header row of the open panel (tab strip and buttons), in global coordinates. A tab or
    // page chosen while the pointer is on it keeps the panel's width until the pointer leaves the
    // row, so the strip and buttons stay under the pointer for the next click.
    QRectF headerRow() const;
    static constexpr double kHeaderRowBottom = 40; // below the notch: 8 of margin and the 32 of the row
    // The width (before the panel scale) kept for the pointer on the header row, if any; the open
    // size and expandedSize() use it.
    std::optional<double> heldWidth() const { return m_heldWidth; }
    // The wait after leaving before un-peeking or collapsing: "collapseDelay", at least 0.05 s.
    static double collapseDelay();

    // Where the pointer is now; replaceable so tests need no real pointer.
    std::function<QPointF()> pointerLocation;

signals:
    void isOpenChanged(bool);
    void tabChanged(Tab);
    void pageChanged();
    void pinnedChanged(bool);
    void hudChanged();
    void hiddenChanged(bool);
    void notchChanged(QSizeF);
    void hoveringPillChanged(bool);
    void peekingChanged(bool);
    void showOutputsChanged(bool);
    void cardHeightChanged(double);
    void contentHeightChanged(double);
    void maximumSizeChanged(QSizeF);
    // Any published property changed, or what the activities show.
    void changed();

private:
    void refreshForTab(Tab t);
    // The pill, when its activity has a peek its setting allows.
    static const IslandPill* peekable(const IslandPill* shown);
    // The pill, while it peeks.
    const IslandPill* peekPill(const IslandPill* shown) const;
    // The extra height of the line under the pill, while it shows one.
    static std::optional<double> line(const IslandPill* shown);
    QSizeF closedSize() const;
    QSizeF expandedSize(Tab tab, std::optional<HeaderPage> page, double callBar) const;
    QSizeF baseSize(Tab tab, std::optional<HeaderPage> page, double callBar) const;
    // Settings of the open panel that the fast settings reads do not cover; read on every change.
    void readPanelSettings();
    // Reads them afresh and recomputes the largest size.
    void updateMaximumSize();
    void enterIsland();
    void leaveIsland();
    // Before a tab or page change: keeps the width while the pointer is on the header row.
    void holdWidth();
    void releaseWidth();
    void forgetPointerArea();

    IslandActivities& m_activities;
    bool m_isOpen = false;
    Tab m_tab = Tab::Home;
    std::optional<HeaderPage> m_page;
    bool m_pinned = false;
    std::optional<HUD> m_hud;
    bool m_hidden = false;
    QSizeF m_notch{185, 32};
    bool m_hoveringPill = false;
    bool m_peeking = false;
    bool m_showOutputs = false;
    double m_cardHeight = 0;
    double m_contentHeight = 0;

    QRectF m_screen;
    QSizeF m_maximumSize;
    QSizeF m_homeBase; // the home tab's open size, without the call bar
    bool m_fixedSizing = false;
    bool m_hovering = false;
    QRectF m_pointerArea; // the hit area when the pointer was last seen on the open panel or peek
    std::optional<double> m_heldWidth;
    DelayedWorkHandle m_pending;
    DelayedWorkHandle m_hudWork;
    QDateTime m_lastClosed;
    qint64 m_lastMoveMs = 0; // renewed on every pointer movement over the island
    bool m_menuOpen = false;
    bool m_watchingMenus = false;
};
