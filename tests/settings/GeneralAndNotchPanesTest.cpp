/*
 * Checks the settings panes for general behaviour and the notch, the home card catalogue and the
 * list of keys that have no row, against each other and against fixed expectations. kPanes drives
 * the loops: everyRow() flattens its sections into rows tagged with their pane, and the lookup
 * helpers search such a list by key or title. The first tests hold rules for whole groups of rows,
 * the later ones pin exact texts, defaults and orders. Unlike in the feature panes, a key may
 * stand on several panes here, so lookups take the pane as well and repeated keys must agree on
 * their default. The tests read tables and store no setting, so they can run in any order.
 */
#include "core/HomeCardCatalog.h"
#include "core/Shortcut.h"
#include "settings/RowlessKeys.h"
#include "settings/SettingsPanes.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

// Readable failure output for texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Type = RowKind::Type;

// Lives in an unnamed namespace, so it doesn't clash with the struct of the same name in the test
// of the feature and system panes.
struct PaneCase {
    const char* id;
    QList<Section> (*sections)();
    bool shared; // the table appends the shared "Restore Defaults" section
};

// Order matters: the test of folding sections lists its results in this sequence, "general" before
// "allTools" before "tabs". The array holds function pointers and calls none of them, so no
// section is built before a test runs.
const PaneCase kPanes[] = {
    {"general", SettingsPanes::generalSections, true},    {"behavior", SettingsPanes::behaviorSections, true},
    {"popups", SettingsPanes::popupsSections, false},     {"calls", SettingsPanes::callsSections, true},
    {"allTools", SettingsPanes::allToolsSections, false}, {"appearance", SettingsPanes::appearanceSections, true},
    {"home", SettingsPanes::homeSections, true},          {"lockScreen", SettingsPanes::lockScreenSections, true},
    {"knock", SettingsPanes::knockSections, true},        {"tabs", SettingsPanes::tabsSections, true},
};

// An untitled section is kept as an empty string here, which is enough because the section is used
// just for messages.
struct PaneRow {
    QString pane;
    QString section;
    Row row;
};

// Builds the rows anew on each call and returns them by value. A reference into the result would
// dangle once the list is gone, so the lookups below keep a static copy of their own.
QList<PaneRow> everyRow() {
    QList<PaneRow> out;
    for (const PaneCase& p : kPanes)
        for (const Section& s : p.sections())
            for (const Row& r : s.rows) out.push_back({p.id, s.title.value_or(QString()), r});
    return out;
}

// A key such as "tab.shelf" is on both All Tools and Tabs, so the key alone would not say which
// row is meant. Of several matches on one pane the first is returned; a miss records a failure and
// yields an empty Row, so the test continues.
const Row& rowWithKey(const QString& pane, const QString& key) {
    // Static so that the returned reference outlives the call.
    static QList<PaneRow> rows = everyRow();
    for (const PaneRow& r : rows)
        if (r.pane == pane && r.row.key == key) return r.row;
    ADD_FAILURE() << "no row " << key.toStdString() << " on " << pane.toStdString();
    static const Row none;
    return none;
}

// Works like rowWithKey(), for rows without a key such as buttons and notes. Where a title occurs
// twice on a pane, as "Custom Fill" does on Appearance, it finds just the first, and the key has
// to be used instead.
const Row& rowTitled(const QString& pane, const QString& title) {
    static QList<PaneRow> rows = everyRow();
    for (const PaneRow& r : rows)
        if (r.pane == pane && r.row.title == title) return r.row;
    ADD_FAILURE() << "no row titled " << title.toStdString() << " on " << pane.toStdString();
    static const Row none;
    return none;
}

// The reference points into the caller's list, so that list has to outlive it. Callers keep the
// sections in a variable, or copy the rows out within the same expression.
const Section& sectionTitled(const QList<Section>& sections, const QString& title) {
    for (const Section& s : sections)
        if (s.title == title) return s;
    ADD_FAILURE() << "no section " << title.toStdString();
    static const Section none;
    return none;
}

// A row without a key gives an empty string instead of being left out, so positions in the result
// equal positions in the section.
QStringList keysOf(const QList<Row>& rows) {
    QStringList keys;
    for (const Row& r : rows) keys << r.key.value_or(QString());
    return keys;
}

