#include "app/DiagnosticRuns.h"

#include "core/NotchModel.h"
#include "diagnostics/CheckFixtures.h"
#include "media/Lyrics.h"

#include <cmath>

namespace Checks {

namespace {

bool wordStampsDriveTheFill() {
    const QList<LyricLine> parsed = Lyrics::parse(u"[00:10.00] <00:10.00>Fill <00:10.50>my <00:11.00>cup");
    if (parsed.isEmpty()) return false;
    const LyricLine& first = parsed.first();
    // At 10.5 s the second word has just begun: 5 of the 11 characters are sung.
    return first.text == "Fill my cup" && first.wordStarts == QList<qint64>{0, 5, 8} &&
           std::abs(first.progress(10.5, 12) - 5.0 / 11) <= 0.01 &&
           // Without word stamps the fill runs evenly to the next line.
           LyricLine::plain(0, {}).progress(2, 4) == 0.5;
}

bool dotsThroughIntrosAndGaps() {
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
        const auto sung = LyricLine::sung(lines, time);
        if (sung.has_value() != text.has_value() || (sung && sung->first.text != *text)) return false;
    }
    return true;
}

bool backingVocalsFillAfterTheLine() {
    const LyricLine low = LyricLine::plain(1.0, "Sing it low", QString("sing it low"));
    const QList<LyricLine> expected{low, LyricLine::plain(2.0, "(Oh)")};
    if (Lyrics::parse(u"[00:01.00]Sing it low (sing it low)\n[00:02.00](Oh)") != expected) return false;
    // 11 characters and 11 more: the main text fills first, then the background.
    return low.parts(0.5) == std::pair{1.0, 0.0} && low.parts(0.75) == std::pair{1.0, 0.5};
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
    };
}

} // namespace Checks
