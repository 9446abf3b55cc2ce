/*
 * Renders the open panel's top row from the current models and settings. Change signals end in
 * scheduleRefresh, which folds a burst of them into a single refresh on the next turn of the event
 * loop. A refresh runs syncButtons, which splits the tools between the row and More Actions by the
 * width budget and sizes the button capsule, and then layoutRow, which measures the strip's room
 * from that capsule. In the other order layoutRow would work with the previous capsule width.
 * Buttons are created when first needed, kept in m_buttons by id and reused by later renders.
 */
#include "island/Header.h"

#include "core/NotchModel.h"
#include "island/BatteryCapsule.h"
#include "island/CaffeineButton.h"
#include "island/HeaderButton.h"
#include "island/KeyboardCleaner.h"
#include "island/MoreActions.h"
#include "island/TabStrip.h"
#include "lockscreen/FaceUnlock.h"
#include "media/AudioControls.h"
#include "monitors/Caffeine.h"
#include "platform/files/Defaults.h"
#include "platform/session/SessionLocker.h"
#include "platform/x11/DisplayPower.h"
#include "timer/Countdown.h"
#include "tools/CameraGuard.h"
#include "tools/Dictation.h"
#include "tools/PinnedApps.h"
#include "ui/Capsule.h"
#include "ui/HoverCard.h"
#include "ui/Look.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr double kCardDelay = 0.25;
// Used on all four sides: 28 px buttons plus 2 above and 2 below give 32, exactly Header::kHeight.
constexpr int kCapsuleInset = 2;

const Defaults& defaults() { return Defaults::shared(); }
bool on(const QString& key) { return defaults().boolValue(key); }
// Two switches have to agree: with "minimal.enabled" on, a button whose "btn." key is on still
// disappears unless its "minimal.btn." key is on too.
bool shows(const QString& id) { return on("btn." + id) && Header::keep(id); }

QColor green() { return Look::named(NamedColor::Green); }
QColor orange() { return Look::named(NamedColor::Orange); }

// The settings a render depends on: the switches and families of the header and of the tab list.
bool affectsHeader(const QString& key) {
    // The dots keep the families apart: "tab." does not match "tabs.order", nor "fav."
    // "favorites.enabled", hence the separate entries here and the whole-key test below.
    static const QStringList prefixes{"btn.", "minimal.", "header.", "tabs.", "tab.", "fav."};
    for (const QString& p : prefixes)
        if (key.startsWith(p)) return true;
    return key == QLatin1String("favorites.enabled") || key == QLatin1String("cameraGuard");
}

void sleepDisplays() {
    if (!DisplayPower::sleepNow())
        NotchModel::shared().flash(HUD::message("display", "Can't turn off the display here", orange()), 3);
}

// The white capsule behind the header buttons.
class ButtonCapsule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A parent paints before its children, so a lit button's own capsule, white at 0.2, lands on
    // top of this fainter one.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Capsule::fill(p, QRectF(rect()), Look::white(0.07));
    }
};

} // namespace

void Header::lockScreen() {
    // A static initialiser runs once, so the failure message is connected on the first call only;
    // connecting on each call would flash it once more for every earlier lock.
    static const bool wired = [] {
        // logind says yes even with no locker running: only a session that really locked counts.
        QObject::connect(&SessionLocker::shared(), &SessionLocker::failed, [] {
            NotchModel::shared().flash(HUD::message("lock.open", "No screen locker responded", orange()), 3);
        });
        return true;
    }();
    Q_UNUSED(wired);
    SessionLocker::shared().lock();
}

Header::Header(QWidget* parent) : Header(NotchModel::shared(), parent) {}