// Valid targets for Navigate rows. It includes panes that kPanes doesn't cover, because the rows
// tested here may link to those too.
const QStringList kPaneIDs = {
    "general",     "behavior",   "popups",      "calls",        "allTools", "appearance",  "home",    "lockScreen",
    "knock",       "nowPlaying", "calendar",    "stocks",       "activity", "aiUsage",     "timer",   "clipboard",
    "quickSearch", "files",      "screenshots", "rolleo",       "terminal", "windows",     "pointer", "typingSounds",
    "faceUnlock",  "displays",   "battery",     "connectivity", "caffeine", "permissions", "about",   "tabs",
};

// Every panel tab's raw name, in declaration order.
const QStringList kTabs = {"home",          "nowPlaying", "mixer",         "shelf",   "clipboard", "calculator",
                           "notes",         "reminders",  "aiUsage",       "apps",    "timer",     "calendar",
                           "todo",          "search",     "translate",     "emoji",   "launcher",  "shortcuts",
                           "rolleo",        "terminal",   "focus",         "mirror",  "stocks",    "activity",
                           "notifications", "homeKit",    "quickSettings", "allTools"};

} // namespace

TEST(GeneralAndNotchPanes, TheTableShowsEachPanesSectionsAndItsRestoreSection) {
    for (const PaneCase& p : kPanes) {
        SCOPED_TRACE(p.id);
        const QList<Section> sections = p.sections();
        EXPECT_FALSE(sections.isEmpty());
        for (const Section& s : sections) {
            EXPECT_FALSE(s.rows.isEmpty());
            // Just the section titles are compared, because the Tabs pane has a row called
            // "Restore Defaults" in its own sections.
            EXPECT_NE(s.title, QString("Restore Defaults"));
        }
        const Pane* shown = paneByID(p.id);
        ASSERT_NE(shown, nullptr);
        // Must be an ASSERT: with fewer sections than expected the index loop below would read
        // past the end.
        ASSERT_EQ(shown->sections.size(), sections.size() + (p.shared ? 1 : 0));
        for (int i = 0; i < sections.size(); ++i) EXPECT_EQ(shown->sections[i].rows.size(), sections[i].rows.size());
        if (p.shared) {
            const Section& last = shown->sections.last();
            ASSERT_EQ(last.rows.size(), 1);
            EXPECT_EQ(last.rows[0].title, "Restore Defaults");
        }
    }
}

TEST(GeneralAndNotchPanes, RowsAreWellFormed) {
    const QSet<QString> paneIDs(kPaneIDs.begin(), kPaneIDs.end());
    for (const PaneRow& pr : everyRow()) {
        const Row& r = pr.row;
        SCOPED_TRACE((pr.pane + " / " + pr.section + " / " + r.title + " " + r.key.value_or("")).toStdString());
        // Goes one way: kinds that need a key must have one, but others may carry one too, as the
        // "weather.city" field and the add rows of Home do.
        if (r.kind.needsKey()) { EXPECT_TRUE(r.key.has_value()); }
        if (r.key) { EXPECT_FALSE(r.key->isEmpty()); }
        if (r.subtitle) { EXPECT_FALSE(r.subtitle->isEmpty()); }
        if (r.kind.type == Type::Navigate) {
            EXPECT_TRUE(paneIDs.contains(r.kind.text)) << r.kind.text.toStdString();
            EXPECT_FALSE(r.key.has_value());
            // A link to another pane may show the state of a setting, named by statusKey. It is
            // optional, but an empty name would point to no setting.
            if (r.kind.statusKey) { EXPECT_FALSE(r.kind.statusKey->isEmpty()); }
        }
        // The default is compared as text, so a typing difference such as a missing symbol in "⌥
        // Option" is caught here.
        if (r.kind.type == Type::Picker || r.kind.type == Type::Segmented) {
            EXPECT_TRUE(r.kind.options.contains(r.kind.text)) << "default is not an option";
        }
        if (r.kind.type == Type::Cards) {
            QStringList names;
            // Card options are "name|description". "Onyx|Darkest — the desktop barely reads
            // through" gives "Onyx", the form in which the default is written.
            for (const QString& o : r.kind.options) names << o.section('|', 0, 0);
            EXPECT_TRUE(names.contains(r.kind.text));
        }
        if (r.kind.type == Type::Slider) {
            EXPECT_LE(r.kind.min, r.kind.value);
            EXPECT_LE(r.kind.value, r.kind.max);
        }
        // Rows that draw themselves have no icon, colour or title.
        const bool selfDrawn = r.kind.type == Type::Dynamic || r.kind.type == Type::Field ||
                               r.kind.type == Type::Cards || r.kind.type == Type::HomePreview;
        // Comparing two booleans tests both directions: a self-drawn row must leave icon, colour
        // and title unset, and any other row must set them. A row kind that starts to draw itself
        // has to be added to selfDrawn.
        EXPECT_EQ(r.icon.isEmpty(), selfDrawn);
        EXPECT_EQ(r.color == NamedColor::Clear, selfDrawn);
        EXPECT_EQ(r.title.isEmpty(), selfDrawn);
        if (r.kind.type == Type::Info || r.kind.type == Type::Button || r.kind.type == Type::Link) {
            EXPECT_FALSE(r.key.has_value());
        }
    }
}

