/*
 * Checks how settings rows turn into stored behaviour, first on small hand-built panes and then on
 * the real pane table. A row kind may yield a default value; settingDefaultsFrom walks panes,
 * sections and rows in order, and the first row that yields one for a key decides it. The
 * resulting map goes to Defaults, where a stored value hides the registered one until it is
 * removed, which is what restoring a pane relies on. Slider ranges are gathered by a similar walk
 * and must limit what is read back from a file. The remaining tests pin the table's order, its
 * cross-references and the rows generated from the catalogues.
 */
#include "settings/SettingsData.h"

#include "platform/files/Defaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Icon, colour and title are the same for every row built here, so the outcome of a test can
// depend only on the key, the kind and the position in the list.
Row keyed(const QString& key, RowKind kind) { return makeRow("gearshape", NamedColor::Gray, "Row", {}, key, kind); }

// Sets the title to the id and fills in neither icon, subtitle nor group, so panes built here suit
// the walks over rows but not the checks made on the real table.
Pane pane(const QString& id, QList<Section> sections) {
    Pane p;
    p.id = id;
    p.title = id;
    p.sections = std::move(sections);
    return p;
}

// Recognises the shared section by shape: exactly one row with this title. A section that holds
// the restore row next to others does not count.
bool isRestoreSection(const Section& s) { return s.rows.size() == 1 && s.rows[0].title == "Restore Defaults"; }

} // namespace

// MARK: Row kinds

