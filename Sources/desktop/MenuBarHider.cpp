/*
 * Hides status icons by changing the length of divider slots beside an arrow, and shows them again
 * on a click, on hover or while a modifier is held. sync() creates and removes the slots and
 * watchers from the settings; afterwards the events change m_collapsed and m_revealedAll, and
 * apply() turns these two flags into lengths and an arrow picture. Most changes go through
 * setCollapsed(), which also restarts the timed re-hide. The tray used here cannot resize items,
 * so sync() stops before creating anything.
 */
#include "desktop/MenuBarHider.h"

#include "platform/files/Defaults.h"

namespace {

// A Linux tray: every slot has the size the tray host gives it, and nothing of ours can move
// another program's icon, so there is nothing to create.
class FixedTray : public HiderStatusBar {
public:
    bool resizableItems() const override { return false; }
    void create(Item, std::optional<double>) override {}
    void remove(Item) override {}
    void setLength(Item, double) override {}
    void setArrow(const QString&, const QString&) override {}
    std::optional<QRectF> arrowFrame() const override { return std::nullopt; }
    void watchPointer(std::function<void(QPointF)>) override {}
    void unwatchPointer() override {}
    void watchModifiers(std::function<void(int)>) override {}
    void unwatchModifiers() override {}
    int heldModifiers() const override { return 0; }
    bool trusted() const override { return false; }
};

// Bits outside these four are dropped before a held modifier is compared.
constexpr int kModifierMask =
    int(HiderModifier::Shift) | int(HiderModifier::Control) | int(HiderModifier::Option) | int(HiderModifier::Command);

HiderModifier revealModifier(const QString& name) {
    if (name == QStringLiteral("⌘ Command")) return HiderModifier::Command;
    if (name == QStringLiteral("⌃ Control")) return HiderModifier::Control;
    if (name == QStringLiteral("⇧ Shift")) return HiderModifier::Shift;
    // Any other name, the empty one included, means Option.
    return HiderModifier::Option;
}

} // namespace

MenuBarHider& MenuBarHider::shared() {
    // The hider keeps a reference to the tray, so the tray is static as well.
    static FixedTray tray;
    static MenuBarHider* instance = new MenuBarHider(tray, Defaults::shared());
    return *instance;
}

MenuBarHider::MenuBarHider(HiderStatusBar& bar, Defaults& defaults, QObject* parent)
    : QObject(parent), m_bar(bar), m_defaults(defaults) {}

void MenuBarHider::apply() {
    // The divider follows m_collapsed and the always-hidden slot follows m_revealedAll, so the
    // icons can be open while the always-hidden ones stay away. Slots that do not exist are
    // skipped.
    if (m_divider) m_bar.setLength(HiderStatusBar::Item::Divider, m_collapsed ? kHidden : kShown);
    if (m_always) m_bar.setLength(HiderStatusBar::Item::Always, m_revealedAll ? kShown : kHidden);
    if (m_arrow) {
        if (m_collapsed)
            m_bar.setArrow(QStringLiteral("chevron.left"), QStringLiteral("Show menu bar icons"));
        else
            m_bar.setArrow(QStringLiteral("chevron.right"), QStringLiteral("Hide menu bar icons"));
    }
}

void MenuBarHider::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    apply();
    // Only one re-hide is ever pending.
    if (m_rehide) m_rehide->cancel();
    m_rehide.reset();
    const double seconds = m_defaults.doubleValue(QStringLiteral("menubar.rehide"));
    // With a delay of 0 or less the icons stay until something else hides them.
    if (collapsed || !(seconds > 0)) return;
    // With a delay of 10 s, opening at 0 and again at 4 s hides at 14 s, since the first timer was
    // cancelled. The always-hidden icons go away with the rest.
    m_rehide = Clock::current().after(seconds, this, [this] {
        m_revealedAll = false;
        setCollapsed(true);
    });
}