// One key has one stored value, so two rows that registered different defaults would make the
// result depend on which was registered last.
TEST(GeneralAndNotchPanes, RepeatedKeysCarryOneDefault) {
    QHash<QString, QVariant> seen;
    for (const PaneRow& pr : everyRow()) {
        const QVariant def = pr.row.kind.registeredDefault();
        // Fields and add rows give an invalid variant, meaning that they register nothing, so they
        // can't disagree with anyone.
        if (!pr.row.key || !def.isValid()) continue;
        const QString& key = *pr.row.key;
        if (seen.contains(key)) {
            EXPECT_EQ(seen.value(key), def) << key.toStdString() << " on " << pr.pane.toStdString();
        } else {
            seen.insert(key, def);
        }
    }

    // The tab switches of All Tools and of Tabs overlap in exactly these keys.
    QSet<QString> allTools, tabs;
    for (const PaneRow& pr : everyRow()) {
        // The full stop in the prefix matters: it leaves out "tabs.order" and similar keys.
        // Whatever isn't on All Tools goes into the second set, so a tab switch on a third pane
        // would be counted under Tabs.
        if (!pr.row.key || !pr.row.key->startsWith("tab.")) continue;
        (pr.pane == "allTools" ? allTools : tabs).insert(*pr.row.key);
    }
    const QSet<QString> shared = {"tab.shelf",     "tab.clipboard", "tab.calculator", "tab.emoji",
                                  "tab.search",    "tab.translate", "tab.todo",       "tab.reminders",
                                  "tab.shortcuts", "tab.launcher",  "tab.notes",      "tab.timer",
                                  "tab.homeKit",   "tab.focus",     "tab.aiUsage",    "tab.stocks"};
    // The & operator gives the intersection of the two sets. All Tools has 19 switches and shares
    // 16 of them, so three have no counterpart on Tabs; "tab.mirror" is one of those.
    EXPECT_EQ(allTools & tabs, shared);
    EXPECT_EQ(allTools.size(), 19);
    EXPECT_TRUE(allTools.contains("tab.mirror"));
    EXPECT_FALSE(tabs.contains("tab.mirror"));
}

TEST(GeneralAndNotchPanes, ShortcutSubtitlesNameTheirDefault) {
    int shortcuts = 0;
    for (const PaneRow& pr : everyRow()) {
        if (pr.row.kind.type != Type::Shortcut) continue;
        ++shortcuts;
        const QString def = pr.row.kind.text;
        // The default is turned into the desktop form before it goes into the text. An empty
        // default, as "shortcut.siri" has, adds nothing to this sentence.
        QString expected = "Click the shortcut, then press the keys you want.";
        if (!def.isEmpty()) expected += " Default is " + Shortcut::desktopText(def) + ".";
        EXPECT_EQ(pr.row.subtitle.value_or(""), expected) << pr.row.key->toStdString();
    }
    // Fails when a shortcut row is added or lost, which the loop by itself would not notice.
    EXPECT_EQ(shortcuts, 16);
    EXPECT_EQ(rowWithKey("behavior", "shortcut.hide").subtitle,
              QString("Click the shortcut, then press the keys you want. Default is Alt+Space."));
}