Header::Header(NotchModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_battery(new BatteryCapsule(model, this)), m_capsule(new ButtonCapsule(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    // Creates m_strip, which refresh() dereferences, so it has to come before the first render.
    rebuildStrip();

    const auto later = [this] { scheduleRefresh(); };
    connect(&m_model, &NotchModel::tabChanged, this, later);
    connect(&m_model, &NotchModel::pageChanged, this, later);
    connect(&m_model, &NotchModel::pinnedChanged, this, later);
    connect(&m_model, &NotchModel::notchChanged, this, later);
    connect(&AudioControls::shared(), &AudioControls::changed, this, later);
    connect(&CameraGuard::shared(), &CameraGuard::liveChanged, this, later);
    connect(&FaceUnlock::shared(), &FaceUnlock::privacyChanged, this, later);
    connect(&Dictation::shared(), &Dictation::listeningChanged, this, later);
    connect(&Countdown::shared(), &Countdown::runningChanged, this, later);
    connect(&Countdown::shared(), &Countdown::totalChanged, this, later);
    connect(&Caffeine::shared(), &Caffeine::activeChanged, this, later);
    connect(&PinnedApps::shared(), &PinnedApps::changed, this, later);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        // This key also matches "tabs." below, but the second scheduleRefresh finds m_pending set
        // and does nothing.
        if (key == QLatin1String("tabs.order")) rebuildStrip();
        if (affectsHeader(key)) scheduleRefresh();
    });
    // Renders at once, so the getters are filled when the constructor returns. It also clears the
    // mark rebuildStrip left, and the queued timer then does nothing.
    refresh();
}

bool Header::keep(const QString& id) {
    if (!on("minimal.enabled")) return true;
    return on("minimal.btn." + id);
}

QList<PillButton> Header::candidates() {
    QList<PillButton> out;
    // Privacy has its own place after the pin and does not move into More Actions, so the budget
    // reserves its width separately.
    for (PillButton p : PillButtons::allCases())
        if (p != PillButton::Privacy && shows(PillButtons::id(p))) out << p;
    return out;
}

HeaderBudget Header::budget(double width) const {
    HeaderBudget b;
    b.width = width;
    b.besideNotch = on("header.besideNotch");
    b.stripItems = int(Tabs::header(m_model.tab()).size() + PinnedApps::ids().size() + 1);
    b.notchWidth = m_model.notch().width();
    // Counted by its switch alone: layoutRow may still hide the battery capsule in a narrow panel,
    // and its room is not handed to the tool buttons.
    b.battery = shows("battery");
    b.privacy = shows("privacy");
    b.candidates = int(candidates().size());
    return b;
}

void Header::scheduleRefresh() {
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct refresh() in the meantime has already rendered the change and cleared the mark.
        if (m_pending) refresh();
    });
}

void Header::rebuildStrip() {
    // A new order rebuilds the strip from scratch.
    m_order = defaults().stringOr("tabs.order", Tabs::defaultOrderText());
    delete m_strip;
    m_strip = new TabStrip(m_model, this);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_strip->show();
    scheduleRefresh();
}

void Header::refresh() {
    // Cleared first, so that a change signalled during the render schedules another one instead of
    // being swallowed.
    m_pending = false;
    m_strip->refresh();
    m_battery->update();
    m_battery->updateGeometry();
    syncButtons();
    layoutRow();
}

void Header::resizeEvent(QResizeEvent*) {
    // The number of tools that fit depends on the width, so they are divided again before the row
    // is laid out, without waiting for the timer.
    syncButtons();
    layoutRow();
}

// Returns the button kept under the id, calling make only when there is none yet. make must not
// add to m_buttons: b is a reference into the hash, and an insertion may move its entries.
HeaderButton* Header::ensure(const QString& id, const std::function<HeaderButton*()>& make) {
    HeaderButton*& b = m_buttons[id];
    if (!b) {
        b = make();
        b->setParent(m_capsule);
    }
    return b;
}

