/*
 * Turns a click, a hold or a menu choice into a call on the shared Caffeine and keeps no state of
 * its own. The face follows activeChanged and not the click, so it's also right when keep-awake is
 * switched from elsewhere.
 */
#include "island/CaffeineButton.h"

#include "monitors/Caffeine.h"

const QList<CaffeineButton::Duration>& CaffeineButton::durations() { return Caffeine::durations(); }

CaffeineButton::CaffeineButton(QWidget* parent)
    : HeaderButton("cup.and.saucer", false, Qt::white, "Caffeine · hold for a timer", {}, false, {}, parent) {
    setLabelRule(Label::AllButtonsOnly);
    setAccessibleName(QStringLiteral("Caffeine"));
    setAction([] { Caffeine::shared().toggle(); });
    // The entries are built at each hold, so the status text and the turn-off item match the state
    // at that moment.
    setLongPress([this] { HeaderMenu::exec(menuEntries(), this); });
    Caffeine& c = Caffeine::shared();
    connect(&c, &Caffeine::activeChanged, this, &CaffeineButton::sync);
    sync();
}

void CaffeineButton::sync() {
    const bool active = Caffeine::shared().active();
    setFace({active ? "cup.and.saucer.fill" : "cup.and.saucer", active, Qt::white});
}

QList<HeaderMenuEntry> CaffeineButton::menuEntries() {
    QList<HeaderMenuEntry> out{HeaderMenuEntry::section("Keep Awake For")};
    // The minutes are copied into the lambda, as d is gone by the time an item is chosen.
    for (const Duration& d : durations())
        out << HeaderMenuEntry::item(d.title, {}, [m = d.minutes] { Caffeine::shared().keepAwake(m); });
    out << HeaderMenuEntry::item("Until Stopped", {}, [] { Caffeine::shared().keepAwake(std::nullopt); });
    const Caffeine& c = Caffeine::shared();
    if (c.active()) {
        out << HeaderMenuEntry::divider();
        out << HeaderMenuEntry::item("Turn Off Caffeine (" + c.statusText() + ")", {},
                                     [] { Caffeine::shared().toggle(); });
    }
    return out;
}
