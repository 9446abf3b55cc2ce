#include "core/NotchModel.h"

#include "core/HUDMetrics.h"
#include "core/Haptic.h"
#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "core/NamedColor.h"
#include "core/Usage.h"
#include "platform/files/Defaults.h"
#include "platform/x11/PanelFocus.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <cmath>

HUD HUD::message(QString icon, QString text, QColor tint) {
    HUD h;
    h.icon = std::move(icon);
    h.text = std::move(text);
    h.tint = tint;
    return h;
}

HUD HUD::levelHUD(QString icon, double level, QColor tint) {
    HUD h;
    h.icon = std::move(icon);
    h.level = level;
    h.tint = tint;
    return h;
}

double HUD::width(const QString& text) { return HUDMetrics::current().width(text); }

NotchModel& NotchModel::shared() {
    static NotchModel* instance = new NotchModel;
    return *instance;
}

NotchModel::NotchModel(QObject* parent) : NotchModel(IslandActivities::shared(), parent) {}

NotchModel::NotchModel(IslandActivities& activities, QObject* parent)
    : QObject(parent), m_activities(activities), m_lastMoveMs(Clock::current().msecsSinceEpoch()) {
    pointerLocation = [] { return QPointF(QCursor::pos()); };
    connect(&m_activities, &IslandActivities::changed, this, &NotchModel::changed);
    connect(&Defaults::shared(), &Defaults::changed, this, [this] { updateMaximumSize(); });
    updateMaximumSize();
}

double NotchModel::hudDuration(std::optional<double> seconds) {
    if (seconds && std::isfinite(*seconds) && *seconds > 0) return std::min(*seconds, kMaxHUDSeconds);
    double d = Defaults::shared().doubleValue("notificationDuration");
    if (!std::isfinite(d)) d = 1;
    return std::clamp(d, 1.0, kMaxHUDSeconds);
}

// Setters publish only real changes.
#define LUMBRA_SETTER(name, member, signal)                                                                            \
    void NotchModel::name(decltype(member) v) {                                                                        \
        if (member == v) return;                                                                                       \
        member = v;                                                                                                    \
        emit signal(v);                                                                                                \
        emit changed();                                                                                                \
    }

LUMBRA_SETTER(setPinned, m_pinned, pinnedChanged)
LUMBRA_SETTER(setHidden, m_hidden, hiddenChanged)
LUMBRA_SETTER(setHoveringPill, m_hoveringPill, hoveringPillChanged)
LUMBRA_SETTER(setPeeking, m_peeking, peekingChanged)
LUMBRA_SETTER(setShowOutputs, m_showOutputs, showOutputsChanged)
LUMBRA_SETTER(setCardHeight, m_cardHeight, cardHeightChanged)
LUMBRA_SETTER(setContentHeight, m_contentHeight, contentHeightChanged)
LUMBRA_SETTER(setOpen, m_isOpen, isOpenChanged)
LUMBRA_SETTER(setTab, m_tab, tabChanged)
#undef LUMBRA_SETTER

void NotchModel::setNotch(QSizeF v) {
    if (m_notch == v) return;
    m_notch = v;
    updateMaximumSize();
    emit notchChanged(v);
    emit changed();
}

void NotchModel::setScreen(const QRectF& r) {
    m_screen = r;
    updateMaximumSize();
}

void NotchModel::setPage(std::optional<HeaderPage> p) {
    if (m_page == p) return;
    m_page = p;
    emit pageChanged();
    emit changed();
}

void NotchModel::setHUD(std::optional<HUD> h) {
    // HUD equality is by id; a new HUD always differs from the old one. A copy of the shown HUD
    // with other content replaces it and keeps its expiry (the charging pill's text follows the charge).
    const auto sameFace = [](const HUD& a, const HUD& b) {
        return a.icon == b.icon && a.text == b.text && a.level == b.level && a.tint == b.tint &&
               a.image.cacheKey() == b.image.cacheKey();
    };
    if (m_hud.has_value() == h.has_value() && (!h || (*m_hud == *h && sameFace(*m_hud, *h)))) return;
    m_hud = std::move(h);
    emit hudChanged();
    emit changed();
}

void NotchModel::flash(const HUD& hud, std::optional<double> seconds) {
    Motion::animate([&] {
        // The same HUD posted again is a new showing: publish it even though it compares equal.
        if (m_hud && *m_hud == hud) {
            m_hud = hud;
            emit hudChanged();
            emit changed();
        } else {
            setHUD(hud);
        }
    });
    if (m_hudWork) m_hudWork->cancel();
    const QUuid id = hud.id;
    QPointer<NotchModel> self(this);
    m_hudWork = Clock::current().after(hudDuration(seconds), this, [self, id] {
        if (!self || !self->m_hud || self->m_hud->id != id) return;
        Motion::animate([&] { self->setHUD(std::nullopt); });
    });
}

