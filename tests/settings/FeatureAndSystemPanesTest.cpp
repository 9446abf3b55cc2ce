// The Media & Info, Productivity, Desktop, This Computer and System panes of the settings table.
#include "core/Shortcut.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsPanes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

using Type = RowKind::Type;

// Ties a pane id to the function that builds its own sections, so that one loop can compare those
// sections with what paneByID() returns for the same id.
struct PaneCase {
    const char* id;
    QList<Section> (*sections)();
    bool shared; // the table appends the shared "Restore Defaults" section
};

// A pane missing from this list is skipped by the loops below without any failure, so a new pane
// of these groups needs an entry here. The shared flag must match the table, because it decides
// how many sections the first test expects.
const QList<PaneCase>& paneCases() {
    static const QList<PaneCase> cases{
        {"nowPlaying", SettingsPanes::nowPlayingSections, true},
        {"calendar", SettingsPanes::calendarSections, true},
        {"stocks", SettingsPanes::stocksSections, true},
        {"activity", SettingsPanes::activitySections, true},
        {"aiUsage", SettingsPanes::aiUsageSections, true},
        {"timer", SettingsPanes::timerSections, true},
        {"clipboard", SettingsPanes::clipboardSections, true},
        {"quickSearch", SettingsPanes::quickSearchSections, false},
        {"files", SettingsPanes::filesSections, true},
        {"screenshots", SettingsPanes::screenshotsSections, true},
        {"rolleo", SettingsPanes::rolleoSections, true},
        {"terminal", SettingsPanes::terminalSections, true},
        {"windows", SettingsPanes::windowsSections, true},
        {"pointer", SettingsPanes::pointerSections, true},
        {"typingSounds", SettingsPanes::typingSoundsSections, true},
        {"faceUnlock", SettingsPanes::faceUnlockSections, true},
        {"displays", SettingsPanes::displaysSections, false},
        {"battery", SettingsPanes::batterySections, true},
        {"connectivity", SettingsPanes::connectivitySections, false},
        {"caffeine", SettingsPanes::caffeineSections, false},
        {"permissions", SettingsPanes::permissionsSections, false},
        {"about", SettingsPanes::aboutSections, false},
    };
    return cases;
}

// Wider than paneCases(): it also holds panes that are tested elsewhere, such as "general" and
// "tabs", because a Navigate row may lead to any of them. A new pane id has to be added here
// before a row can point at it.
const QSet<QString>& allPaneIDs() {
    static const QSet<QString> ids{
        "general",    "behavior",    "popups",       "calls",      "allTools",    "appearance", "home",
        "lockScreen", "knock",       "nowPlaying",   "calendar",   "stocks",      "activity",   "aiUsage",
        "timer",      "clipboard",   "quickSearch",  "files",      "screenshots", "rolleo",     "terminal",
        "windows",    "pointer",     "typingSounds", "faceUnlock", "displays",    "battery",    "connectivity",
        "caffeine",   "permissions", "about",        "tabs",
    };
    return ids;
}

// Holds copies of the section and the row, so an entry stays valid after the list returned by the
// pane function is gone.
struct Located {
    QString pane;
    Section section;
    Row row;
};

// Every row of these panes with the pane and section it stands in; built once per test process.
const QList<Located>& allRows() {
    // The static is filled by a lambda that is called once, on first use. The lookups below hand
    // out references into this list, which works because nothing changes it afterwards.
    static const QList<Located> rows = [] {
        QList<Located> out;
        for (const PaneCase& c : paneCases())
            for (const Section& s : c.sections())
                for (const Row& r : s.rows) out.append({c.id, s, r});
        return out;
    }();
    return rows;
}

// Returns the first match as a reference into allRows(). A row without a key can't match, since an
// empty optional differs from any string. On a miss the test is marked as failed but goes on with
// an empty Row, so further failures on the same line may just follow from the missing key.
const Row& rowWithKey(const QString& key) {
    for (const Located& l : allRows())
        if (l.row.key == key) return l.row;
    ADD_FAILURE() << "no row with key " << key.toStdString();
    static const Row none;
    return none;
}

// Titles may repeat between panes, so the pane is part of the search; within one pane the first
// row with the title wins. A miss is handled as in rowWithKey(): a recorded failure and an empty
// Row.
const Row& rowTitled(const QString& pane, const QString& title) {
    for (const Located& l : allRows())
        if (l.pane == pane && l.row.title == title) return l.row;
    ADD_FAILURE() << "no row titled " << title.toStdString() << " in " << pane.toStdString();
    static const Row none;
    return none;
}

