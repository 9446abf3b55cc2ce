#include "media/Lyrics.h"

#include <gtest/gtest.h>

namespace {

LyricLine line(double time, QString text, std::optional<QString> background = std::nullopt) {
    LyricLine l;
    l.time = time;
    l.text = std::move(text);
    l.background = std::move(background);
    return l;
}

} // namespace

TEST(LyricsParse, KeepsTimedLinesAndDropsTheRest) {
    const auto lines = Lyrics::parse(u"[00:01.50] Hello\n[01:02.00]World\nnot a line");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], line(1.5, "Hello"));
    EXPECT_EQ(lines[1], line(62, "World"));
}

TEST(LyricsParse, RepeatedTagsGiveOneLinePerTagSortedByTime) {
    struct Case {
        const char16_t* text;
        QList<std::pair<double, const char*>> lines; // in the order parse returns them
    };
    const Case cases[] = {
        {u"[00:01.00][01:02.00]chorus", {{1, "chorus"}, {62, "chorus"}}},
        {u"[01:02.00][00:01.00]chorus", {{1, "chorus"}, {62, "chorus"}}},
        {u"[00:01.00] \t[00:30.00]  spaced", {{1, "spaced"}, {30, "spaced"}}}, // blanks between tags
        {u"[00:09.00]b\n\n\n[00:03.00]a", {{3, "a"}, {9, "b"}}},               // a later line written first
        {u"[00:05]first\n[00:05]second\n[00:01]one", {{1, "one"}, {5, "first"}, {5, "second"}}}, // stable
        {u"[00:01][ar:Someone]x", {{1, "[ar:Someone]x"}}}, // a tag that is no time ends the tags
        {u"[00:01]a [00:02]b", {{1, "a [00:02]b"}}},       // a tag after words is text
        {u"[00:01][00:02", {{1, "[00:02"}}},
        {u"[ar:x][00:01]y", {}}, // the first tag must be a time
        {u"[00:02][00:01]", {{1, ""}, {2, ""}}},
        {u"[00:01][00:01](oh) yes (yeah)", {{1, "(oh) yes"}, {1, "(oh) yes"}}},
    };
    for (const Case& c : cases) {
        const auto lines = Lyrics::parse(c.text);
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        ASSERT_EQ(lines.size(), c.lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_DOUBLE_EQ(lines[i].time, c.lines[i].first) << i;
            EXPECT_EQ(lines[i].text, QString::fromUtf8(c.lines[i].second)) << i;
        }
    }

    // The chorus is shown the second time it is sung.
    const auto lines = Lyrics::parse(u"[00:01.00][01:02.00]chorus\n[00:20.00]verse");
    ASSERT_EQ(lines.size(), 3);
    const auto at62 = LyricLine::sung(lines, 62.2);
    ASSERT_TRUE(at62);
    EXPECT_EQ(at62->first, line(62, "chorus"));
    EXPECT_EQ(LyricLine::sung(lines, 20.2)->first.text, "verse");

    // Word stamps keep their spacing from the line's start at each repeat.
    const auto timed = Lyrics::parse(u"[00:10.00][01:10.00]<00:10.00>la <00:10.50>la");
    ASSERT_EQ(timed.size(), 2);
    EXPECT_EQ(timed[0].wordTimes, (QList<double>{10, 10.5}));
    EXPECT_EQ(timed[1].wordTimes, (QList<double>{70, 70.5}));
    EXPECT_EQ(timed[1].wordStarts, (QList<qint64>{0, 3}));
    EXPECT_EQ(timed[1].text, "la la");

    // The cap counts lines, not pieces (each tag a second apart, all within the day a time may reach).
    QString many = QStringLiteral("[00:00]");
    for (int i = 0; i < 10050; ++i) many += QStringLiteral("[00:%1]").arg(i);
    EXPECT_EQ(Lyrics::parse(many + QStringLiteral("x")).size(), Lyrics::kMaxLines);
}

