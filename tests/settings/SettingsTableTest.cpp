// Checks over the whole settings table once every pane is filled.
#include "core/Shortcut.h"
#include "settings/RowlessKeys.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsData.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// Panes are found by id, and every registered default belongs to a row of the table or is one of
// the two fixed ones.
TEST(SettingsTable, PanesAreFoundByIDAndEveryDefaultHasItsRow) {
    QSet<QString> ids, rowKeys;
    for (const Pane& p : panes()) {
        SCOPED_TRACE(p.id.toStdString());
        EXPECT_FALSE(ids.contains(p.id)) << "pane ids are unique";
        ids.insert(p.id);
        EXPECT_EQ(paneByID(p.id), &p);
        EXPECT_FALSE(p.sections.isEmpty());
        for (const Section& s : p.sections)
            for (const Row& r : s.rows)
                if (r.key) rowKeys.insert(*r.key);
    }
    const QVariantMap fixed = fixedSettingDefaults();
    const QVariantMap defaults = settingDefaultsFromTable();
    EXPECT_FALSE(defaults.isEmpty());
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        EXPECT_TRUE(rowKeys.contains(it.key()) || fixed.contains(it.key())) << it.key().toStdString();
}

TEST(SettingsTable, ButtonTitlesAndDynamicIDsAreExactlyTheDispatchedOnes) {
    QSet<QString> buttons, dynamics;
    for (const Pane& p : panes())
        for (const Section& s : p.sections)
            for (const Row& r : s.rows) {
                if (r.kind.type == RowKind::Type::Button) buttons.insert(r.title);
                if (r.kind.type == RowKind::Type::Dynamic) dynamics.insert(r.kind.text);
            }
    const QStringList titles = settingsButtonTitles();
    const QStringList ids = settingsDynamicIDs();
    EXPECT_EQ(buttons, QSet<QString>(titles.begin(), titles.end()));
    EXPECT_EQ(dynamics, QSet<QString>(ids.begin(), ids.end()));
}

// Every key the code reads or writes through the settings store is a table key or a declared
// row-less one, so a misspelt key cannot silently read its absent value.
TEST(SettingsTable, EveryKeyTheCodeUsesIsDeclared) {
    QSet<QString> known;
    for (const Pane& p : panes())
        for (const Section& s : p.sections)
            for (const Row& r : s.rows)
                if (r.key) known.insert(*r.key);
    for (const QString& k : fixedSettingDefaults().keys()) known.insert(k);
    for (const QString& k : rowlessKeys()) known.insert(k);

    static const QRegularExpression use(
        R"re(\b(?:boolValue|doubleValue|integer|string|stringOr|commaList|map|set|remove|object|contains|hasStored)\(\s*"([A-Za-z][A-Za-z0-9.]*)")re");
    QStringList unknown;
    QDirIterator it(QStringLiteral(LUMBRA_SOURCE_DIR "/Sources"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = use.globalMatch(text); m.hasNext();) {
            const QString key = m.next().captured(1);
            if (key.endsWith('.')) continue; // a family prefix joined with an id at run time
            if (!key.contains('.') && !known.contains(key) && key.front().isUpper()) continue;
            bool prefixed = false;
            for (const QString& p : rowlessKeyPrefixes()) prefixed = prefixed || key.startsWith(p);
            if (!known.contains(key) && !prefixed) unknown << QFileInfo(path).fileName() + ": " + key;
        }
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join("\n").toStdString();
}

// Every text a user reads speaks this desktop: no Mac, macOS, Keychain or Finder, no ⌘ or ⌥
// glyphs. Stored values keep their form: shortcut settings ("⌃⌥N", shown the desktop's way),
// the menu-bar reveal key's choices and the banner position's default. The platform layer's
// identifiers are data, not texts.
TEST(SettingsTable, NoTextTheProgramShowsSpeaksMacOS) {
    static const QRegularExpression literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const QRegularExpression macWords(
        R"re(\b(?:Mac|Macs|MacBook|macOS|Keychain|Finder|iCloud|Mission Control|System Settings|Shortcuts app|)re"
        R"re(Apple (?:Reminders|Notes|Shortcuts|calendars|Events|silicon|Face ID))\b|[⌘⌥⌃⇧])re");
    const QSet<QString> stored{"macOS Default", "⌥ Option", "⌘ Command", "⌃ Control", "⇧ Shift"};
    QStringList found;
    QDirIterator it(QStringLiteral(LUMBRA_SOURCE_DIR "/Sources"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains("/Sources/platform/")) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        int number = 0;
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
            ++number;
            const QString code = line.trimmed();
            if (code.startsWith("//") || code.startsWith("#include")) continue;
            for (auto m = literal.globalMatch(line); m.hasNext();) {
                const QString text = m.next().captured(1);
                if (!macWords.match(text).hasMatch() || stored.contains(text) || Shortcut::parse(text)) continue;
                found << QFileInfo(path).fileName() + ":" + QString::number(number) + ": " + text;
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

TEST(SettingsTable, ShortcutsShowAsThisDesktopWritesThem) {
    const QList<std::pair<QString, QString>> cases{
        {"⌃⌥N", "Ctrl+Alt+N"},
        {"⌥Space", "Alt+Space"},
        {"⌃⌥⌘←", "Ctrl+Alt+Super+Left"},
        {"⌃⌥⌘Return", "Ctrl+Alt+Super+Return"},
        {"⇧⌘Delete", "Shift+Super+Backspace"},
        {"⌃⌥⇧⌘F1", "Ctrl+Alt+Shift+Super+F1"},
        // No shortcut: shown as it is.
        {"", ""},
        {"not a shortcut", "not a shortcut"},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(Shortcut::desktopText(stored), shown) << stored.toStdString();
}