// Names a row in failure output as "pane / section / row". Rows that draw themselves have an empty
// title, so for them the text ends after the last slash.
std::string where(const Located& l) {
    return (l.pane + " / " + l.section.title.value_or("(untitled)") + " / " + l.row.title).toStdString();
}

} // namespace

TEST(FeatureAndSystemPanes, TheTableShowsEachPanesSectionsAndItsRestoreSection) {
    for (const PaneCase& c : paneCases()) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(allPaneIDs().contains(c.id));
        const QList<Section> own = c.sections();
        EXPECT_FALSE(own.isEmpty());
        for (const Section& s : own) EXPECT_FALSE(s.rows.isEmpty());
        // The table appends the shared section; a pane must not bring its own copy.
        for (const Section& s : own)
            for (const Row& r : s.rows) EXPECT_NE(r.title, "Restore Defaults");
        const Pane* shown = paneByID(c.id);
        // The two ASSERTs end the test before a null pane is dereferenced or a section index runs
        // past the end. A pane with two sections of its own must show three when shared is true,
        // and two when it is false.
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->sections.size(), own.size() + (c.shared ? 1 : 0));
        // Walking the pane's own sections by index also proves that they keep their order and come
        // before the appended one.
        for (int i = 0; i < own.size(); ++i) {
            EXPECT_EQ(shown->sections[i].title, own[i].title);
            EXPECT_EQ(shown->sections[i].rows.size(), own[i].rows.size());
        }
        if (c.shared) {
            const Section& last = shown->sections.last();
            ASSERT_EQ(last.rows.size(), 1);
            EXPECT_EQ(last.rows[0].title, "Restore Defaults");
        }
    }
}

// Checks the key rule in both directions: a row that stores a value must name where, and a row
// that stores nothing must not carry a key that looks as if it did.
TEST(FeatureAndSystemPanes, KeysFollowTheRowKind) {
    for (const Located& l : allRows()) {
        SCOPED_TRACE(where(l));
        const Type t = l.row.kind.type;
        // Field is listed beside needsKey() so that text fields are held to the rule here whatever
        // needsKey() answers for them.
        if (l.row.kind.needsKey() || t == Type::Field) {
            // ASSERT rather than EXPECT, because the next line dereferences the key.
            ASSERT_TRUE(l.row.key.has_value());
            EXPECT_FALSE(l.row.key->isEmpty());
        } else {
            // Buttons, values, links, live rows and notes of these panes store nothing.
            EXPECT_FALSE(l.row.key.has_value());
        }
        // A row without a subtitle leaves the optional unset; an empty string in it counts as a
        // mistake.
        EXPECT_FALSE(l.row.subtitle.has_value() && l.row.subtitle->isEmpty());
    }
}

// Two rows on one key would write over each other's setting. The hash remembers where a key was
// first seen, so a failure can name both places.
TEST(FeatureAndSystemPanes, NoKeyRepeatsAcrossThesePanes) {
    QHash<QString, std::string> seen;
    for (const Located& l : allRows()) {
        if (!l.row.key) continue;
        EXPECT_FALSE(seen.contains(*l.row.key))
            << l.row.key->toStdString() << " in " << where(l) << " and " << seen.value(*l.row.key);
        seen.insert(*l.row.key, where(l));
    }
}

TEST(FeatureAndSystemPanes, ChoicesAndRangesHoldTheirDefaults) {
    for (const Located& l : allRows()) {
        SCOPED_TRACE(where(l));
        const RowKind& k = l.row.kind;
        switch (k.type) {
        case Type::Picker:
        case Type::Segmented:
            // The default is stored as option text, so a default that is not spelled exactly like
            // one of the options would leave no choice selected. The set drops duplicates, so a
            // smaller size than the list means that an option occurs twice.
            EXPECT_TRUE(k.options.contains(k.text));
            EXPECT_EQ(QSet<QString>(k.options.begin(), k.options.end()).size(), k.options.size());
            break;
        // A card option is "name|description" and the default holds just the name, so the part
        // before the bar is cut out first. "System|" gives "System"; the description may be empty,
        // but the bar must be there.
        case Type::Cards: {
            QStringList titles;
            for (const QString& o : k.options) {
                EXPECT_TRUE(o.contains('|'));
                titles.append(o.section('|', 0, 0));
            }
            EXPECT_TRUE(titles.contains(k.text));
            break;
        }
        case Type::Slider:
            // The range must have some width, while the default may sit on either end:
            // lyrics.offset runs from -5 to 5 with 0 as its default.
            EXPECT_LT(k.min, k.max);
            EXPECT_GE(k.value, k.min);
            EXPECT_LE(k.value, k.max);
            break;
        case Type::Navigate:
            EXPECT_TRUE(allPaneIDs().contains(k.text)) << k.text.toStdString();
            // No link in these panes shows a status. The general and notch panes do allow a
            // statusKey, so this rule is not one for the whole table.
            EXPECT_FALSE(k.statusKey.has_value());
            break;
        default: break;
        }
    }
}