// Wires a button when it is first needed, then sets its icon, light, tint and help from the live
// models on later calls too, so a render need not know what changed.
HeaderButton* Header::toolButton(PillButton p) {
    const QString id = PillButtons::id(p);
    HeaderButton* b = ensure(id, [this, p]() -> HeaderButton* {
        if (p == PillButton::Caffeine) return new CaffeineButton(m_capsule);
        auto* button = new HeaderButton(
            PillButtons::icon(p), false, Qt::white, {}, {}, true, [p] { PillButtons::run(p); }, m_capsule);
        if (p == PillButton::CleanKeyboard) button->setLongPress([] { KeyboardCleaner::start(true); });
        if (p == PillButton::Stats || p == PillButton::Volume) {
            // These two open a hover card, so the text label is turned off to keep both from
            // appearing over the same button.
            button->setLabelRule(HeaderButton::Label::Never);
            auto* card =
                new HoverCard(button, kCardDelay, HoverCard::content(p == PillButton::Stats ? "stats" : "volume"));
            // The statistics page the click opens shows what the card did, and more; the card goes.
            if (p == PillButton::Stats) connect(button, &QAbstractButton::clicked, card, &HoverCard::dismiss);
        }
        return button;
    });
    if (p == PillButton::Caffeine) return b; // follows keep-awake itself

    const QString icon = PillButtons::icon(p);
    bool lit = false;
    QColor tint = Qt::white;
    QString help;
    switch (p) {
    case PillButton::IdentifySong: help = "Identify Song"; break;
    case PillButton::Stats:
        lit = m_model.page() == HeaderPage::Stats;
        help = "System stats";
        break;
    case PillButton::Ports:
        lit = m_model.page() == HeaderPage::Ports;
        help = "Ports";
        break;
    case PillButton::Volume:
        lit = AudioControls::shared().muted();
        help = lit ? "Unmute" : "Mute";
        break;
    case PillButton::Caffeine: break;
    case PillButton::CleanKeyboard: help = "Clean Keyboard · hold to clean the screen too"; break;
    case PillButton::Camera: {
        const bool live = CameraGuard::shared().live();
        // Light and tint are independent: the capsule follows the setting, the green symbol the
        // camera. With the camera live and the guard off, the symbol is green without a capsule
        // and the help reads "Camera is on · Click to arm Camera Guard".
        lit = on("cameraGuard");
        tint = live ? green() : QColor(Qt::white);
        help = QString(live ? "Camera is on · " : "") + (lit ? "Camera Guard armed" : "Click to arm Camera Guard");
        break;
    }
    case PillButton::Privacy:
        lit = FaceUnlock::shared().privacy();
        tint = lit ? green() : QColor(Qt::white);
        help = lit ? "Privacy Mode on · locks when you leave or someone else looks"
                   : "Privacy Mode: lock when you leave the camera";
        break;
    case PillButton::Qr: help = "Scan QR Code"; break;
    case PillButton::ScrollShot: help = "Scrolling Screenshot"; break;
    case PillButton::Dictation:
        lit = Dictation::shared().listening();
        help = lit ? "Stop Dictating" : "Dictate";
        break;
    case PillButton::Palette: help = "Command Palette"; break;
    case PillButton::Timer: {
        const Countdown& t = Countdown::shared();
        // A paused timer is unlit like a stopped one; the help tells them apart.
        lit = t.running();
        help = t.running() ? "Pause Timer" : t.paused() ? "Resume Timer" : "Start Timer";
        break;
    }
    }
    b->setFace({icon, lit, tint});
    b->setHelp(help);
    return b;
}

void Header::syncButtons() {
    const HeaderBudget b = budget(width());
    const QList<PillButton> all = candidates();
    // For example, 640 px away from the notch with 6 strip items, battery and privacy: 8 + 178 + 4
    // + 86 + 4 + 90 + 30 = 400 is reserved, and 240 / 30 leaves room for 8. Of 10 candidates the
    // first 8 go into the row and the last 2 into More Actions.
    const int fit = b.fit();
    m_row = all.mid(0, fit);
    m_overflow = all.mid(fit);

    QList<HeaderButton*> shown;
    QStringList ids;
    for (PillButton p : m_row) {
        shown << toolButton(p);
        ids << PillButtons::id(p);
    }
    // Built outside ensure because setOverflow needs the derived type, yet entered in m_buttons so
    // that button("more") finds it and the hiding loop below covers it.
    if (!m_more) {
        m_more = new MoreActions(m_capsule);
        m_buttons.insert("more", m_more);
    }
    m_more->setOverflow(m_overflow);
    shown << m_more;
    ids << "more";
    if (shows("pin")) {
        HeaderButton* pin = ensure("pin", [this] {
            return new HeaderButton(
                "pin", false, Qt::white, "Pin open", {}, true, [this] { m_model.setPinned(!m_model.pinned()); },
                m_capsule);
        });
        pin->setFace({m_model.pinned() ? "pin.fill" : "pin", m_model.pinned(), Qt::white});
        shown << pin;
        ids << "pin";
    }
    if (shows("privacy")) {
        shown << toolButton(PillButton::Privacy);
        ids << "privacy";
    }
    if (shows("lock")) {
        // The first callback is the long press, the second the click.
        shown << ensure("lock", [this] {
            return new HeaderButton(
                "lock.fill", false, Qt::white, "Lock Screen · hold to turn off the display",
                [this] {
                    m_model.close();
                    sleepDisplays();
                },
                true,
                [this] {
                    m_model.close();
                    lockScreen();
                },
                m_capsule);
        });
        ids << "lock";
    }
    // Buttons that left the row, for example into More Actions, stay in the hash and are only
    // hidden, so their cards and connections are still there when they return.
    for (HeaderButton* button : std::as_const(m_buttons))
        if (!shown.contains(button)) button->hide();
    // Buttons sit edge to edge. Five of them start at 2, 32, 62, 92 and 122, which leaves x at 152
    // and makes the capsule 154 wide.
    int x = kCapsuleInset;
    for (HeaderButton* button : shown) {
        button->setGeometry(x, kCapsuleInset, HeaderIcon::kWidth, HeaderIcon::kHeight);
        button->show();
        x += HeaderIcon::kWidth;
    }
    m_capsule->resize(x + kCapsuleInset, HeaderIcon::kHeight + 2 * kCapsuleInset);
    m_capsuleIds = ids;
}

