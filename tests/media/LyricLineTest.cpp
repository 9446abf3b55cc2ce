#include "media/LyricLine.h"

#include "media/Lyrics.h"

#include <gtest/gtest.h>

namespace {

LyricLine plain(double time, QString text, std::optional<QString> background = std::nullopt) {
    LyricLine l;
    l.time = time;
    l.text = std::move(text);
    l.background = std::move(background);
    return l;
}

LyricLine timed(double time, QString text, QList<double> times, QList<qint64> starts) {
    LyricLine l = plain(time, std::move(text));
    l.wordTimes = std::move(times);
    l.wordStarts = std::move(starts);
    return l;
}

const QString k30 = QString(30, u'a');

} // namespace

TEST(LyricLine, CharactersAreGraphemeClusters) {
    EXPECT_EQ(LyricLine::characters(u"Paper boat"), 10);
    EXPECT_EQ(LyricLine::characters(u"e\u0301t\u00e9"), 3);                           // combining accent
    EXPECT_EQ(LyricLine::characters(u"\U0001F469\u200D\U0001F467 ok"), 4);            // one family emoji
    EXPECT_EQ(LyricLine::characters(u"\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7"), 2); // two flags
    EXPECT_EQ(LyricLine::characters(u"a\r\nb"), 3);
    EXPECT_EQ(LyricLine::characters(u"你好"), 2);
}

TEST(LyricLine, EndHoldsATenthPerCharacterWithinTheGap) {
    struct Case {
        LyricLine line;
        double next;
        double end;
    };
    const Case cases[] = {
        {plain(0, k30), 10, 3.0},                                 // 30 / 10, inside 90 % of the gap
        {plain(0, k30), 2, 1.8},                                  // 90 % of a 2 s gap
        {plain(5, "Hi"), 30, 6.2},                                // at least 1.2 s
        {plain(5, "Hi"), 5.1, 5.3},                               // never less than 0.3 s
        {plain(0, QString(20, u'a'), QString(9, u'b')), 60, 3.0}, // background counts with one more
        {timed(10, "a b", {10, 11}, {0, 2}), 20, 11.6},           // last word + 0.6
        {timed(10, "a b", {10, 11}, {0, 2}), 11.4, 11.4},         // or the next line's start
    };
    for (const Case& c : cases) EXPECT_NEAR(c.line.end(c.next), c.end, 1e-9) << c.line.text.toStdString();
}

TEST(LyricLine, ProgressOfPlainPlaceholderAndTimedLines) {
    const LyricLine line = plain(10, k30); // ends at 13 with the next line at 20
    EXPECT_EQ(line.progress(10, 20), 0);
    EXPECT_EQ(line.progress(9, 20), 0);
    EXPECT_NEAR(line.progress(11.5, 20), 0.5, 1e-9);
    EXPECT_EQ(line.progress(19, 20), 1);

    const LyricLine placeholder = plain(10, "");
    EXPECT_NEAR(placeholder.progress(12, 20), 0.2, 1e-9);
    EXPECT_NEAR(placeholder.progress(10.05, 10.01), 0.5, 1e-9); // gap floored at 0.1 s
    EXPECT_EQ(placeholder.progress(40, 20), 1);

    // "Paper boat home": words at 0, 6 and 11 of 15 characters.
    const LyricLine words = timed(12.3, "Paper boat home", {12.3, 12.8, 13.1}, {0, 6, 11});
    EXPECT_EQ(words.progress(12.29, 20), 0);
    EXPECT_NEAR(words.progress(12.55, 20), (0 + 6 * 0.5) / 15.0, 1e-9); // half of "Paper "
    EXPECT_NEAR(words.progress(12.8, 20), 6 / 15.0, 1e-9);
    EXPECT_NEAR(words.progress(13.4, 20), (11 + 4 * 0.5) / 15.0, 1e-9);    // last word lasts 0.6 s
    EXPECT_NEAR(words.progress(13.4, 13.5), (11 + 4 * 0.75) / 15.0, 1e-9); // or until the next line
    EXPECT_EQ(words.progress(30, 40), 1);

    // Two words stamped at one moment: the later one is the word being sung.
    const LyricLine same = timed(1, "ab cd", {1, 1}, {0, 3});
    EXPECT_NEAR(same.progress(1.3, 10), (3 + 2 * 0.5) / 5.0, 1e-9);
}