TEST(FeatureAndSystemPanes, ShortcutSubtitlesNameTheirDefault) {
    int shortcuts = 0;
    for (const Located& l : allRows()) {
        if (l.row.kind.type != Type::Shortcut) continue;
        SCOPED_TRACE(where(l));
        ++shortcuts;
        // A shortcut without a default keeps this sentence alone. With one, the second sentence is
        // built from the stored default, so changing a default without its subtitle fails here.
        QString expected = "Click the shortcut, then press the keys you want.";
        // The default in the desktop's own form ("Ctrl+Alt+N"), as the recorder shows it.
        if (!l.row.kind.text.isEmpty()) expected += " Default is " + Shortcut::desktopText(l.row.kind.text) + ".";
        EXPECT_EQ(l.row.subtitle.value_or(QString()), expected);
    }
    // The fixed count keeps the loop from passing on too few rows; adding or removing a shortcut
    // row in these panes means changing it.
    EXPECT_EQ(shortcuts, 13);
}

// Button rows are matched to their action by title and live rows by the id in kind.text. A title
// or id that is absent from these lists would have nothing to handle it, and a repeated one would
// be ambiguous, hence the uniqueness checks before the loop.
TEST(FeatureAndSystemPanes, ButtonsAndLiveRowsAreDispatched) {
    const QStringList& titles = settingsButtonTitles();
    const QStringList& ids = settingsDynamicIDs();
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), titles.size());
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    for (const Located& l : allRows()) {
        SCOPED_TRACE(where(l));
        if (l.row.kind.type == Type::Button) {
            EXPECT_TRUE(titles.contains(l.row.title));
            // For a button, kind.text is the label on the button itself, which may differ from the
            // row title.
            EXPECT_FALSE(l.row.kind.text.isEmpty());
        }
        if (l.row.kind.type == Type::Dynamic) {
            EXPECT_TRUE(ids.contains(l.row.kind.text)) << l.row.kind.text.toStdString();
            // The settings window draws the whole row; the table gives it nothing to show.
            EXPECT_TRUE(l.row.title.isEmpty());
            EXPECT_TRUE(l.row.icon.isEmpty());
            EXPECT_EQ(l.row.color, NamedColor::Clear);
            EXPECT_FALSE(l.row.subtitle.has_value());
        }
    }
}

TEST(FeatureAndSystemPanes, PermissionsPaneShowsEveryKindOnceInCatalogueOrder) {
    QStringList shown;
    for (const Section& s : SettingsPanes::permissionsSections())
        for (const Row& r : s.rows)
            if (r.kind.type == Type::Dynamic) shown.append(r.kind.text);
    // Comparing whole lists catches a missing, repeated or misplaced permission at once. The same
    // list is used for the pane and for settingsDynamicIDs(), so both must keep this order.
    const QStringList expected{
        "perm.accessibility", "perm.camera",   "perm.bluetooth", "perm.calendar",        "perm.reminders",
        "perm.location",      "perm.contacts", "perm.fullDisk",  "perm.inputMonitoring", "perm.screenRecording",
        "perm.music",         "perm.spotify",  "perm.messages",  "perm.notes",           "perm.systemEvents",
        "perm.microphone",    "perm.speech",
    };
    EXPECT_EQ(shown, expected);
    QStringList listed;
    // Other live rows share this id list, so just the "perm." entries are taken, in the order in
    // which they stand.
    for (const QString& id : settingsDynamicIDs())
        if (id.startsWith("perm.")) listed.append(id);
    EXPECT_EQ(listed, expected);
}

