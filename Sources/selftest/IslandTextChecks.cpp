/*
 * Tests what the island writes and when: how far a lyric line is filled, which line is shown at a
 * moment, how the charge pill is worded and when a drain warning fires. Helpers feed fixed inputs
 * to the lyrics and battery code and boil the comparison down to one bool, which the list at the
 * end wraps in named checks. Times and battery figures are passed in as arguments, so those
 * results depend on neither the clock nor the machine's battery.
 */
#include "selftest/CheckLists.h"

#include "core/NotchModel.h"
#include "diagnostics/CheckFixtures.h"
#include "media/Lyrics.h"
#include "monitors/Battery.h"

#include <cmath>

namespace Checks {

namespace {

bool wordStampsDriveTheFill() {
    const QList<LyricLine> parsed = Lyrics::parse(u"[00:10.00] <00:10.00>Fill <00:10.50>my <00:11.00>cup");
    if (parsed.isEmpty()) return false;
    // Word starts are character offsets in the text once the stamps are removed: "Fill " takes 0
    // to 4, "my " takes 5 to 7, and "cup" begins at 8.
    const LyricLine& first = parsed.first();
    // At 10.5 s the second word has just begun: 5 of the 11 characters are sung.
    return first.text == "Fill my cup" && first.wordStarts == QList<qint64>{0, 5, 8} &&
           std::abs(first.progress(10.5, 12) - 5.0 / 11) <= 0.01 &&
           // Without word stamps the fill runs evenly to the next line.
           LyricLine::plain(0, {}).progress(2, 4) == 0.5;
}

bool dotsThroughIntrosAndGaps() {
    // The first line has 8.4 s until the next, and by 10.0 it has given way to dots. The empty
    // line at 15.0 closes the song, which is why 16.0 shows nothing.
    const QList<LyricLine> lines{LyricLine::plain(5.0, "Carry me over the hill"), LyricLine::plain(13.4, "Hey there"),
                                 LyricLine::plain(15.0, "")};
    // The text sung at each moment; none for nothing shown.
    const std::pair<double, std::optional<QString>> expected[] = {
        {2.0, QString()}, // the intro's dots
        {6.0, QString("Carry me over the hill")},
        {10.0, QString()}, // the gap's dots
        {13.5, QString("Hey there")},
        {16.0, std::nullopt}, // nothing after the end
    };
    for (const auto& [time, text] : expected) {
        // No value means nothing is shown, while an empty text means dots, so the two are told
        // apart before the texts are compared. *text is read only when both sides hold a value.
        const auto sung = LyricLine::sung(lines, time);
        if (sung.has_value() != text.has_value() || (sung && sung->first.text != *text)) return false;
    }
    return true;
}

bool backingVocalsFillAfterTheLine() {
    // Progress runs over both texts together, 22 characters: 0.75 is 16.5 of them, so 11 fill the
    // main text and the remaining 5.5 are half of the backing vocals.
    const LyricLine low = LyricLine::plain(1.0, "Sing it low", QString("sing it low"));
    // A line that is wholly in brackets stays main text; brackets count as backing vocals when
    // they follow other words.
    const QList<LyricLine> expected{low, LyricLine::plain(2.0, "(Oh)")};
    if (Lyrics::parse(u"[00:01.00]Sing it low (sing it low)\n[00:02.00](Oh)") != expected) return false;
    // 11 characters and 11 more: the main text fills first, then the background.
    return low.parts(0.5) == std::pair{1.0, 0.0} && low.parts(0.75) == std::pair{1.0, 0.5};
}

bool chargeTimeFitsBesideTheNotch() {
    // 199 minutes is 3 h 19 m, and 25 has no hour part to show. With no time known, the percentage
    // and the state take its place.
    const std::pair<QString, QString> texts[] = {
        {Battery::chargeText(52, true, 199, false), "3h 19m to 100%"},
        {Battery::chargeText(90, true, 25, false), "25m to 100%"},
        {Battery::chargeText(52, true, std::nullopt, false), "52% · Charging"},
        // A known time to full shows even when the battery is not taking charge.
        {Battery::chargeText(61, false, 141, false), "2h 21m to 100%"},
    };
    for (const auto& [text, expected] : texts)
        if (text != expected) return false;
    // 4337 - 2624 leaves 1713 to fill; 1713 / 725 * 60 is 141.8 minutes, cut to 141.
    QVariantMap smart{{"Amperage", 725}, {"RemainingCapacity", 2624}, {"FullChargeCapacity", 4337}};
    if (Battery::estimateToFull(smart) != 141) return false;
    // The bits of -900 written unsigned: a discharge current.
    smart.insert("Amperage", QVariant::fromValue(quint64(0) - 900));
    // Taken as unsigned, that current would be huge and the estimate 0 minutes, so what counts is
    // that no value comes back at all.
    if (Battery::estimateToFull(smart)) return false;
    return Battery::chargeText(100, false, std::nullopt, false) == "Fully charged" &&
           Battery::chargeText(62, false, std::nullopt, true) == "62% · Draining" &&
           HUD::width("23h 59m to 100%") <= CheckFixtures::kBesideNotchWidth;
}

bool drainWarnsOnceThenRests() {
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // Draining from 0 warns at 31. The break at 70 starts a new run at 80, which is long enough by
    // 600, but that is just 569 s after the warning; at 1000 it is 969 s, past the 900 s rest.
    const std::tuple<bool, int, bool> calls[] = {
        {true, 0, false},   {true, 20, false}, {true, 31, true},   {true, 60, false},
        {false, 70, false}, {true, 80, false}, {true, 600, false}, {true, 1000, true},
    };
    // One watch takes the whole sequence, since each answer depends on the calls before it.
    DrainWatch watch;
    for (const auto& [draining, seconds, expected] : calls)
        if (watch.update(draining, epoch.addSecs(seconds)) != expected) return false;
    return true;
}

} // namespace

QList<Check> islandTextChecks() {
    return {
        Check::that("HUD: long text drops under the notch, short fits beside it",
                    [] {
                        return CheckFixtures::fitBesideNotch(
                                   {"Privacy Mode on", "Privacy Mode off", "Needs Face Unlock"}) &&
                               HUD::width("Pull request #42: Fix the notch pill so long notifications show in full") >
                                   CheckFixtures::kBesideNotchWidth;
                    }),
        Check::that("lyrics: word stamps and gaps drive the sung fill", wordStampsDriveTheFill),
        Check::that("lyrics: Apple Music's dots through intros and long gaps, nothing after the end",
                    dotsThroughIntrosAndGaps),
        Check::that("lyrics: backing vocals go under the line and fill after it", backingVocalsFillAfterTheLine),
        Check::that("charging pill: time to 100% fits beside the notch", chargeTimeFitsBesideTheNotch),
        Check::that("battery: warns once draining on the charger has lasted 30 s, then rests 15 min",
                    drainWarnsOnceThenRests),
    };
}

} // namespace Checks