TEST(GeneralAndNotchPanes, BehaviorKeyboardShortcutsInOrder) {
    // The two empty entries are rows without a key. The last is the note about Clipboard, whose
    // shortcut is set on another pane.
    const QStringList expected = {
        "shortcut.open",
        "shortcut.hide",
        "shortcut.palette",
        "launcherWheel",
        "shortcut.launcherWheel",
        "siriIsland",
        "shortcut.siri",
        "",
        "shortcut.tab.home",
        "shortcut.tab.nowPlaying",
        "shortcut.tab.mixer",
        "shortcut.tab.shelf",
        "shortcut.tab.clipboard",
        "shortcut.tab.calculator",
        "shortcut.tab.notes",
        "shortcut.tab.reminders",
        "shortcut.tab.aiUsage",
        "shortcut.tab.apps",
        "shortcut.tab.quickSettings",
        "",
    };
    EXPECT_EQ(keysOf(behaviorShortcutRows()), expected);
    const QList<Section> sections = SettingsPanes::behaviorSections();
    // The rows come from a function of their own, so the pane is checked as well: its section must
    // show the same keys in the same order.
    EXPECT_EQ(keysOf(sectionTitled(sections, "Keyboard Shortcuts").rows), expected);
    EXPECT_EQ(behaviorShortcutRows().last().title, QString("Clipboard has its own shortcut, in Clipboard settings"));
}