TEST(FeatureAndSystemPanes, OnlyInsightsFolds) {
    for (const PaneCase& c : paneCases())
        for (const Section& s : c.sections()) {
            EXPECT_FALSE(s.tiles) << c.id;
            // An untitled section holds no value in its title and so compares unequal to
            // "Insights". The pane id is checked too, so a section with that title on another pane
            // would still have to stay unfolded.
            const bool insights = QString(c.id) == "about" && s.title == QString("Insights");
            EXPECT_EQ(s.collapsible, insights) << c.id << " " << s.title.value_or("").toStdString();
        }
}

TEST(FeatureAndSystemPanes, ExactTextsAndDefaults) {
    // Special characters and units, copied exactly.
    const Row& left = rowWithKey("shortcut.snapLeft");
    // Defaults are stored with the key symbols, while subtitles use the desktop form that
    // Shortcut::desktopText() makes of them.
    EXPECT_EQ(left.kind.text, QString::fromUtf8("⌃⌥⌘←"));
    EXPECT_EQ(rowWithKey("shortcut.snapFull").kind.text, QString::fromUtf8("⌃⌥⌘Return"));
    EXPECT_EQ(rowWithKey("shortcut.clipboard").kind.text, QString::fromUtf8("⌃⌥C"));
    EXPECT_EQ(rowTitled("windows", "Restore Default Zones").kind.text, QString::fromUtf8("Restore\u2026"));
    EXPECT_EQ(rowWithKey("clipboard.pasteNumbers").title, QString::fromUtf8("Paste with 1\u20139"));
    EXPECT_EQ(rowTitled("windows", "Snap Windows to the Notch").subtitle,
              QString::fromUtf8("Drag any window into the notch to tile it \u2014 halves, quarters, or full screen"));
    EXPECT_EQ(rowTitled("windows", "Each Display").kind.type, Type::Value);
    EXPECT_TRUE(rowTitled("windows", "Each Display").kind.text.isEmpty());

    // An Info row keeps its note in the title. The loop looks for the opening words on any row of
    // the pane, so the note may move, but its quotes and the full stop inside them may not change.
    bool quotedNote = false;
    for (const Located& l : allRows())
        quotedNote |= l.pane == "windows" && l.row.kind.type == Type::Info &&
                      l.row.title.startsWith("A small, single-line island briefly shows the Space name, such as "
                                             "\"Desktop 2.\" Nothing appears");
    EXPECT_TRUE(quotedNote);

    // Stored forms: option texts, not indexes.
    const Row& limit = rowWithKey("clipboard.limit");
    // The limit is text even though it looks like a number, so code that reads it has to convert
    // it; ClipboardRowsTest stores "100" under this key in the same form.
    EXPECT_EQ(limit.kind.type, Type::Segmented);
    EXPECT_EQ(limit.kind.options, (QStringList{"40", "100", "200", "500"}));
    EXPECT_EQ(limit.kind.text, "40");
    const Row& theme = rowWithKey("pointer.theme");
    EXPECT_EQ(theme.kind.type, Type::Cards);
    EXPECT_EQ(theme.kind.options.size(), 10);
    EXPECT_EQ(theme.kind.options.first(), "System|");
    EXPECT_EQ(theme.kind.text, "System");
    EXPECT_EQ(rowWithKey("pointer.hideIdle").kind.options,
              (QStringList{"Off", "3 Seconds", "5 Seconds", "10 Seconds"}));

    // Sliders: ranges below zero and units with or without a leading space.
    const Row& offset = rowWithKey("lyrics.offset");
    // The unit is appended to the number as it stands: " s" brings its own space, while the degree
    // sign and "%" follow directly.
    EXPECT_EQ(offset.kind.min, -5);
    EXPECT_EQ(offset.kind.max, 5);
    EXPECT_EQ(offset.kind.value, 0);
    EXPECT_EQ(offset.kind.unit, " s");
    const Row& rotation = rowWithKey("watermark.rotation");
    EXPECT_EQ(rotation.kind.min, -45);
    EXPECT_EQ(rotation.kind.unit, QString::fromUtf8("\u00b0"));
    EXPECT_EQ(rowWithKey("calendar.alertTiming").kind.unit, " min before");
    EXPECT_EQ(rowWithKey("pointer.size").kind.unit, QString::fromUtf8("\u00d7"));
    EXPECT_EQ(rowWithKey("battery.sailing").kind.unit, "%");
    EXPECT_EQ(rowWithKey("breaks.standUpEvery").kind.value, 60);
    EXPECT_EQ(rowWithKey("breaks.waterEvery").kind.value, 45);
    EXPECT_EQ(rowWithKey("rolleo.fontSize").kind.value, 30);
    EXPECT_EQ(rowWithKey("terminal.fontSize").kind.value, 13);

    // Rows that share a title but not a key.
    EXPECT_EQ(rowWithKey("ai.turnCost").color, NamedColor::Green);
    EXPECT_EQ(rowWithKey("ai.sessionCost").color, NamedColor::Orange);
    EXPECT_EQ(rowWithKey("ai.turnCost").title, rowWithKey("ai.sessionCost").title);
    EXPECT_EQ(rowWithKey("sound.accessoryFull").kind.type, Type::Sound);
    EXPECT_EQ(rowWithKey("sound.accessoryFull").kind.text, "Glass");
    EXPECT_EQ(rowWithKey("devices.fullyCharged").kind.type, Type::Toggle);
    EXPECT_FALSE(rowWithKey("devices.fullyCharged").kind.on);
    EXPECT_EQ(rowWithKey("sound.lowBattery").kind.text, "Sosumi");
    EXPECT_EQ(rowWithKey("sound.pluggedIn").kind.text, "None");

    // Fields draw themselves.
    const Row& newList = rowWithKey("clipboard.newList");
    // The text of a field is its placeholder, not a stored default.
    EXPECT_EQ(newList.kind.type, Type::Field);
    EXPECT_EQ(newList.kind.text, "New list name");
    EXPECT_TRUE(newList.title.isEmpty());
    EXPECT_TRUE(newList.icon.isEmpty());

    // The button label differs from the title that picks the action.
    EXPECT_EQ(rowTitled("faceUnlock", "Face Unlock Only").kind.text, QString::fromUtf8("Turn On\u2026"));
    EXPECT_EQ(rowTitled("typingSounds", "Preview").kind.text, "Play");
    EXPECT_EQ(rowTitled("calendar", "Preview Alert").kind.text, "Preview");
}

