#include "ui/Symbols.h"

#include "core/HomeCardCatalog.h"
#include "core/Tab.h"
#include "settings/SettingsData.h"

#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The symbol names of the data tables: tabs, settings panes and rows, their catalogues, home cards.
QSet<QString> tableSymbols() {
    QSet<QString> names;
    for (Tab t : Tabs::allCases()) names << Tabs::icon(t);
    for (const Pane& p : panes()) {
        names << p.icon;
        for (const Section& s : p.sections)
            for (const Row& r : s.rows) names << r.icon;
    }
    for (const CatalogItem& c : menuBarItems()) names << c.icon;
    for (const CatalogItem& c : tabCatalog()) names << c.icon;
    for (const HomeCardEntry& c : homeCardCatalog()) names << c.icon;
    names.remove(QString()); // a row without a symbol
    return names;
}

// The first string literal of every call that takes a symbol name (the Symbols functions, HUDs,
// the empty-state placeholder, a button's symbol) and every literal given to a field named symbol
// or icon.
QSet<QString> sourceSymbols(QStringList* where) {
    static const QRegularExpression call(
        R"re((?:Symbols::(?:draw|glyph|find|contains)|HUD::message|HUD::levelHUD|Placeholder|setSymbol)\s*\(([^;"]*)"([^"]+)"|\b(?:symbol|icon)\s*=\s*(?:QStringLiteral\()?()"([^"]+)")re");
    QSet<QString> names;
    QDirIterator it(QStringLiteral(LUMBRA_SOURCE_DIR "/Sources"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith("/ui/Symbols.cpp")) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            // Only a literal that is one of the call's own arguments, not one of a later statement.
            if (match.captured(1).count('(') < match.captured(1).count(')')) continue;
            const QString name = match.captured(2).isEmpty() ? match.captured(4) : match.captured(2);
            names << name;
            *where << path.section('/', -2) + ": " + name;
        }
    }
    return names;
}

// name -> codepoint from the icon package's own list, when it is installed.
QHash<QString, char32_t> packageCodepoints() {
    QHash<QString, char32_t> out;
    QFile f("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");
    if (!f.open(QIODevice::ReadOnly)) return out;
    static const QRegularExpression line(R"re("([a-z0-9_]+)": ([0-9a-f]+))re");
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = line.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        out.insert(match.captured(1), char32_t(match.captured(2).toUInt(nullptr, 16)));
    }
    return out;
}

} // namespace

TEST(Symbols, EverySymbolUsedInCodeHasAnEntry) {
    QStringList where;
    const QSet<QString> fromSource = sourceSymbols(&where);
    // The scan itself must keep finding the calls it is there for.
    EXPECT_TRUE(fromSource.contains("message.fill")) << where.join('\n').toStdString();
    EXPECT_TRUE(fromSource.contains("figure.walk")) << where.join('\n').toStdString();

    const QSet<QString> fromTables = tableSymbols();
    EXPECT_GT(fromTables.size(), 200);
    QStringList missing;
    for (const QString& name : fromTables)
        if (!Symbols::contains(name)) missing << name;
    for (const QString& name : fromSource)
        if (!Symbols::contains(name)) missing << name;
    missing.removeDuplicates();
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "no Symbols entry for: " << missing.join(", ").toStdString();
}

TEST(Symbols, TableIsSortedUniqueAndMatchesTheIconFont) {
    const auto& table = Symbols::table();
    for (qsizetype i = 1; i < table.size(); ++i)
        EXPECT_LT(qstrcmp(table[i - 1].symbol, table[i].symbol), 0) << table[i].symbol;

    const auto codepoints = packageCodepoints();
    if (!codepoints.isEmpty()) {
        for (const Symbols::Entry& e : table) {
            ASSERT_TRUE(codepoints.contains(e.material)) << e.symbol << " -> " << e.material;
            EXPECT_EQ(codepoints.value(e.material), e.codepoint) << e.material;
        }
    }

    ASSERT_TRUE(Symbols::fontAvailable());
    const QFontMetrics metrics(Symbols::font(20));
    for (const Symbols::Entry& e : table) EXPECT_TRUE(metrics.inFontUcs4(e.codepoint)) << e.material;
}

TEST(Symbols, DrawsTheGlyphAndNothingForAnUnknownName) {
    const auto inked = [](const QString& symbol) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        Symbols::draw(p, symbol, QRectF(0, 0, 40, 40), 24, Qt::white);
        p.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 128;
        return count;
    };
    EXPECT_GT(inked("house.fill"), 40);
    EXPECT_EQ(inked("no.such.symbol"), 0);
    EXPECT_TRUE(Symbols::glyph("no.such.symbol").isEmpty());
    EXPECT_EQ(Symbols::glyph("timer").size(), 1);
}
