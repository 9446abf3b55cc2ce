/*
 * Builds a list of named checks for the text parsers and the home grid, each pairing a name with a
 * function that returns true when the result matches a fixed expectation. The functions capture
 * nothing and share no values, so one can be added or moved without touching the rest.
 */
#include "app/DiagnosticRuns.h"

#include "clipboard/Clipboard.h"
#include "core/HomeLayout.h"
#include "core/Shortcut.h"
#include "media/Calls.h"
#include "media/Lyrics.h"

namespace Checks {

QList<Check> parserChecks() {
    // The home checks expect the automatic column count: the suite never sets "home.columns".
    return {
        Check::that("LRC parse",
                    [] {
                        // The space after a tag is trimmed, minutes count 60 s, an untagged line goes.
                        return Lyrics::parse(u"[00:01.50] Hello\n[01:02.00]World\nnot a line") ==
                               QList<LyricLine>{LyricLine::plain(1.5, "Hello"), LyricLine::plain(62.0, "World")};
                    }),
        Check::that("shortcut parse",
                    [] {
                        // The optional is tested before it is read, so a failed parse fails the
                        // check instead of reading an empty value. 45 is expected for N alone; the
                        // modifiers must not change keyCode.
                        const auto s = Shortcut::parse("⌃⌥N");
                        return s && s->keyCode == 45;
                    }),
        Check::that("shortcut round trip",
                    [] {
                        // display() must give back the same modifiers in the same order and spell
                        // out Return.
                        const auto s = Shortcut::parse("⌃⌥⌘Return");
                        return s && s->display() == "⌃⌥⌘Return";
                    }),
        Check::that("carbon modifiers",
                    [] {
                        const auto s = Shortcut::parse("⌥Space");
                        return s && s->carbonModifiers() == 2048;
                    }),
        Check::that("bad shortcut", [] { return !Shortcut::parse("nonsense").has_value(); }),
        Check::that("5 cards: tall first card, two rows",
                    [] {
                        const HomeLayout grid{5};
                        return grid.tallFirst() && grid.rows() == 2;
                    }),
        Check::that("5-card positions",
                    [] {
                        // Five cards with a tall first one fill six cells, three columns by two
                        // rows. Card 0 starts at {0, 0} and spans both rows; card 4, the last,
                        // lands in column 2, row 1, counted from zero.
                        const HomeLayout grid{5};
                        return grid.position(0) == HomeLayout::Cell{0, 0, true} &&
                               grid.position(4) == HomeLayout::Cell{2, 1, false};
                    }),
        Check::that("4 cards",
                    [] {
                        // Four cards divide evenly over two rows, so none is tall.
                        const HomeLayout grid{4};
                        return !grid.tallFirst() && grid.rows() == 2;
                    }),
        Check::that("tracking link",
                    [] {
                        // Only utm_source goes; id=3 stays and moves up behind the question mark.
                        // An empty result would fail the comparison.
                        return Clipboard::cleaned("https://example.com/a?utm_source=t&id=3") ==
                               QStringLiteral("https://example.com/a?id=3");
                    }),
        Check::that("clean link untouched",
                    [] { return !Clipboard::cleaned("https://example.com/a?id=3").has_value(); }),
        Check::that("call app matching",
                    [] {
                        // A helper process of the call application counts; a music player is none.
                        const auto slack = Calls::match("com.tinyspeck.slackmacgap.helper");
                        return slack && slack->name == "Slack" && !Calls::match("com.apple.Music");
                    }),
    };
}

} // namespace Checks