TEST(LyricLine, PartsFillTheMainTextBeforeTheBackground) {
    const LyricLine line = plain(0, "Paper boat", "la la");
    struct Case {
        double progress, main, background;
    };
    for (const Case c : {Case{0.5, 0.75, 0}, Case{0.9, 1, 0.7}, Case{1, 1, 1}, Case{0, 0, 0}}) {
        const auto [m, b] = line.parts(c.progress);
        EXPECT_NEAR(m, c.main, 1e-9) << c.progress;
        EXPECT_NEAR(b, c.background, 1e-9) << c.progress;
    }
    EXPECT_EQ(plain(0, "Paper boat").parts(0.4), std::make_pair(0.4, 0.0));
    EXPECT_EQ(plain(0, "", "la").parts(0.4), std::make_pair(0.4, 0.0));
}

TEST(LyricLine, SungChoosesLineIntroInterludeOrNothing) {
    const QList<LyricLine> lines = {plain(10, QString(20, u'x')), plain(20, "second line")}; // first ends at 12
    struct Case {
        double t;
        std::optional<double> lineTime; // absent: nothing shown
        double progress;
    };
    const Case cases[] = {
        {5, -1, 0.5}, // intro before a first line at 10 s
        {-3, -1, 0},  // clamped at 0
        {11, 10, 0.5},
        {12.4, 10, 1},         // within the half second after its end
        {13, 12.5, 0.5 / 7.5}, // interlude placeholder from the hold
        {19.99, 12.5, 7.49 / 7.5},
        {20, 20, 0},
        {23.5, std::nullopt, 0}, // past the last line's end + 0.5: over
    };
    for (const Case& c : cases) {
        const auto sung = LyricLine::sung(lines, c.t);
        ASSERT_EQ(sung.has_value(), c.lineTime.has_value()) << c.t;
        if (!sung) continue;
        EXPECT_NEAR(sung->first.time, *c.lineTime, 1e-9) << c.t;
        EXPECT_NEAR(sung->second, c.progress, 1e-4) << c.t;
        if (sung->first.time != 10 && sung->first.time != 20) { EXPECT_TRUE(sung->first.text.isEmpty()); }
    }

    // A short gap after the hold keeps the line shown, complete, until the next one.
    const QList<LyricLine> close = {plain(10, QString(20, u'x')), plain(15, "next")};
    const auto held = LyricLine::sung(close, 14.9);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->first.time, 10);
    EXPECT_EQ(held->second, 1);

    EXPECT_FALSE(LyricLine::sung({}, 5));
    EXPECT_FALSE(LyricLine::sung({plain(2, "early")}, 1)); // a first line before 3 s has no intro

    // A line with nothing after its tag is a placeholder: shown unless it is the last.
    const QList<LyricLine> gap = {plain(10, "a"), plain(12, ""), plain(30, "b")};
    const auto empty = LyricLine::sung(gap, 20);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->first.time, 12);
    EXPECT_NEAR(empty->second, 8 / 18.0, 1e-9);
    EXPECT_FALSE(LyricLine::sung({plain(10, "a"), plain(12, "")}, 13));
}

TEST(LyricLine, SungScansFromTheEndWithoutSorting) {
    // Out-of-order sources keep their order: the last line in the list at or before t wins, so
    // "thirty" is never reached once "twenty" after it has begun.
    const QList<LyricLine> lines = {plain(10, "ten"), plain(30, "thirty"), plain(20, "twenty")};
    EXPECT_EQ(LyricLine::sung(lines, 20.5)->first.text, "twenty");
    EXPECT_FALSE(LyricLine::sung(lines, 30.5));
}