void NotchModel::dismissHUD(const QUuid& id) {
    if (!m_hud || m_hud->id != id) return;
    if (m_hudWork) m_hudWork->cancel();
    Motion::animate([&] { setHUD(std::nullopt); });
}

void NotchModel::refreshForTab(Tab t) { m_activities.tabShown(t); }

void NotchModel::open(std::optional<Tab> tab, bool focus) {
    if (!tab) {
        if (Defaults::shared().boolValue("notificationsOnly")) return;
        tab = defaultTab();
    }
    const Tab t = *tab;
    holdWidth();
    Motion::animate([&] {
        setTab(t);
        setPage(std::nullopt);
        setOpen(true);
        setPeeking(false);
    });
    m_lastMoveMs = Clock::current().msecsSinceEpoch();
    Usage::bump("Opened " + Tabs::title(t));
    if (focus)
        if (PanelFocus* f = PanelFocus::current()) f->makeKey();
    refreshForTab(t);
}

void NotchModel::close() {
    if (!m_isOpen) return;
    forgetPointerArea();
    Motion::animate([&] { setOpen(false); });
    setShowOutputs(false);
    m_lastClosed = now();
    if (PanelFocus* f = PanelFocus::current()) f->resignKey();
}

void NotchModel::select(Tab tab) {
    Haptic::tap();
    holdWidth();
    Motion::animate([&] {
        setTab(tab);
        setPage(std::nullopt);
    });
    refreshForTab(tab);
}

void NotchModel::show(HeaderPage page) {
    holdWidth();
    Motion::animate([&] {
        if (m_page == page)
            setPage(std::nullopt);
        else
            setPage(page);
    });
}

void NotchModel::toggleHidden() {
    Motion::animate([&] {
        setHidden(!m_hidden);
        if (m_hidden) {
            forgetPointerArea();
            setOpen(false);
        }
    });
}

namespace {
// Follows our own menus: Qt has no process-wide "menu began tracking" notification, so the
// show and hide of every QMenu stand in for it.
class MenuWatcher : public QObject {
public:
    explicit MenuWatcher(NotchModel* model) : QObject(model), m_model(model) {}
    bool eventFilter(QObject* obj, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
        if (!qobject_cast<QMenu*>(obj)) return false;
        if (event->type() == QEvent::Show) {
            m_model->setMenuOpen(true);
        } else {
            m_model->setMenuOpen(false);
            QPointer<NotchModel> model(m_model);
            Clock::current().after(0.4, m_model, [model] {
                if (model && !model->holds(model->pointerLocation())) model->closeUnlessBusy();
            });
        }
        return false;
    }

private:
    NotchModel* m_model;
};
} // namespace

void NotchModel::watchMenus() {
    if (m_watchingMenus || !qApp) return;
    m_watchingMenus = true;
    qApp->installEventFilter(new MenuWatcher(this));
}

bool NotchModel::overlayOpen() const {
    if (m_menuOpen) return true;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    if (QApplication::activePopupWidget()) return true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()).contains("Popover")) return true;
    }
    return false;
}

void NotchModel::closeUnlessBusy() {
    if (!m_isOpen || m_pinned) return;
    if (!Defaults::shared().boolValue("autoCollapse")) return;
    if (overlayOpen()) {
        QPointer<NotchModel> self(this);
        Clock::current().after(0.5, this, [self] {
            if (self && !self->holds(self->pointerLocation())) self->closeUnlessBusy();
        });
        return;
    }
    close();
}

void NotchModel::tick() {
    auto& d = Defaults::shared();
    const double timeout = d.doubleValue("idleTimeout");
    if (!m_isOpen || m_pinned || !(timeout > 0) || !d.boolValue("autoCollapse")) return;
    const double idle = (Clock::current().msecsSinceEpoch() - m_lastMoveMs) / 1000.0;
    if (idle > timeout && !overlayOpen()) close();
}

Tab NotchModel::defaultTab() const {
    auto& d = Defaults::shared();
    if (d.boolValue("openOnActivity"))
        if (const auto tab = m_activities.openedTab([](Tab t) { return Tabs::enabled(t); })) return *tab;
    const QString name = d.stringOr("defaultTab", "Previous Tab");
    const bool longClosed = !m_lastClosed.isValid() || m_lastClosed.msecsTo(now()) >= 60000;
    if (name != "Previous Tab" && longClosed) {
        for (Tab t : Tabs::allCases())
            if (Tabs::title(t) == name) return t;
        return Tab::Home;
    }
    return Tabs::enabled(m_tab) ? m_tab : Tab::Home;
}
