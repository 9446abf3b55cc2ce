// Checks over the whole settings table once every pane is filled.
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