TEST(LyricsParse, TimeTags) {
    struct Case {
        const char16_t* piece;
        std::optional<double> time; // absent: the piece yields nothing
        const char* text;
    };
    const Case cases[] = {
        {u"[01:02.50]x", 62.5, "x"},
        {u"[00:05.00]", 5, ""},              // an empty line: a placeholder
        {u"[ar:Someone]", std::nullopt, ""}, // metadata
        {u"[offset:+250]", std::nullopt, ""},
        {u"[00:01:50]text", std::nullopt, ""}, // three parts
        {u"[::00::07]x", 7, "x"},              // empty parts are dropped
        {u"[00: 07]x", std::nullopt, ""},      // no surrounding spaces
        {u"[00:07.5 ]x", std::nullopt, ""},
        {u"[nan:00]x", std::nullopt, ""}, // numbers must be finite
        {u"[00:inf]x", std::nullopt, ""},
        {u"[00:1e400]x", std::nullopt, ""},
        {u"[1e307:00]x", std::nullopt, ""}, // no exponent, however large
        {u"[00:0x10]x", std::nullopt, ""},  // decimal only
        {u"[00:１２]x", std::nullopt, ""},  // full-width digits are not ASCII
        {u"[+01:00]x", 60, "x"},
        {u"[++01:00]x", std::nullopt, ""},
        {u"[-5:00]x", std::nullopt, ""}, // no time before the track starts
        {u"[00:-1]x", std::nullopt, ""},
        {u"[+-5:00]x", std::nullopt, ""},
        {u"[-0:00]x", std::nullopt, ""},
        {u"[1e2:00]x", std::nullopt, ""}, // no exponents
        {u"[00:1e1]x", std::nullopt, ""},
        {u"[00:1E1]x", std::nullopt, ""},
        {u"[00:infinity]x", std::nullopt, ""},
        {u"[00:.]x", std::nullopt, ""},
        {u"[00:1.2.3]x", std::nullopt, ""},
        {u"[00:.5]x", 0.5, "x"},
        {u"[2:5.]x", 125, "x"},
        {u"[1440:00]x", 86400, "x"},                 // a day at most
        {u"[1440:00.01]x", std::nullopt, ""},        // past any track
        {u"[99999999999999:00]x", std::nullopt, ""}, // huge, though finite
        {u"[00:99999999999999999999]x", std::nullopt, ""},
        {u" [00:01]x", std::nullopt, ""},        // must begin with "["
        {u"[00:01 x", std::nullopt, ""},         // and hold a "]"
        {u"[00:01]a [00:02]b", 1, "a [00:02]b"}, // only the first tag is read
        {u"[00:01]\t  spaced \t", 1, "spaced"},
        {u"[00:01]\u3000wide\u00a0", 1, "wide"}, // Unicode space separators are trimmed
    };
    for (const Case& c : cases) {
        const auto lines = Lyrics::parse(c.piece);
        const std::string where = QString::fromUtf16(c.piece).toStdString();
        ASSERT_EQ(lines.size(), c.time ? 1 : 0) << where;
        if (!c.time) continue;
        EXPECT_DOUBLE_EQ(lines[0].time, *c.time) << where;
        EXPECT_EQ(lines[0].text, QString::fromUtf8(c.text)) << where;
    }
}

TEST(LyricsParse, CarriageReturnsOfCrlfTextAreStripped) {
    const auto lines = Lyrics::parse(u"[00:01.00]One (oh)\r\n[00:02.00]<00:02.00>Two\r\n\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], line(1, "One", "oh")); // the background split sees the ")" at the end
    EXPECT_EQ(lines[1].text, "Two");
}

TEST(LyricsParse, AtMostTenThousandLines) {
    QString text;
    for (int i = 0; i < 10050; ++i) text += QStringLiteral("[00:%1.00]l\n").arg(i);
    EXPECT_EQ(Lyrics::parse(text).size(), Lyrics::kMaxLines);
}