void Header::layoutRow() {
    const bool beside = on("header.besideNotch");
    const int s = int(HeaderBudget::spacing(beside));
    const int h = height();
    const auto centre = [h](QWidget* w, int x, int width, int height) {
        w->setGeometry(x, (h - height) / 2, width, height);
    };

    // Right to left: the button capsule, the battery capsule, then (beside the notch) the gap.
    const int capsuleLeft = width() - m_capsule->width();
    centre(m_capsule, capsuleLeft, m_capsule->width(), m_capsule->height());
    const int gapWidth = beside ? int(m_model.notch().width()) + 8 : 0;
    // What the strip may take: everything but the right side, the spacings and the spacers' minimums.
    const auto offeredWith = [&](bool battery) {
        const int right = capsuleLeft - (battery ? s + m_battery->sizeHint().width() : 0);
        // For example, width 640, capsule 154 and battery 60, away from the notch: right is 486 -
        // 68 = 418, fixed is 222 + 8 + 4 = 234, and the strip is offered 406. Without the battery
        // it is offered 474.
        int fixed = width() - right + s + 4;
        if (beside) fixed += gapWidth + s + 4 + s;
        return width() - fixed;
    };
    // The strip never goes under the battery capsule: in a panel too narrow for both (the
    // clipboard tab's) the capsule gives way.
    const bool battery = shows("battery") && m_strip->widthFor(QStringLiteral("None")) <= offeredWith(true);
    m_battery->setVisible(battery);
    int right = capsuleLeft;
    if (battery) {
        const QSize size = m_battery->sizeHint();
        right -= s + size.width();
        centre(m_battery, right, size.width(), size.height());
    }
    // Asked again with the final choice: hiding the battery capsule gives its width and one
    // spacing back to the strip.
    const int offered = offeredWith(battery);

    // The first variant that fits: the chosen label mode, then "Selected Tab" after "All Tabs", then none.
    const QString mode = defaults().stringOr("header.tabLabels", "Selected Tab");
    QStringList variants{mode};
    if (mode == QLatin1String("All Tabs")) variants << "Selected Tab";
    variants << "None";
    // Stands when no variant fits, so the strip then drops its titles even if it is still too
    // wide.
    QString chosen = variants.last();
    for (const QString& v : variants)
        if (m_strip->widthFor(v) <= offered) {
            chosen = v;
            break;
        }
    m_strip->setMode(chosen);
    // Read after setMode, since the strip's width depends on the labels it shows.
    const QSize strip = m_strip->sizeHint();
    centre(m_strip, 0, strip.width(), strip.height());

    // Emptied first, so notchGap() holds no old rectangle once the header is no longer beside the
    // notch.
    m_gap = {};
    if (beside) {
        // Two flexible spacers share what is left, the gap between them.
        const int spare = std::max(0, right - s - strip.width() - s - gapWidth - s);
        // With right 422, spacing 4, a strip of 150 and a gap of 208, spare is 52 and each spacer
        // 26, so the gap starts at 150 + 4 + 26 + 4 = 184.
        const int spacer = std::max(4, spare / 2);
        m_gap = QRect(strip.width() + s + spacer + s, 0, gapWidth, h);
    }
    update();
}