// Reads the build script from the source tree and compares its Qt modules with the credit line as
// sets, so order and repeats don't matter. Linking a new Qt module into one of the matched targets
// fails this test until the credit names it.
TEST(FeatureAndSystemPanes, TheBuiltWithCreditNamesTheQtModulesTheProgramLinks) {
    QFile cmake(QStringLiteral(LUMBRA_SOURCE_DIR "/CMakeLists.txt"));
    ASSERT_TRUE(cmake.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(cmake.readAll());
    // The program's own targets and the modules it loads; the test and benchmark programs link more.
    QSet<QString> linked;
    // The whitespace required after the target name keeps "lumbra" from matching the start of a
    // longer name. The second group takes everything up to the first closing bracket, line breaks
    // included, so a bracket inside the call would cut the list short.
    static const QRegularExpression link(
        R"(target_link_libraries\(\s*(lumbra_platform|lumbra|Lumbra|lumbra_module_\w+)\s([^)]*)\))");
    static const QRegularExpression module(R"(Qt6::(\w+))");
    for (const auto& m : link.globalMatch(text))
        for (const auto& q : module.globalMatch(m.captured(2))) linked.insert(q.captured(1));
    // Widgets stands in for "the pattern still finds something": if the script's layout changes
    // and nothing matches, the test stops here instead of blaming the credit text.
    ASSERT_TRUE(linked.contains("Widgets"));

    const Row& credit = rowTitled("about", "Built with");
    ASSERT_EQ(credit.kind.type, Type::Value);
    QSet<QString> named;
    // The loop variable is a copy because remove() changes it. "Qt Widgets" loses its first three
    // characters and becomes "Widgets"; hyphens go too, since the module pattern can't capture
    // one.
    for (QString name : credit.kind.text.split(QString::fromUtf8(" · "))) {
        EXPECT_TRUE(name.startsWith("Qt ")) << name.toStdString();
        named.insert(name.mid(3).remove('-'));
    }
    EXPECT_EQ(named, linked);
}

TEST(FeatureAndSystemPanes, PanesWithoutKeyedRows) {
    for (const char* id : {"faceUnlock", "permissions", "about"}) {
        for (const Located& l : allRows())
            if (l.pane == id) { EXPECT_FALSE(l.row.key.has_value()) << where(l); }
    }
    int stockKeys = 0;
    // The condition adds 1 for a row of the stocks pane that has a key and 0 otherwise.
    for (const Located& l : allRows()) stockKeys += l.pane == "stocks" && l.row.key.has_value();
    EXPECT_EQ(stockKeys, 1);
}