TEST(LyricsParse, WordTiming) {
    struct Case {
        const char16_t* piece;
        const char16_t* text;
        QList<double> times;
        QList<qint64> starts;
    };
    const Case cases[] = {
        // The leading space counted one character and is removed.
        {u"[00:12.30] <00:12.30>Paper <00:12.80>boat <00:13.10>home",
         u"Paper boat home",
         {12.3, 12.8, 13.1},
         {0, 6, 11}},
        {u"[00:01]<xx>word", u"xx>word", {}, {}},                         // a stamp that does not parse
        {u"[00:01]<00:01>a<00:02>   <00:03>b", u"a   b", {1, 3}, {0, 4}}, // a stamp before spaces only
        {u"[00:01]lead <00:02>word", u"lead word", {2}, {5}},             // untimed text before the first stamp
        {u"[00:01]<00:01>é<00:02>\u0301x", u"é\u0301x", {1, 2}, {0, 1}},  // offsets count characters
        {u"[00:01]<00:01>你好<00:02>世界", u"你好世界", {1, 2}, {0, 2}},
        {u"[00:01]<00:01>a (b)", u"a (b)", {1}, {0}}, // no background part when timed
        {u"[00:01]   <00:01>  ", u"", {}, {}},
    };
    for (const Case& c : cases) {
        const auto lines = Lyrics::parse(c.piece);
        const std::string where = QString::fromUtf16(c.piece).toStdString();
        ASSERT_EQ(lines.size(), 1) << where;
        EXPECT_EQ(lines[0].text, QString::fromUtf16(c.text)) << where;
        EXPECT_EQ(lines[0].wordTimes, c.times) << where;
        EXPECT_EQ(lines[0].wordStarts, c.starts) << where;
        EXPECT_FALSE(lines[0].background) << where;
    }
}

TEST(LyricsParse, BackgroundPart) {
    struct Case {
        const char* text;
        const char* main;
        std::optional<const char*> background;
    };
    const Case cases[] = {
        {"Paper boat (boat)", "Paper boat", "boat"},
        {"Paper boat( boat )", "Paper boat", "boat"},
        {"(Oh)", "(Oh)", std::nullopt},                                               // "(" is the first character
        {"Paper boat (far (and) wide)", "Paper boat (far (and) wide)", std::nullopt}, // ")" inside
        {"Paper boat ( )", "Paper boat ( )", std::nullopt},                           // empty background
        {"Paper boat (boat) now", "Paper boat (boat) now", std::nullopt},             // not at the end
        {"One (two) (three)", "One (two)", "three"},                                  // the last "("
    };
    for (const Case& c : cases) {
        const LyricLine l = Lyrics::backing(4, QString::fromUtf8(c.text));
        EXPECT_EQ(l.time, 4);
        EXPECT_EQ(l.text, QString::fromUtf8(c.main)) << c.text;
        EXPECT_EQ(l.background.has_value(), c.background.has_value()) << c.text;
        if (c.background) { EXPECT_EQ(*l.background, QString::fromUtf8(*c.background)) << c.text; }
        EXPECT_TRUE(l.wordTimes.isEmpty());
    }
}

TEST(LyricsMerge, CreditsDroppedAndTranslationsPairedByTenths) {
    const QList<LyricLine> main = {
        line(0, "作词 : name"), line(1, "Lyricist: someone"), line(12.34, "a"),           line(12.35, "b"),
        line(20, "same"),       line(30, "words 作词 later"), line(40, "lyricist lower"),
    };
    const QList<LyricLine> translations = {
        line(12.30, "A"), line(12.32, "second at the same key"), line(12.35, "B? no: key 124"), line(20, "same"),
        line(30, ""),     line(0, "作词 stays a translation"),
    };
    const auto merged = Lyrics::merge(main, translations);
    ASSERT_EQ(merged.size(), 5);
    EXPECT_EQ(merged[0].text, "a");
    EXPECT_EQ(merged[0].translation, "A"); // key 123: the first translation wins
    EXPECT_EQ(merged[1].text, "b");
    EXPECT_EQ(merged[1].translation, "B? no: key 124"); // 12.35 rounds up to 124
    EXPECT_FALSE(merged[2].translation);                // equal to its line
    EXPECT_EQ(merged[3].text, "words 作词 later");      // only a prefix drops a line
    EXPECT_FALSE(merged[3].translation);                // empty translation
    EXPECT_EQ(merged[4].text, "lyricist lower");        // prefixes are case-sensitive
    EXPECT_FALSE(merged[4].translation);

    // A translation already on a line is replaced, or removed when none matches.
    LyricLine carried = line(5, "x");
    carried.translation = "old";
    EXPECT_FALSE(Lyrics::merge({carried}, {}).first().translation);
}