void MenuBarHider::sync() {
    using Item = HiderStatusBar::Item;
    if (!m_defaults.boolValue(QStringLiteral("menubar.hider"))) {
        for (auto [exists, item] : {std::pair{&m_arrow, Item::Arrow}, std::pair{&m_divider, Item::Divider},
                                    std::pair{&m_always, Item::Always}}) {
            // Just the slots that were created are removed; clearing the flags lets a later sync()
            // build them again.
            if (*exists) m_bar.remove(item);
            *exists = false;
        }
        if (m_hoverWatched) m_bar.unwatchPointer();
        if (m_keysWatched) m_bar.unwatchModifiers();
        m_hoverWatched = m_keysWatched = false;
        return;
    }
    if (!m_bar.resizableItems()) return;

    // The arrow and divider are created together, so one test serves both. They start open, and
    // setCollapsed() starts the first re-hide.
    if (!m_arrow) {
        m_bar.create(Item::Arrow, std::nullopt);
        m_arrow = true;
        m_bar.create(Item::Divider, kShown);
        m_divider = true;
        setCollapsed(false);
    }
    const bool alwaysHidden = m_defaults.boolValue(QStringLiteral("menubar.alwaysHidden"));
    if (alwaysHidden && !m_always) {
        m_bar.create(Item::Always, kHidden);
        m_always = true;
        // The new slot starts hidden, and this brings it in line with m_revealedAll.
        apply();
    } else if (!alwaysHidden && m_always) {
        m_bar.remove(Item::Always);
        m_always = false;
    }

    const QString hover = m_defaults.stringOr(QStringLiteral("menubar.revealOnHover"), QStringLiteral("Off"));
    // Every value but "Off" turns hovering on.
    if (hover == QStringLiteral("Off")) {
        if (m_hoverWatched) m_bar.unwatchPointer();
        m_hoverWatched = false;
    } else if (!m_hoverWatched) {
        // The bar keeps this callback, so it holds a guarded pointer that turns null if the hider
        // is deleted first.
        QPointer<MenuBarHider> self(this);
        m_bar.watchPointer([self](QPointF at) {
            if (self) self->pointerMoved(at);
        });
        m_hoverWatched = true;
    }
    // Watched whichever key is chosen: revealKey() reads the setting at each change, so a new
    // choice needs no new watcher.
    if (!m_keysWatched) {
        QPointer<MenuBarHider> self(this);
        m_bar.watchModifiers([self](int modifiers) {
            if (self) self->revealKey(modifiers);
        });
        m_keysWatched = true;
    }
}

void MenuBarHider::pointerMoved(QPointF at) {
    if (!m_collapsed) return;
    const std::optional<QRectF> frame = m_bar.arrowFrame();
    // The arrow reacts 4 units beyond its edges: one spanning 100 to 120 answers from 96 to 124.
    // Moving away does not hide anything; the timer does.
    if (frame && frame->adjusted(-4, -4, 4, 4).contains(at)) setCollapsed(false);
}

void MenuBarHider::revealKey(int modifiers) {
    const HiderModifier chosen = revealModifier(m_defaults.stringOr(QStringLiteral("menubar.revealKey"), QString()));
    if (!m_bar.trusted()) return;
    // The match is exact, so with Option chosen, Option+Shift does not reveal, and adding Shift
    // during a reveal hides everything again.
    if ((modifiers & kModifierMask) == int(chosen)) {
        // Held on its own: everything shows, with no re-hide of its own.
        m_revealedAll = true;
        m_collapsed = false;
        apply();
    } else if (m_revealedAll) {
        m_revealedAll = false;
        setCollapsed(true);
    }
}

void MenuBarHider::click() {
    // An Option-click switches the always-hidden icons, if that slot exists, and leaves the others
    // open either way with the re-hide started anew.
    if ((m_bar.heldModifiers() & int(HiderModifier::Option)) && m_always) {
        m_revealedAll = !m_revealedAll;
        setCollapsed(false);
        return;
    }
    // A plain click ends a full reveal, so opening again shows just the ordinary icons.
    m_revealedAll = false;
    setCollapsed(!m_collapsed);
}