TEST(GeneralAndNotchPanes, RegisteredDefaultsAndTexts) {
    // One expected default per key. The pane is needed because the lookup works by pane and key.
    struct Case {
        const char* pane;
        const char* key;
        QVariant def;
    };
    // The value types follow the row kinds: switches hold bool, sliders a floating-point number,
    // and choices, sounds and shortcuts text. The empty string for "shortcut.siri" is still a
    // valid variant, so that row does register a default, unlike the fields checked after the
    // loop.
    const Case cases[] = {
        {"general", "menubar.clipboard", true},
        {"general", "menubar.caffeine", false},
        {"general", "menubar.revealKey", QString("⌥ Option")},
        {"general", "menubar.rehide", 0.0},
        {"behavior", "collapseDelay", 0.2},
        {"behavior", "idleTimeout", 60.0},
        {"behavior", "shortcut.open", QString("⌃⌥N")},
        {"behavior", "shortcut.siri", QString("")},
        {"behavior", "hideInFullScreen", true},
        {"popups", "notificationDuration", 3.0},
        {"popups", "sound.agent", QString("Ping")},
        {"popups", "sound.aiUsage", QString("Glass")},
        {"popups", "sound.calls", QString("None")},
        {"popups", "tips.enabled", true},
        {"calls", "calls.controls", false},
        {"calls", "calls.meetings", true},
        {"appearance", "pill.shape", QString("Notch")},
        {"appearance", "panel.width", 400.0},
        {"appearance", "glass.translucency", 100.0},
        {"appearance", "motion.speed", 2.0},
        {"appearance", "glass.material", QString("Graphite")},
        {"appearance", "clock.dateFormat", QString("Tue, 27 Oct")},
        {"appearance", "minimal.tab.home", false},
        {"appearance", "minimal.tab.notes", true},
        {"appearance", "minimal.btn.stopwatch", true},
        {"appearance", "minimal.btn.timer", false},
        {"home", "home.columns", QString("Auto")},
        {"home", "home.cardHeight", 152.0},
        {"lockScreen", "lockScreen.lockSound", QString("Default")},
        {"lockScreen", "lockScreen.unlockSound", QString("Blow")},
        {"lockScreen", "lockScreen.vPos", 35.0},
        {"lockScreen", "lockScreen.card.upNext", false},
        {"lockScreen", "lockScreen.card.devices", true},
        {"knock", "knock.sensitivity", 0.7},
        {"knock", "knock.double", QString("Lock Screen")},
        {"tabs", "tab.apps", true},
        {"tabs", "fav.mixer", false},
        {"tabs", "btn.scrollShot", false},
        {"tabs", "header.hoverLabels", QString("Some Buttons")},
        {"tabs", "reminders.list", QString("All Lists")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(rowWithKey(c.pane, c.key).kind.registeredDefault(), c.def);
    }

    // Fields and add rows register nothing, though they carry keys.
    EXPECT_FALSE(rowWithKey("home", "weather.city").kind.registeredDefault().isValid());
    EXPECT_FALSE(rowWithKey("tabs", "todoist.token").kind.registeredDefault().isValid());
    EXPECT_FALSE(rowWithKey("home", "home.cards").kind.registeredDefault().isValid());

    // Units are display suffixes and keep their leading space where they have one.
    EXPECT_EQ(rowWithKey("knock", "knock.sensitivity").kind.unit, QString(""));
    EXPECT_EQ(rowWithKey("lockScreen", "lockScreen.vPos").kind.unit, QString("%"));
    EXPECT_EQ(rowWithKey("home", "home.cardWidth").kind.unit, QString(" pt"));
    EXPECT_EQ(rowWithKey("appearance", "motion.speed").kind.unit, QString("×"));

    EXPECT_EQ(rowWithKey("general", "menubar.revealKey").kind.options,
              QStringList({"⌥ Option", "⌘ Command", "⌃ Control", "⇧ Shift"}));
    EXPECT_EQ(rowWithKey("general", "menubar.clipboard").subtitle, QString("Show Clipboard as a menu-bar item"));
    // Written in the desktop form already, not in the key symbols used for shortcut defaults,
    // because this row is not a Shortcut row whose text is converted.
    EXPECT_EQ(rowTitled("general", "Emergency Shortcut").kind.text, QString("Ctrl+Alt+Super+O"));
    EXPECT_EQ(rowTitled("home", "Reset Home").kind.text, QString("Reset…"));
    EXPECT_EQ(rowTitled("tabs", "Restore Defaults").kind.text, QString("Restore"));
    // Index 1 is the second card, so this pins its place as well as its description.
    EXPECT_EQ(rowWithKey("appearance", "glass.material").kind.options.at(1),
              QString("Onyx|Darkest — the desktop barely reads through"));
    EXPECT_EQ(rowTitled("appearance", "Use Default Size").subtitle,
              QString("820 × 250 pt, the size the panel ships with"));

    // Two "Custom Fill" switches, each on its own key.
    EXPECT_EQ(rowWithKey("appearance", "panel.customFill").title, QString("Custom Fill"));
    EXPECT_EQ(rowWithKey("appearance", "pill.customFill").title, QString("Custom Fill"));
}

TEST(GeneralAndNotchPanes, MinimalLayoutHeaderButtons) {
    const QList<Section> sections = SettingsPanes::appearanceSections();
    const Section& buttons = sectionTitled(sections, "Header Buttons");
    ASSERT_EQ(buttons.rows.size(), 22);
    QSet<QString> alsoFull, on;
    for (const Row& r : buttons.rows) {
        EXPECT_EQ(r.color, NamedColor::Purple);
        // Gathers titles by their subtitle, so that the set below fails both when a button loses
        // this hint and when another gains it.
        if (r.subtitle == QString("Turning this on also adds it to the full header")) alsoFull << r.title;
        // Cuts the prefix off the key: "minimal.btn.stopwatch" becomes "stopwatch", the form in
        // which minimalButtonsOn() names its buttons.
        if (r.kind.on) on << r.key->mid(QString("minimal.btn.").size());
    }
    EXPECT_EQ(alsoFull, QSet<QString>({"Timer Button", "Scrolling Screenshot Button", "Scan QR Code Button",
                                       "Dictation Button", "Command Palette Button"}));
    // The defaults of the switches and the set from minimalButtonsOn() state the same thing twice,
    // so a change to one needs the same change to the other.
    EXPECT_EQ(on, minimalButtonsOn());
    EXPECT_EQ(rowWithKey("appearance", "minimal.btn.stopwatch").subtitle,
              QString("Kept with the Timer tab in Minimal Layout"));

    // Every header button that Minimal Layout can keep is also a switch of the Tabs pane.
    for (const Row& r : buttons.rows) {
        const QString id = r.key->mid(QString("minimal.btn.").size());
        // The id joins the two panes: "minimal.btn.timer" on Appearance needs "btn.timer" on Tabs
        // with the same title. A missing switch is reported by the lookup, then again here because
        // the empty Row has no title.
        EXPECT_EQ(rowWithKey("tabs", "btn." + id).title, r.title);
    }
}

TEST(GeneralAndNotchPanes, TabSwitchesMatchTheDefaultOrderAndFavourites) {
    // Spelled out here so that both the tab switches and the favourites are held to the same
    // eleven tabs.
    const QStringList defaultOrder =
        QString("home,nowPlaying,mixer,shelf,clipboard,calculator,notes,reminders,aiUsage,apps,quickSettings")
            .split(',');
    const QList<Section> sections = SettingsPanes::tabsSections();
    QSet<QString> onByDefault;
    // Each of the four groups has to exist, or sectionTitled() records a failure. The groups may
    // hold rows with other keys too, so the "tab." prefix is tested before the id is cut out.
    for (const char* group : {"Core", "Media", "Productivity", "System"})
        for (const Row& r : sectionTitled(sections, group).rows)
            if (r.key->startsWith("tab.") && r.kind.on) onByDefault << r.key->mid(4);
    // Compared as sets, because the switches are arranged by group and not in the order in which
    // the tabs appear.
    EXPECT_EQ(onByDefault, QSet<QString>(defaultOrder.begin(), defaultOrder.end()));

    const Section& favorites = sectionTitled(sections, "Favorites");
    QStringList favIDs, favOn;
    for (const Row& r : favorites.rows) {
        favIDs << r.key->mid(4);
        if (r.kind.on) favOn << r.key->mid(4);
    }
    // Here the order counts: the favourites must follow the default tab order. mid(4) removes
    // "fav.", which is as long as "tab.".
    EXPECT_EQ(favIDs, defaultOrder);
    // Five of the eleven are on by default, listed in row order since favOn is filled during the
    // same walk.
    EXPECT_EQ(favOn, QStringList({"home", "nowPlaying", "shelf", "clipboard", "quickSettings"}));
}

TEST(GeneralAndNotchPanes, OnlyTabGroupsMenuBarAndFeatureTilesFold) {
    QStringList collapsible, tiles;
    for (const PaneCase& p : kPanes)
        for (const Section& s : p.sections()) {
            // The pane id is put in front because a section title says nothing about its pane. An
            // untitled section that folded would show up as "general/", for example.
            const QString name = QString(p.id) + "/" + s.title.value_or("");
            if (s.collapsible) collapsible << name;
            if (s.tiles) tiles << name;
        }
    EXPECT_EQ(collapsible, QStringList({"general/Menu Bar", "allTools/Explore All Features", "tabs/Core", "tabs/Media",
                                        "tabs/Productivity", "tabs/System"}));
    // The one section with tiles is also in the list of folding sections, so both flags are set on
    // it.
    EXPECT_EQ(tiles, QStringList({"allTools/Explore All Features"}));
}

TEST(GeneralAndNotchPanes, KnockPickersListTheirDefaultFirst) {
    // The three pickers offer the same five actions. Their common order is Nothing, Open Notch,
    // Play/Pause, Lock Screen, Screenshot, with one moved to the front: "Open Notch" for a single
    // knock, "Lock Screen" for a double one.
    EXPECT_EQ(rowWithKey("knock", "knock.single").kind.options,
              QStringList({"Open Notch", "Nothing", "Play/Pause", "Lock Screen", "Screenshot"}));
    EXPECT_EQ(rowWithKey("knock", "knock.double").kind.options,
              QStringList({"Lock Screen", "Nothing", "Open Notch", "Play/Pause", "Screenshot"}));
    EXPECT_EQ(rowWithKey("knock", "knock.triple").kind.options,
              QStringList({"Nothing", "Open Notch", "Play/Pause", "Lock Screen", "Screenshot"}));
}

TEST(HomeCardCatalog, FortyUniqueCardsAndTheirAddRows) {
    const QList<HomeCardEntry>& cards = homeCardCatalog();
    // Stops the test if the count is wrong, because the fixed indexes 39 and i + 5 below rely on
    // it.
    ASSERT_EQ(cards.size(), 40);
    QSet<QString> ids;
    for (const HomeCardEntry& c : cards) {
        EXPECT_FALSE(c.icon.isEmpty() || c.title.isEmpty() || c.subtitle.isEmpty()) << c.id.toStdString();
        // Duplicate ids collapse in the set, so 40 entries in the end mean that no two cards share
        // one.
        ids << c.id;
    }
    EXPECT_EQ(ids.size(), 40);
    EXPECT_EQ(cards.at(39).subtitle,
              QString("Connect or disconnect any paired headphones, speaker, keyboard or mouse in one click"));

    // The default grid's five cards get no add row; every other card gets one, in catalogue order.
    QStringList defaults;
    // The default cards are recognised by position alone: they have to be the first five of the
    // catalogue. Inserting a card before them would move the boundary and give a default card an
    // add row.
    for (int i = 0; i < 5; ++i) defaults << cards.at(i).id;
    EXPECT_EQ(defaults.join(','), QString("audio,weather,battery,system,network"));

    // The rows are copied before the temporary section list is destroyed at the end of this
    // statement; a reference would be left dangling.
    const QList<Row> rows = sectionTitled(SettingsPanes::homeSections(), "Add a Card").rows;
    ASSERT_EQ(rows.size(), 35);
    for (int i = 0; i < rows.size(); ++i) {
        // Row 0 belongs to card 5 and row 34 to card 39, so the 35 rows cover the rest of the
        // catalogue without a gap.
        const HomeCardEntry& c = cards.at(i + 5);
        const Row& r = rows.at(i);
        EXPECT_EQ(r.kind.type, Type::AddCard);
        // The add rows share the key "home.cards", so the card id in the text is what tells one
        // from another.
        EXPECT_EQ(r.kind.text, c.id);
        EXPECT_EQ(r.key, QString("home.cards"));
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.subtitle, c.subtitle);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.color, NamedColor::Teal);
    }
    int homeCardsRows = 0;
    for (const PaneRow& pr : everyRow()) homeCardsRows += pr.row.key == QString("home.cards");
    // The 35 add rows plus one more row on the same key.
    EXPECT_EQ(homeCardsRows, 36);
}

