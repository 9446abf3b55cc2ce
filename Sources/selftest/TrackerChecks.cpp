/*
 * Feeds small hand-made inputs to the Focus, stock, activity, QR, scroll capture and palette code
 * and compares the results with values known beforehand. JSON samples are built in the nesting the
 * parsers expect, and page strips come from CheckFixtures, so no network or screen content is
 * involved. The two helpers above the list supply Focus modes and palette results to more than one
 * check.
 */
#include "selftest/CheckLists.h"

#include "diagnostics/CheckFixtures.h"
#include "platform/engines/Barcodes.h"
#include "tools/Palette.h"
#include "tools/QRScan.h"
#include "tools/ScrollShot.h"
#include "trackers/ActivityTracker.h"
#include "trackers/FocusModes.h"
#include "trackers/Stocks.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace Checks {

namespace {

// Sleep under "b" and Do Not Disturb under "a": the default mode must still come first.
QList<FocusModes::Mode> sampleModes() {
    // Wraps one mode in the extra "mode" object that parseModes looks inside.
    const auto mode = [](const char* name, const char* symbol, const char* id) {
        return QJsonObject{{"mode", QJsonObject{{"name", name}, {"symbolImageName", symbol}, {"modeIdentifier", id}}}};
    };
    const QJsonObject configurations{{"b", mode("Sleep", "bed.double.fill", FocusModes::kSleep)},
                                     {"a", mode("Do Not Disturb", "moon.fill", FocusModes::kDoNotDisturb)}};
    // The modes hang off keys of an object, inside the first element of the "data" array; each
    // layer here mirrors one the parser steps through.
    return FocusModes::parseModes({{"data", QJsonArray{QJsonObject{{"modeConfigurations", configurations}}}}});
}

QStringList paletteTitles(const QString& query) {
    QList<PaletteItem> items;
    // The actions are empty because just the titles are compared. "Calendar" is added last, so
    // finding it first in a result shows ranking and not insertion order.
    for (const char* title : {"Turn On Caffeine", "Clean Keyboard", "Open Calculator", "Calendar"})
        items.append(PaletteItem(title, "app", [] {}));
    QStringList out;
    // The filter's order is kept, which lets callers test the ranking as well as the selection.
    for (const auto& item : Palette::filter(items, query)) out << item.title;
    return out;
}

} // namespace

QList<Check> trackerChecks() {
    return {
        Check::that("Focus modes parse, Do Not Disturb first",
                    [] {
                        QStringList names;
                        for (const auto& m : sampleModes()) names << m.name;
                        // List comparison depends on order, so this fails if both modes are parsed
                        // but Sleep leads.
                        return names == QStringList{"Do Not Disturb", "Sleep"};
                    }),
        Check::that("active Focus parse",
                    [] {
                        // The active mode's identifier sits three levels down: data, then
                        // storeAssertionRecords, then assertionDetails.
                        const QJsonObject details{{"assertionDetailsModeIdentifier", FocusModes::kSleep}};
                        const QJsonObject assertions{
                            {"data",
                             QJsonArray{QJsonObject{
                                 {"storeAssertionRecords", QJsonArray{QJsonObject{{"assertionDetails", details}}}}}}}};
                        // A data entry that has invalidation records but no assertion records must
                        // give no value, since no Focus is on.
                        const QJsonObject invalidations{
                            {"data", QJsonArray{QJsonObject{{"storeInvalidationRecords", QJsonArray{}}}}}};
                        return FocusModes::parseActive(assertions) == QString(FocusModes::kSleep) &&
                               !FocusModes::parseActive(invalidations);
                    }),
        Check::that("Focus shortcut keys match Settings",
                    [] {
                        const auto modes = sampleModes();
                        // The size test protects the two index reads after it. The order matters
                        // too: index 0 is Do Not Disturb because parseModes puts it first.
                        return modes.size() >= 2 && FocusModes::key(modes[0]) == "focus.shortcut.dnd" &&
                               FocusModes::key(modes[1]) == "focus.shortcut.sleep";
                    }),
        Check::that("stock quote parse",
                    [] {
                        // The adjoining raw strings join into one JSON text. Its closing prices
                        // contain a null, as a quote with a missing sample does.
                        const auto q =
                            Stocks::parse(R"({"chart":{"result":[{"meta":{"currency":"USD","regularMarketPrice":110,)"
                                          R"("chartPreviousClose":100,"shortName":"Tarvel Inc."},)"
                                          R"("indicators":{"quote":[{"close":[100,null,105,110]}]}}]}})");
                        // The null is left out of the points, giving three from four entries. The
                        // change is a fraction of the previous close: (110 - 100) / 100 = 0.1,
                        // compared with a tolerance because it is floating point.
                        return q && q->price == 110 && q->points == QList<double>{100, 105, 110} &&
                               std::abs(q->change() - 0.1) < 1e-9 && q->name == "Tarvel Inc.";
                    }),
        Check::that("unknown symbol", [] { return !Stocks::parse(R"({"chart":{"result":null}})"); }),
        Check::that("durations", [] { return duration(3720) == "1h 2m" && duration(59) == "0m"; }),
        Check::that("day keys",
                    [] { return ActivityTracker::key(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)).size() == 10; }),
        // Not run at all when no code picture can be drawn: there is nothing to read back then.
        {"QR code reads back",
         [](Recorder& r) {
             const QImage code = Barcodes::qr("scan-me-0042", 8, 40);
             // The whole list is compared, so a second, spurious code in the picture would fail
             // this as surely as a wrong text.
             if (!code.isNull()) r.check(QRScan::detect(code) == QStringList{"scan-me-0042"}, "QR code reads back");
         },
         true},
        Check::that("scroll offset found",
                    [] { return ScrollShot::offset(CheckFixtures::page(0, 300), CheckFixtures::page(37, 300)) == 37; }),
        Check::that("no scroll means the end",
                    [] { return ScrollShot::offset(CheckFixtures::page(0, 300), CheckFixtures::page(0, 300)) == 0; }),
        Check::that("strips stack",
                    [] {
                        // Strips are joined top to bottom with no overlap or gap: 300 + 37 = 337.
                        // A failed stack gives no value and fails the check before the height is
                        // read.
                        const auto tall = ScrollShot::stack({CheckFixtures::page(0, 300), CheckFixtures::page(0, 37)});
                        return tall && tall->height() == 337;
                    }),
        Check::that("palette ranks prefixes first",
                    [] {
                        // "Calendar" starts with the query, while "Open Calculator" has it at a
                        // later word and so ranks below. The other two titles do not contain "cal"
                        // and drop out.
                        return paletteTitles("cal") == QStringList{"Calendar", "Open Calculator"};
                    }),
        Check::that("palette words",
                    [] {
                        // Query words are matched separately and without regard to case: "turn"
                        // finds "Turn" and "caff" finds "Caffeine", although "On" stands between
                        // them. An empty query keeps the four items.
                        return paletteTitles("turn caff") == QStringList{"Turn On Caffeine"} &&
                               paletteTitles("").size() == 4;
                    }),
    };
}

} // namespace Checks