TEST(RowKind, RegisteredDefaultAndKeyNeedByKind) {
    struct Case {
        const char* name;
        RowKind kind;
        QVariant expected; // invalid: registers nothing
        bool needsKey;
    };
    // An empty shortcut still expects a valid QVariant holding an empty string, while the kinds
    // from button down expect an invalid one. The first registers a key with an empty value; the
    // others register nothing at all.
    const Case cases[] = {
        {"toggle", RowKind::toggle(true), true, true},
        {"picker", RowKind::picker({"A", "B"}, "B"), QString("B"), true},
        {"segmented", RowKind::segmented({"A", "B"}, "A"), QString("A"), true},
        {"slider", RowKind::slider(0, 10, 2.5, " s"), 2.5, true},
        {"cards", RowKind::cards({"Pill|Round", "Notch|"}, "Notch"), QString("Notch"), true},
        {"shortcut", RowKind::shortcut("⌃⌥N"), QString("⌃⌥N"), true},
        {"empty shortcut", RowKind::shortcut({}), QString(""), true},
        {"sound", RowKind::sound("Glass"), QString("Glass"), true},
        {"button", RowKind::button("Restore…"), {}, false},
        {"field", RowKind::field("City"), {}, false},
        {"value", RowKind::valueText("1.0"), {}, false},
        {"navigate", RowKind::navigate("popups", QString("x")), {}, false},
        {"addCard", RowKind::addCard("camera"), {}, false},
        {"dynamic", RowKind::dynamic("focusShortcuts"), {}, false},
        {"info", RowKind::info(), {}, false},
        {"link", RowKind::link(), {}, false},
        {"homePreview", RowKind::homePreview(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant got = c.kind.registeredDefault();
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            // QVariant equality converts between numeric types, so an int 2 would equal a double
            // 2.0. Comparing the type ids as well catches a default registered under the wrong
            // type.
            EXPECT_EQ(got.typeId(), c.expected.typeId());
            EXPECT_EQ(got, c.expected);
        }
        EXPECT_EQ(c.kind.needsKey(), c.needsKey);
    }
}

TEST(RowKind, MakeRowTreatsEmptySubtitleAndKeyAsNone) {
    // The empty strings must become absent optionals rather than present but empty ones, because
    // other code asks has_value() to tell whether a row has a key.
    const Row bare = makeRow("", NamedColor::Clear, "Note", "", "", RowKind::info());
    EXPECT_FALSE(bare.subtitle.has_value());
    EXPECT_FALSE(bare.key.has_value());
    const Row full = makeRow("bolt", NamedColor::Green, "T", "Sub", "k", RowKind::toggle(false));
    EXPECT_EQ(full.subtitle.value(), "Sub");
    EXPECT_EQ(full.key.value(), "k");
}

// MARK: Registration walk

TEST(SettingDefaults, FirstRegisteringRowWinsAcrossSectionsAndPanes) {
    // "shared" is on in the first section and off in two later places, so true must win. "slider"
    // is 1 in pane a and 4 in pane b, so 1 must win, which shows that the rule crosses pane
    // borders.
    const QList<Pane> list = {
        pane("a", {makeSection(std::nullopt, {keyed("shared", RowKind::toggle(true))}),
                   makeSection("Later", {keyed("shared", RowKind::toggle(false)),
                                         keyed("slider", RowKind::slider(0, 5, 1, ""))})}),
        pane("b", {makeSection(std::nullopt,
                               {keyed("shared", RowKind::toggle(false)), keyed("slider", RowKind::slider(0, 5, 4, "")),
                                makeRow("", NamedColor::Clear, "Keyless", {}, {}, RowKind::toggle(true))})}),
    };
    const QVariantMap got = settingDefaultsFrom(list);
    EXPECT_EQ(got.value("shared"), QVariant(true));
    EXPECT_EQ(got.value("slider"), QVariant(1.0));
    // The fixed two plus the two keys above: the keyless row adds nothing.
    EXPECT_EQ(got.size(), 4);
}

TEST(SettingDefaults, FixedEntriesCannotBeReplacedByRows) {
    // Row kinds that would normally register "x" and "home" use the two fixed keys here. The
    // result must still equal the fixed map exactly, so the fixed entries take precedence over any
    // row.
    const QList<Pane> list = {
        pane("home", {makeSection(std::nullopt, {
                                                    keyed("home.cards", RowKind::homePreview()),
                                                    keyed("home.cards", RowKind::picker({"x"}, "x")),
                                                    keyed("tabs.order", RowKind::cards({"home|"}, "home")),
                                                })})};
    const QVariantMap got = settingDefaultsFrom(list);
    const QVariantMap fixed = fixedSettingDefaults();
    // The other registration test counts on this size too: its total of four is these two plus its
    // own two keys.
    ASSERT_EQ(fixed.size(), 2);
    EXPECT_EQ(got.value("home.cards"), QVariant(QString("audio,weather,battery,system,network")));
    EXPECT_EQ(got.value("tabs.order"),
              QVariant(QString("home,nowPlaying,mixer,shelf,clipboard,calculator,notes,reminders,aiUsage,apps,"
                               "quickSettings")));
    EXPECT_EQ(got, fixed);
    EXPECT_EQ(settingDefaultsFromTable().value("tabs.order"), fixed.value("tabs.order"));
}

TEST(SettingDefaults, NonRegisteringRowsDoNotBlockALaterRegisteringRow) {
    const QList<RowKind> quiet = {
        RowKind::button("Go"), RowKind::field("City"), RowKind::valueText("v"), RowKind::navigate("general"),
        RowKind::addCard("c"), RowKind::dynamic("d"),  RowKind::info(),         RowKind::link(),
        RowKind::homePreview()};
    QList<Row> rows;
    // Every quiet kind claims the same key ahead of the sound rows. If the walk marked a key as
    // taken on first sight rather than on first registration, "Glass" would never be reached.
    // "Ping" then loses as the second registering row.
    for (const RowKind& k : quiet) rows << keyed("k", k);
    rows << keyed("k", RowKind::sound("Glass")) << keyed("k", RowKind::sound("Ping"));
    rows << keyed("onlyField", RowKind::field("Name"));
    const QVariantMap got = settingDefaultsFrom({pane("p", {makeSection(std::nullopt, rows)})});
    EXPECT_EQ(got.value("k"), QVariant(QString("Glass")));
    EXPECT_FALSE(got.contains("onlyField"));
}

TEST(SettingDefaults, KeysWithoutARegisteringRowReadAbsentAfterRegistration) {
    // The braces matter: with QString() in their place the line would declare a function instead
    // of an object.
    Defaults d(QString{});
    registerSettingDefaults(d);
    // The map passed here also carries the two fixed entries, since settingDefaultsFrom includes
    // them for any list of panes. The field row adds nothing to it.
    d.registerDefaults(
        settingDefaultsFrom({pane("p", {makeSection(std::nullopt, {keyed("weather.city", RowKind::field("City"))})})}));
    for (const char* key : {"faceUnlockOnly", "weather.city"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(d.contains(key));
        EXPECT_FALSE(d.string(key).has_value());
        EXPECT_FALSE(d.boolValue(key));
    }
    EXPECT_EQ(d.commaList("home.cards"), QStringList({"audio", "weather", "battery", "system", "network"}));
}

TEST(SettingDefaults, RegisteredValuesNeverReachTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Lumbra.conf");
    {
        // The enclosing block destroys this object before the file is opened below, so the text
        // examined is what remains once the store is gone.
        Defaults d(path);
        registerSettingDefaults(d);
        d.registerDefaults({{"registered.only", true}});
        d.set("user.value", true); // forces a write of the stored domain
        // Storing and then removing the key has to uncover the registered default again, and must
        // leave no trace of the key in the file.
        d.set("tabs.order", QString("home"));
        d.remove("tabs.order");
        EXPECT_EQ(d.stringOr("tabs.order", {}), fixedSettingDefaults().value("tabs.order").toString());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // This positive check gives the absences below their meaning: without it they would also pass
    // on an empty file.
    EXPECT_TRUE(text.contains("user.value"));
    EXPECT_FALSE(text.contains("registered.only"));
    EXPECT_FALSE(text.contains("tabs.order"));
    EXPECT_FALSE(text.contains("home.cards"));
    Defaults reloaded(path);
    EXPECT_FALSE(reloaded.hasStored("registered.only"));
}

// MARK: Restore

TEST(SettingDefaults, RestoreRemovesExactlyThePanesKeys) {
    const Pane calls = pane(
        "calls", {makeSection(std::nullopt, {keyed("a", RowKind::toggle(true)), keyed("b", RowKind::field("x"))}),
                  makeSection("More", {keyed("a", RowKind::toggle(true)), keyed("c", RowKind::navigate("general"))}),
                  restoreDefaults()});
    const Pane other = pane("other", {makeSection(std::nullopt, {keyed("d", RowKind::toggle(true))})});
    // "a" occurs in two sections but is listed once, in first-seen order. "b" and "c" belong to
    // kinds that register no default, yet their keys still count as the pane's own. The restore
    // row has no key and adds none.
    EXPECT_EQ(paneKeys(calls), QStringList({"a", "b", "c"}));

    Defaults d(QString{});
    d.registerDefaults(settingDefaultsFrom({calls, other}));
    // False is the opposite of the registered default of "a", so the last check can tell a removed
    // value from one that was left in place. "unrelated" appears in no pane and must survive along
    // with "d".
    for (const char* key : {"a", "b", "c", "d", "unrelated"}) d.set(key, false);
    restorePaneDefaults(calls, d);
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(d.hasStored(key)) << key;
    for (const char* key : {"d", "unrelated"}) EXPECT_TRUE(d.hasStored(key)) << key;
    EXPECT_TRUE(d.boolValue("a")); // the registered default is back
}

// MARK: The real table (pane contents are not assumed here)

TEST(SettingsTable, PaneListOrderAndSharedRestoreSection) {
    // The exact expected order. Adding, moving or renaming a pane in the table has to be matched
    // here.
    const QStringList order = {"general",     "behavior",   "popups",   "calls",        "allTools",    "appearance",
                               "home",        "lockScreen", "knock",    "nowPlaying",   "calendar",    "stocks",
                               "activity",    "aiUsage",    "timer",    "clipboard",    "quickSearch", "files",
                               "screenshots", "rolleo",     "terminal", "windows",      "pointer",     "typingSounds",
                               "faceUnlock",  "displays",   "battery",  "connectivity", "caffeine",    "permissions",
                               "about",       "tabs"};
    // Panes that do not end with the shared restore section. The comparison in the loop is an
    // equality, so a pane listed here that gains the section fails just like an unlisted one that
    // lacks it.
    const QSet<QString> unshared = {"popups",       "allTools", "quickSearch", "displays",
                                    "connectivity", "caffeine", "permissions", "about"};
    ASSERT_EQ(panes().size(), order.size());
    for (int i = 0; i < order.size(); ++i) {
        const Pane& p = panes()[i];
        SCOPED_TRACE(p.id.toStdString());
        EXPECT_EQ(p.id, order[i]);
        EXPECT_FALSE(p.title.isEmpty());
        EXPECT_FALSE(p.icon.isEmpty());
        EXPECT_FALSE(p.subtitle.isEmpty());
        // last() needs a non-empty list, so the emptiness test has to come first.
        const bool endsWithRestore = !p.sections.isEmpty() && isRestoreSection(p.sections.last());
        EXPECT_EQ(endsWithRestore, !unshared.contains(p.id));
    }
    const Pane* tabs = paneByID("tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->icon, "switch.2");
    EXPECT_EQ(tabs->color, NamedColor::Blue);
    EXPECT_EQ(tabs->group, "Notch");
    EXPECT_EQ(paneByID("calls")->title, "Calls & Messages");
}

TEST(SettingsTable, SidebarListsEveryPaneOnceUnderItsGroup) {
    ASSERT_EQ(sidebarGroups().size(), 7);
    // The first group has an empty title, so by the comparison in the loop its panes must have an
    // empty group as well.
    EXPECT_EQ(sidebarGroups().first().title, "");
    QStringList listed;
    for (const SidebarGroup& g : sidebarGroups())
        for (const QString& id : g.ids) {
            listed << id;
            const Pane* p = paneByID(id);
            ASSERT_NE(p, nullptr) << id.toStdString();
            EXPECT_EQ(p->id, id);
            EXPECT_EQ(p->group, g.title) << id.toStdString();
        }
    EXPECT_EQ(listed.size(), panes().size());
    // Equal counts for the list and for its distinct ids rule out duplicates. As each id also
    // resolves to a pane, the sidebar must cover the whole table.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), panes().size());
    // Compares addresses, not contents: the lookup must return the element inside panes() itself,
    // and panes() must keep handing out the same storage. Two panes sharing an id would fail here
    // too.
    for (const Pane& p : panes()) EXPECT_EQ(paneByID(p.id), &p);
    EXPECT_EQ(paneByID("nope"), nullptr);
}

TEST(SettingsTable, RowInvariantsHold) {
    // Maps each key to the default of its first registering row. Registration uses only that one,
    // so a later row with a different default would show a value that never takes effect.
    QHash<QString, QVariant> firstDefault;
    for (const Pane& p : panes())
        for (const Section& s : p.sections)
            for (const Row& r : s.rows) {
                const std::string where = (p.id + "/" + r.title).toStdString();
                // The rule runs one way only: a kind that needs no key, such as a field, may still
                // have one.
                if (r.kind.needsKey()) { EXPECT_TRUE(r.key.has_value()) << where; }
                // A navigate row keeps its target pane's id in kind.text, so renaming a pane id
                // also means updating the rows that point to it.
                if (r.kind.type == RowKind::Type::Navigate) { EXPECT_NE(paneByID(r.kind.text), nullptr) << where; }
                const QVariant v = r.kind.registeredDefault();
                // Dereferencing the key below relies on this skip.
                if (!r.key || !v.isValid()) continue;
                // One key, one default, wherever it appears.
                auto it = firstDefault.constFind(*r.key);
                if (it == firstDefault.cend())
                    firstDefault.insert(*r.key, v);
                else
                    EXPECT_EQ(*it, v) << where;
            }
}

// MARK: Catalogues and generated rows

TEST(SettingsCatalogues, SizesAndEntries) {
    // These stop the test on a mismatch because fixed positions are indexed afterwards.
    ASSERT_EQ(menuBarItems().size(), 25);
    ASSERT_EQ(tabCatalog().size(), 10);
    EXPECT_EQ(minimalTabsOn().size(), 6);
    EXPECT_EQ(minimalButtonsOn().size(), 6);
    const CatalogItem& askAI = menuBarItems()[4];
    EXPECT_EQ(askAI.icon, "bubble.left.and.bubble.right.fill");
    EXPECT_EQ(askAI.color, NamedColor::Gray);
    EXPECT_EQ(askAI.title, "Ask AI");
    EXPECT_EQ(askAI.id, "askAI");
    EXPECT_EQ(menuBarItems().last().id, "notifications");
    EXPECT_EQ(tabCatalog().first().id, "home");
    EXPECT_EQ(tabCatalog().last().title, "Apps & Updates");
    EXPECT_TRUE(minimalTabsOn().contains("aiUsage"));
    EXPECT_FALSE(minimalTabsOn().contains("home"));
    EXPECT_TRUE(minimalButtonsOn().contains("cleanKeyboard"));
}

TEST(SettingsCatalogues, GeneratedRows) {
    const QList<Row> menu = menuBarRows();
    ASSERT_EQ(menu.size(), 25);
    int on = 0;
    // Adds up booleans, so the sum is the number of items on by default. Together with the check
    // on row 6, it proves that the clipboard is the only one.
    for (const Row& r : menu) on += r.kind.on;
    EXPECT_EQ(on, 1);
    const Row& clip = menu[6];
    EXPECT_EQ(clip.key.value(), "menubar.clipboard");
    EXPECT_EQ(clip.subtitle.value(), "Show Clipboard as a menu-bar item");
    EXPECT_EQ(clip.color, NamedColor::Teal);
    EXPECT_TRUE(clip.kind.on);

    const QList<Row> shortcuts = tabShortcutRows();
    ASSERT_EQ(shortcuts.size(), 10);
    EXPECT_EQ(shortcuts[9].key.value(), "shortcut.tab.apps");
    EXPECT_EQ(shortcuts[9].kind.type, RowKind::Type::Shortcut);
    // No shortcut is preset, but the key is still registered, with an empty string.
    EXPECT_EQ(shortcuts[9].kind.registeredDefault(), QVariant(QString("")));
    EXPECT_EQ(shortcuts[9].subtitle.value(), "Click the shortcut, then press the keys you want.");

    const QList<Row> minimal = minimalTabRows();
    ASSERT_EQ(minimal.size(), 10);
    for (int i = 0; i < minimal.size(); ++i) {
        EXPECT_EQ(minimal[i].color, NamedColor::Purple);
        // Ties row i to catalogue entry i, so the generated rows must keep the catalogue's order
        // and take their default state from minimalTabsOn().
        EXPECT_EQ(minimal[i].key.value(), "minimal.tab." + tabCatalog()[i].id);
        EXPECT_EQ(minimal[i].kind.on, minimalTabsOn().contains(tabCatalog()[i].id));
    }
    EXPECT_EQ(minimal[0].subtitle.value(), "Keep this tab visible in Minimal Layout");
}

TEST(SettingsCatalogues, MinimalButtonRowSubtitleAndDefault) {
    struct Case {
        const char* id;
        bool addsToFull;
        const char* subtitle;
        bool on;
    };
    // Stopwatch and timer differ only in the id passed in, so the id must decide the default
    // state. With addsToFull set the subtitle differs between these two; without it, battery and
    // weather share one text although one is on and the other off.
    const Case cases[] = {
        {"stopwatch", true, "Kept with the Timer tab in Minimal Layout", true},
        {"timer", true, "Turning this on also adds it to the full header", false},
        {"battery", false, "Keep this button in Minimal Layout", true},
        {"weather", false, "Keep this button in Minimal Layout", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Row r = minimalButtonRow("bolt", "Button", c.id, c.addsToFull);
        EXPECT_EQ(r.key.value(), QString("minimal.btn.") + c.id);
        EXPECT_EQ(r.subtitle.value(), c.subtitle);
        EXPECT_EQ(r.color, NamedColor::Purple);
        EXPECT_EQ(r.kind.type, RowKind::Type::Toggle);
        EXPECT_EQ(r.kind.on, c.on);
    }
}

TEST(SettingsCatalogues, RestoreSectionIsExactAndFreshEachBuild) {
    const Section a = restoreDefaults();
    const Section b = restoreDefaults();
    EXPECT_FALSE(a.title.has_value());
    EXPECT_FALSE(a.collapsible);
    EXPECT_FALSE(a.tiles);
    ASSERT_EQ(a.rows.size(), 1);
    const Row& r = a.rows[0];
    EXPECT_EQ(r.icon, "arrow.counterclockwise");
    EXPECT_EQ(r.color, NamedColor::Gray);
    EXPECT_EQ(r.title, "Restore Defaults");
    EXPECT_EQ(r.subtitle.value(), "Reset this page's settings — nothing else changes");
    EXPECT_FALSE(r.key.has_value());
    EXPECT_EQ(r.kind.type, RowKind::Type::Button);
    // The label ends in the single ellipsis character, not three full stops.
    EXPECT_EQ(r.kind.text, QString::fromUtf8("Restore\u2026"));

    // Many panes include this section, so each build needs new ids for the section and its row; a
    // cached copy would repeat them. Generated menu rows follow the same rule.
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.rows[0].id, b.rows[0].id);
    const QList<Row> m1 = menuBarRows(), m2 = menuBarRows();
    for (int i = 0; i < m1.size(); ++i) EXPECT_NE(m1[i].id, m2[i].id);
}

// MARK: Bounds

TEST(SettingBounds, SlidersAreBoundedByTheirRange) {
    // Only sliders yield bounds: the segmented row is left out even though some of its labels look
    // like numbers. For "first", the field is passed over, the 1 to 2 slider sets the range and
    // the later 0 to 100 one is ignored.
    const Pane p = pane(
        "p",
        {makeSection(std::nullopt,
                     {
                         keyed("slider", RowKind::slider(-5, 5, 0, " s")),
                         keyed("columns", RowKind::segmented({"Auto", "1", "2"}, "Auto")),
                         keyed("words", RowKind::picker({"Main Display"}, "Main Display")),
                         keyed("toggle", RowKind::toggle(true)),
                         keyed("first", RowKind::field("x")), // registers nothing: the next row's control sets the key
                         keyed("first", RowKind::slider(1, 2, 1, "")),
                         keyed("first", RowKind::slider(0, 100, 50, "")),
                     })});
    const auto got = settingBoundsFrom({p});
    // The parentheses around the expected set are required, because the preprocessor would
    // otherwise split the macro's arguments at the comma inside the braces.
    EXPECT_EQ(QSet<QString>(got.keyBegin(), got.keyEnd()), (QSet<QString>{"slider", "first"}));
    EXPECT_EQ(got.value("slider").min, -5);
    EXPECT_EQ(got.value("slider").max, 5);
    EXPECT_EQ(got.value("first").min, 1);
    EXPECT_EQ(got.value("first").max, 2);
}

TEST(SettingBounds, EveryNumericRowReadsWithinItsControlWhateverTheFileHolds) {
    const auto bounds = settingBoundsFromTable();
    // Guards against an empty map, with which the loops below would check nothing and still pass.
    ASSERT_TRUE(bounds.contains("pill.heightAdjust"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    // Covers values far outside a range on both sides, non-finite ones, a tiny fraction and text
    // that is no number. Each gets its own numbered file, so no store sees an earlier one's
    // contents.
    for (const char* hostile : {"3e9", "-3e9", "nan", "inf", "-inf", "+inf", "1e-300", "ten"}) {
        SCOPED_TRACE(hostile);
        const QString path = dir.filePath(QStringLiteral("%1.conf").arg(++n));
        {
            // The block closes the file, and so flushes it, before Defaults reads the same path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[General]\n");
            for (auto it = bounds.cbegin(); it != bounds.cend(); ++it)
                f.write(it.key().toUtf8() + '=' + hostile + '\n');
        }
        Defaults d(path);
        // Unusable numbers must not count as a load problem: the file has to be accepted for the
        // reads below to exercise its values.
        ASSERT_TRUE(d.loadProblem().isEmpty());
        // The test hands no bounds to the store itself, so the limits must be in force once this
        // call returns.
        registerSettingDefaults(d);
        for (auto it = bounds.cbegin(); it != bounds.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const double v = d.doubleValue(it.key());
            // NaN compares false with everything, so the range checks would fail as well; this one
            // names the cause.
            EXPECT_FALSE(std::isnan(v));
            EXPECT_GE(v, it->min);
            EXPECT_LE(v, it->max);
            // Integer reads may round past a fractional limit. A range of 0.5 to 2.5, for
            // instance, would allow 0 to 3 here.
            EXPECT_GE(d.integer(it.key()), qint64(std::floor(it->min)));
            EXPECT_LE(d.integer(it.key()), qint64(std::ceil(it->max)));
        }
    }
}