// Keeps the rows and the list of row-less keys apart and complete: a key must be in one of the two
// places, not both. Giving a row to a key that was row-less therefore means removing it from
// rowlessKeys().
TEST(RowlessKeys, NoRowCarriesThemAndEveryTabKeyIsDeclared) {
    QSet<QString> rowKeys;
    for (const PaneRow& pr : everyRow())
        if (pr.row.key) rowKeys << *pr.row.key;

    const QStringList& keys = rowlessKeys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << "duplicates";
    for (const QString& k : keys) {
        EXPECT_FALSE(rowKeys.contains(k)) << k.toStdString();
        // A key that starts with one of the prefixes is covered by it already, so listing it
        // singly would declare it twice.
        for (const QString& p : rowlessKeyPrefixes()) EXPECT_FALSE(k.startsWith(p)) << k.toStdString();
    }
    // The reverse check: a prefix that is too short would also claim keys that do have a row.
    for (const QString& p : rowlessKeyPrefixes())
        for (const QString& k : rowKeys) EXPECT_FALSE(k.startsWith(p)) << k.toStdString();

    // The header strip reads "fav." and "minimal.tab." for every listed tab, the global shortcuts
    // "shortcut.tab." for every tab: each such key is on a row or declared row-less.
    const QSet<QString> rowless(keys.begin(), keys.end());
    for (const QString& tab : kTabs) {
        SCOPED_TRACE(tab.toStdString());
        QStringList families = {"shortcut.tab."};
        // All Tools takes part in the shortcut family alone, so 27 tabs give three keys and this
        // one gives a single key.
        if (tab != "allTools")
            families << "fav."
                     << "minimal.tab.";
        for (const QString& f : families) {
            const QString key = f + tab;
            // Two booleans that differ mean exactly one of them is true. "shortcut.tab.home" has a
            // row on Behavior, so it must not be declared row-less; a key found in neither place
            // fails just like one found in both.
            EXPECT_NE(rowKeys.contains(key), rowless.contains(key)) << key.toStdString();
        }
    }
    // Spot checks for two keys outside the tab families, which the loop above doesn't reach.
    EXPECT_TRUE(rowless.contains("tabs.order"));
    EXPECT_TRUE(rowless.contains("faceUnlockOnly"));
}
