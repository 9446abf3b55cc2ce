// The AI usage tab's figures: the copied summary, the sections, the provider cards, the API row,
// the forecast, the per-day list, the streak, the day texts and the model colours.
#include "agents/UsageFigures.h"

#include "ui/Look.h"

#include <gtest/gtest.h>

namespace {

using Day = AIUsage::Day;
using UsageFigures::Limits;
using Window = ClaudeLimits::Window;

// Local time with no zone given, as the day lists are. The weekday matters to the label tests: two
// days back is "16 Mon", one ahead "19 Thu", and a five-day list ending here opens on "14 Sat".
const QDateTime kNow(QDate(2026, 3, 18), QTime(15, 0)); // a Wednesday

// n days ending today, each with the cost and tokens the callback gives for its index.
QList<Day> days(int n, const std::function<std::pair<qint64, double>(int)>& use) {
    // The dates come from lastDays, oldest first, so index n - 1 is today and index 0 the oldest
    // day. The callback fills in only what was used.
    QList<Day> out = AIUsage::lastDays(n, kNow);
    // The pair is tokens first, then cost. Swapped, a cost would land in the integer token count
    // and lose its cents.
    for (int i = 0; i < n; ++i) std::tie(out[i].tokens, out[i].cost) = use(i);
    return out;
}

// With zeros it makes a list of the right length and dates but with no active day, which several
// tests then fill in by index.
QList<Day> flat(int n, qint64 tokens, double cost) {
    return days(n, [=](int) { return std::pair(tokens, cost); });
}

} // namespace

// The whole text is compared at once, so a line too many, a line missing or a changed order fails
// just as a wrong figure does.
TEST(UsageFigures, SummaryLines) {
    // 30 days: 23 older days sharing 50.5 dollars, then seven at 10 each; 245.9M tokens in all.
    const QList<Day> claude = days(30, [](int i) {
        // 23 shares of 50.5 / 23 and seven days at 10 make the expected $120.50. The projection
        // reads the last seven days alone: 70 / 7 * 30 = $300.00, where an average over the whole
        // list would give $120.50 again.
        return i < 23 ? std::pair<qint64, double>(i == 0 ? 245'900'000 : 0, 50.5 / 23)
                      : std::pair<qint64, double>(0, 10);
    });
    // Tokens but no cost, since the Codex line prints tokens alone.
    const QList<Day> codex = days(30, [](int i) { return std::pair<qint64, double>(i == 29 ? 1'600'000 : 0, 0); });
    // Chosen for rounding: 42.4 goes down to 42%, while 61.5 goes up to 62%. Both halves are exact
    // in binary, so no stray bit decides the result.
    const Window session{42.4, std::nullopt}, weekly{61.5, std::nullopt};

    struct Case {
        const char* name;
        // The four fields are filled in the order session, weekly, Opus and status text.
        Limits limits;
        AIUsage::Totals today;
        QList<Day> claude, codex;
        QStringList lines;
    };
    // A weekly window without a session prints no limits line at all, while a session alone prints
    // a shortened one. Half a cent is the edge for money: 0.004 reads "$0" and 0.005 reads
    // "$0.01". The Codex line appears only in the case with Codex tokens; an empty list and a list
    // of zeros both leave it out.
    const Case cases[] = {
        {"the worked example",
         {session, weekly, std::nullopt, std::nullopt},
         {0, 3.456},
         claude,
         codex,
         {"Claude Code: 42% of the session, 62% of the week",
          "Claude Code API estimate: $3.46 today, $120.50 over 30 days (245.9M tokens)", "Projected 30 days: $300.00",
          "Codex: 1.6M tokens over 30 days"}},
        {"no session window",
         {std::nullopt, weekly, std::nullopt, std::nullopt},
         {0, 0.004},
         {},
         {},
         {"Claude Code API estimate: $0 today, $0 over 30 days (0 tokens)", "Projected 30 days: $0"}},
        {"a session without a weekly window",
         {session, std::nullopt, std::nullopt, std::nullopt},
         {0, 0.005},
         {},
         {},
         {"Claude Code: 42% of the session", "Claude Code API estimate: $0.01 today, $0 over 30 days (0 tokens)",
          "Projected 30 days: $0"}},
        // Three days of 7 dollars are still divided by seven: 3 a day, 90 projected.
        {"fewer than seven days",
         {},
         {0, 7},
         flat(3, 0, 7),
         flat(3, 0, 0),
         {"Claude Code API estimate: $7.00 today, $21.00 over 30 days (0 tokens)", "Projected 30 days: $90.00"}},
    };
    // The lines are joined without a newline at the end, so a summary that closed with one would
    // fail.
    for (const Case& c : cases)
        EXPECT_EQ(UsageFigures::summary(c.limits, c.today, c.claude, c.codex), c.lines.join('\n')) << c.name;
}

TEST(UsageFigures, SectionsAndStatus) {
    using S = UsageFigures::Sections;
    // The first flag is Claude, the second Codex. The match is exact in case, and a text that
    // matches nothing shows both rather than an empty tab.
    EXPECT_EQ(UsageFigures::sections("Overview"), (S{true, true}));
    EXPECT_EQ(UsageFigures::sections("Claude"), (S{true, false}));
    EXPECT_EQ(UsageFigures::sections("Codex"), (S{false, true}));
    EXPECT_EQ(UsageFigures::sections("codex"), (S{true, true})); // unknown text: everything
    EXPECT_EQ(UsageFigures::sections(""), (S{true, true}));

    // 90 seconds are a minute and a half, and the age text drops the half: "1m ago".
    const QDateTime before = kNow.addSecs(-90);
    // A last activity time is passed here too, yet no age is expected: while the first agent
    // works, the age is held back.
    const auto working = UsageFigures::status(QString("opus-4-5"), {{"lumbra", true}}, before, kNow);
    EXPECT_EQ(working.chip, QString("opus-4-5"));
    EXPECT_TRUE(working.working);
    EXPECT_EQ(working.ago, std::nullopt);
    // The same time with no agents at all: now the age is shown, and without a model there is no
    // chip.
    const auto idle = UsageFigures::status(std::nullopt, {}, before, kNow);
    EXPECT_EQ(idle.chip, std::nullopt);
    EXPECT_FALSE(idle.working);
    EXPECT_EQ(idle.ago, QString("1m ago"));
    // A second agent working behind an idle first one does not count.
    const auto second = UsageFigures::status(std::nullopt, {{"a", false}, {"b", true}}, std::nullopt, kNow);
    EXPECT_FALSE(second.working);
    // With no activity time there is nothing to measure an age from, so an idle state alone does
    // not produce one.
    EXPECT_EQ(second.ago, std::nullopt);
}

// One percentage drives four things that follow different rules: the text is rounded, the warning
// and colour use thresholds, and the bar is a fraction with a floor.
TEST(UsageFigures, CardValueWarningAndColour) {
    const QColor teal = UsageFigures::teal();
    struct Case {
        std::optional<double> percent;
        QString value;
        bool warning;
        QColor color;
        double bar;
    };
    // Orange starts at 80 and red at 90, both edges included, so 89.99 prints "90%" but stays
    // orange. The bar never falls under 0.008: 0.2 % would be 0.002 and is raised, and a missing
    // percentage gets the same sliver. It is not capped at the top: 104.2 gives 1.042, so whoever
    // draws it has to expect more than 1.
    const Case cases[] = {
        {std::nullopt, "\u2014", false, teal, 0.008},
        {0.2, "0%", false, teal, 0.008},
        {61.5, "62%", false, teal, 0.615},
        {79.6, "80%", false, teal, 0.796}, // the thresholds read the unrounded value
        {80.0, "80%", true, Look::named(NamedColor::Orange), 0.8},
        {89.99, "90%", true, Look::named(NamedColor::Orange), 0.8999},
        {90.0, "90%", true, Look::named(NamedColor::Red), 0.9},
        {104.2, "104%", true, Look::named(NamedColor::Red), 1.042},
    };
    for (const Case& c : cases) {
        const auto card = UsageFigures::limitCard("Claude Code", c.percent, teal, {}, std::nullopt);
        // Only a label for failure messages: -1 marks the row without a percentage.
        const double p = c.percent.value_or(-1);
        EXPECT_EQ(card.value, c.value) << p;
        EXPECT_EQ(card.warning, c.warning) << p;
        EXPECT_EQ(card.color, c.color) << p;
        EXPECT_DOUBLE_EQ(card.bar, c.bar) << p;
    }
    // The help text takes its name from the card's title, so the same function serves both
    // providers.
    EXPECT_EQ(UsageFigures::limitCard("Codex", 85, Qt::blue, {}, std::nullopt).warningHelp,
              "Codex is close to its session limit");
}

TEST(UsageFigures, ClaudeCardLinesAndBadge) {
    // Two hours and five minutes ahead of the fixed now, giving "Resets in 2h 5m" without reading
    // the real clock.
    const QDateTime resets = kNow.addSecs(2 * 3600 + 5 * 60);
    const Window session{30, resets}, weekly{45.5, std::nullopt}, opus{12, std::nullopt};
    // Set in some cases that have a session as well, to show that the session keeps it off the
    // card.
    const QString status = "Sign in to Claude Code to see your limits";
    struct Case {
        const char* name;
        Limits limits;
        AIUsage::Totals today;
        QString section;
        QStringList lines;
        std::optional<QString> badge;
    };
    // The last line joins the reset time, or else the status, to today's tokens with a dot; when
    // both are missing or the status is empty, the tokens stand alone with no dot before them. A
    // session without a reset time does not fall back to the status. The Opus line needs the
    // section to be exactly "Claude": "claude" does not get it. A cost of 0.0051 gives a badge,
    // 0.005 gives none, although the summary prints that amount as $0.01.
    const Case cases[] = {
        {"all windows in Claude",
         {session, weekly, opus, status},
         {1200, 0.0051},
         "Claude",
         {"Weekly: 46%", "Weekly Opus: 12%", "Resets in 2h 5m \u00b7 1.2K tokens today"},
         QString("$0.01")},
        {"no Opus line in the overview",
         {session, weekly, opus, std::nullopt},
         {1200, 0.005},
         "Overview",
         {"Weekly: 46%", "Resets in 2h 5m \u00b7 1.2K tokens today"},
         std::nullopt},
        {"no Opus line for an unknown section",
         {session, std::nullopt, opus, std::nullopt},
         {0, 0},
         "claude",
         {"Resets in 2h 5m \u00b7 0 tokens today"},
         std::nullopt},
        {"the status without a session",
         {std::nullopt, std::nullopt, std::nullopt, status},
         {0, 0},
         "Overview",
         {status + " \u00b7 0 tokens today"},
         std::nullopt},
        {"neither session nor status", {}, {0, 0}, "Claude", {"0 tokens today"}, std::nullopt},
        {"an empty status",
         {std::nullopt, std::nullopt, std::nullopt, QString()},
         {0, 0},
         "Claude",
         {"0 tokens today"},
         std::nullopt},
        {"a session without a reset time",
         {Window{30, std::nullopt}, std::nullopt, std::nullopt, status},
         {0, 0},
         "Claude",
         {"0 tokens today"},
         std::nullopt},
    };
    // Value, colour and bar are left to the limitCard test; here only the title, lines and badge
    // are compared.
    for (const Case& c : cases) {
        const auto card = UsageFigures::claudeCard(c.limits, c.today, c.section, kNow);
        EXPECT_EQ(card.title, "Claude Code") << c.name;
        EXPECT_EQ(card.lines, c.lines) << c.name;
        EXPECT_EQ(card.badge, c.badge) << c.name;
    }
}

TEST(UsageFigures, CodexCardLines) {
    // The first two numbers are the session and weekly percentages. 82 sets the value and turns
    // the card orange, 40.4 rounds to 40%. Today's totals carry a cost of 9 on purpose, to prove
    // that it stays off the card.
    const auto full = UsageFigures::codexCard(82, 40.4, kNow.addSecs(30 * 60), {2500, 9}, kNow);
    EXPECT_EQ(full.title, "Codex");
    EXPECT_EQ(full.value, "82%");
    EXPECT_EQ(full.color, Look::named(NamedColor::Orange));
    EXPECT_EQ(full.lines, (QStringList{"Weekly: 40%", "Resets in 30m", "2.5K tokens today"}));
    EXPECT_EQ(full.badge, std::nullopt); // never a cost
    // Without any limits the weekly and reset lines drop out instead of showing a dash, but the
    // token line stays, even at zero.
    const auto bare = UsageFigures::codexCard(std::nullopt, std::nullopt, std::nullopt, {}, kNow);
    EXPECT_EQ(bare.value, "\u2014");
    // With no percentage to judge, the card keeps the provider's own colour, blue for Codex.
    EXPECT_EQ(bare.color, Look::named(NamedColor::Blue));
    EXPECT_EQ(bare.lines, QStringList{"0 tokens today"});
}

TEST(UsageFigures, ApiRowBySection) {
    QList<Day> claude = flat(30, 0, 0), codex = flat(30, 0, 0);
    // Today's costs stay under half a cent both alone and together: 0.003 + 0.001 = 0.004, so each
    // section prints "$0". The tokens do add up: 1,000 + 500 is the overview's "1.5K".
    claude.last() = Day{claude.last().date, 1000, 0.003};
    codex.last() = Day{codex.last().date, 500, 0.001};
    // On the oldest day, so it counts towards the month but not towards today. With the small
    // costs of today the sum is 12.504, printed as $12.50.
    claude[0].cost = 12.5;
    // Today's 1,500 tokens are taken off so that both providers together come to exactly 245.9M.
    // Claude alone has 245,899,500, which rounds to the same text.
    claude[0].tokens = 245'900'000 - 1000 - 500;
    struct Case {
        const char* section;
        QString todayCost, todayTokens, month;
    };
    const Case cases[] = {
        {"Overview", "$0", "1.5K tokens today", "Last 30 days: $12.50 \u00b7 245.9M tokens"},
        {"Claude", "$0", "1.0K tokens today", "Last 30 days: $12.50 \u00b7 245.9M tokens"},
        {"Codex", "$0", "500 tokens today", "Last 30 days: $0 \u00b7 500 tokens"},
    };
    // The section text goes through sections() first, as in the tab, so the names and the sums are
    // tested together.
    for (const Case& c : cases) {
        const auto row = UsageFigures::apiRow(claude, codex, UsageFigures::sections(c.section));
        EXPECT_EQ(row.todayCost, c.todayCost) << c.section;
        EXPECT_EQ(row.todayTokens, c.todayTokens) << c.section;
        EXPECT_EQ(row.monthText, c.month) << c.section;
    }
    // A ten-day Codex list pairs with the first ten Claude days, in every section: Claude's
    // oldest day counts, its last day (its 1,000 tokens of today) does not.
    const QList<Day> shortCodex = codex.mid(20);
    // Claude's tenth day is idle, so its "today" is 0 tokens and the overview's 500 are all from
    // Codex. The month still reads 245.9M: 245,898,500 on Claude's oldest day, plus 500 in the
    // overview.
    const Case shorter[] = {
        {"Overview", "$0", "500 tokens today", "Last 30 days: $12.50 \u00b7 245.9M tokens"},
        {"Claude", "$0", "0 tokens today", "Last 30 days: $12.50 \u00b7 245.9M tokens"},
        {"Codex", "$0", "500 tokens today", "Last 30 days: $0 \u00b7 500 tokens"},
    };
    for (const Case& c : shorter) {
        const auto row = UsageFigures::apiRow(claude, shortCodex, UsageFigures::sections(c.section));
        EXPECT_EQ(row.todayTokens, c.todayTokens) << c.section;
        EXPECT_EQ(row.monthText, c.month) << c.section;
    }
    // Two empty lists must give zero texts and not read a last day that is not there.
    const auto empty = UsageFigures::apiRow({}, {}, {});
    EXPECT_EQ(empty.todayCost, "$0");
    EXPECT_EQ(empty.monthText, "Last 30 days: $0 \u00b7 0 tokens");
}

TEST(UsageFigures, ForecastFigures) {
    // Three days at 7 dollars make 21, and 21 / 7 = 3 per day even though four of the seven days
    // are absent. Today's text is the last entry itself, not an average.
    const auto three = UsageFigures::forecast(flat(3, 0, 7), {});
    EXPECT_EQ(three.paceText, "$3.00 per day");
    EXPECT_EQ(three.projectionText, "$90.00");
    EXPECT_EQ(three.todayText, "$7.00");

    // Today against the seven days before it.
    struct Case {
        double today, before;
        QString badge, symbol;
        QColor color;
    };
    // (51.62 - 11.9) / 11.9 is 3.338, hence 334%. The badge has no sign: a fall to zero reads
    // "100%" and only the arrow and colour tell the direction. A fall from 10.2 to 10, about 2 %,
    // is too small to show, and an average of 0.009 is too small to compare with, though it is not
    // zero.
    const Case cases[] = {
        {10, 10.2, "", "", QColor()},
        {0, 10, "100%", "arrow.down.right", UsageFigures::green()},
        {51.62, 11.9, "334%", "arrow.up.right", Look::named(NamedColor::Orange)},
        {5, 0.009, "", "", QColor()},
    };
    for (const Case& c : cases) {
        // Nine days: today at index 8 and eight before it. The seven compared are all at the same
        // cost, so their average is that cost itself.
        const QList<Day> list =
            days(9, [&](int i) { return std::pair<qint64, double>(1, i == 8 ? c.today : c.before); });
        const auto f = UsageFigures::forecast(list, {});
        EXPECT_EQ(f.change.has_value(), !c.badge.isEmpty()) << c.today;
        EXPECT_EQ(f.badgeText, c.badge) << c.today;
        EXPECT_EQ(f.badgeSymbol, c.symbol) << c.today;
        // Without a change the row holds only an invalid colour as a filler, which is not
        // compared.
        if (f.change) { EXPECT_EQ(f.badgeColor, c.color) << c.today; }
    }

    // 20 days: 14 bars, scaled to the busiest, never under 2, today last.
    const auto bars = UsageFigures::forecast(
        days(20, [](int i) { return std::pair<qint64, double>(0, i == 10   ? 8
                                                                 : i == 19 ? 2
                                                                           : 0); }), {});
    // Stops the test before the indexing below if the count is wrong.
    ASSERT_EQ(bars.bars.size(), 14);
    // The last 14 of 20 days are indexes 6 to 19, so the busiest, index 10, is bar 4 at the full
    // height of 30. Today's 2 of 8 gives 30 * 2 / 8 = 7.5, and an idle day gets the floor of 2.
    EXPECT_DOUBLE_EQ(bars.bars[4], 30);
    EXPECT_DOUBLE_EQ(bars.bars[0], 2);
    EXPECT_DOUBLE_EQ(bars.bars.last(), 7.5);
    // An empty list has no busiest day and no earlier average to divide by; the result is no bars
    // and no change.
    const auto none = UsageFigures::forecast({}, {});
    EXPECT_TRUE(none.bars.isEmpty());
    EXPECT_EQ(none.projectionText, "$0");
    EXPECT_EQ(none.change, std::nullopt);

    // The costs add up to 100, so each cost is also its share in percent.
    const QList<AIUsage::ModelCost> models = {{"claude-opus-4-5-20251101", 60},
                                              {"claude-sonnet-4-5", 30},
                                              {"claude-haiku-4-5", 9.4},
                                              {"gpt-5", 0.5},
                                              {"claude-sonnet-4", 0.1}};
    const auto split = UsageFigures::forecast({}, models);
    // All five models stay in the split bar, but the legend names only the first four.
    EXPECT_EQ(split.modelCosts.size(), 5);
    ASSERT_EQ(split.legend.size(), 4);
    EXPECT_EQ(split.legend[0].text, AIUsage::modelName("claude-opus-4-5-20251101") + " 60%");
    EXPECT_EQ(split.legend[3].text, AIUsage::modelName("gpt-5") + " 1%"); // 0.5 % rounds away from zero
    EXPECT_EQ(split.legend[2].color, Look::named(NamedColor::Orange));
    // The small last piece is widened to stay visible, and the first is not narrowed to make up
    // for it.
    const QList<double> widths = UsageFigures::splitWidths(split.modelCosts, split.modelTotal, 208);
    ASSERT_EQ(widths.size(), 5);
    EXPECT_DOUBLE_EQ(widths[0], 120); // 60 % of 208 less the four 2 px gaps
    EXPECT_DOUBLE_EQ(widths[4], 2);   // 0.2 px of share drawn 2 wide
}

TEST(UsageFigures, PerDayList) {
    // Ten active days among 30: seven rows, the most recent, oldest first.
    const QList<Day> ten =
        days(30, [](int i) { return std::pair<qint64, double>(i % 3 == 0 ? 1000 : 0, i % 3 == 0 ? i : 0); });
    // The dates tell which days were kept: active days are every third index from 0 to 27, and the
    // last seven of those are 9 to 27. Index 0 has tokens but no cost and still counts, or there
    // would be nine.
    const auto list = UsageFigures::perDay(ten, kNow, "en_US");
    EXPECT_EQ(list.countText, "10 active days");
    ASSERT_EQ(list.rows.size(), 7);
    EXPECT_EQ(list.rows.first().date, ten[9].date);
    EXPECT_EQ(list.rows.last().date, ten[27].date);
    // Bars are scaled to the largest cost, here 27 on the last row.
    EXPECT_DOUBLE_EQ(list.rows.last().bar, 1);
    EXPECT_EQ(list.rows.last().cost, "$27.00");
    EXPECT_EQ(list.rows.last().tokens, "1.0K");
    // The total covers all ten active days, not just the seven rows: 0 + 3 + ... + 27 = 135. The
    // average divides by those ten, not by 7 or 30.
    EXPECT_EQ(list.total, "$135.00");
    EXPECT_EQ(list.average, "$13.50");

    QList<Day> one = flat(30, 0, 0);
    // A cost without tokens also makes a day active, the reverse of index 0 above.
    one[29].cost = 5;
    const auto single = UsageFigures::perDay(one, kNow);
    EXPECT_EQ(single.countText, "1 active day");
    ASSERT_EQ(single.rows.size(), 1);
    EXPECT_EQ(single.rows[0].label, "Today");
    EXPECT_DOUBLE_EQ(single.rows[0].bar, 1);

    // With no active day the average has nothing to divide by and must come out as "$0".
    const auto empty = UsageFigures::perDay(flat(30, 0, 0), kNow);
    EXPECT_EQ(empty.countText, "0 active days");
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.total, "$0");
    EXPECT_EQ(empty.average, "$0");
}

TEST(UsageFigures, StreakCells) {
    // Active, idle, active, active, then an idle today: the current run is 2, not broken by today.
    QList<Day> list = flat(5, 0, 0);
    // 4.5 of the busiest day's 8 dollars. The share picks the shade, and 0.5625 falls in the band
    // from a half up to three quarters, opacity 0.65.
    list[0] = Day{list[0].date, 10, 4.5}; // r 0.5625
    list[2] = Day{list[2].date, 10, 0};   // tokens without cost
    list[3] = Day{list[3].date, 10, 8};   // the busiest day
    // The two active days at indexes 2 and 3 form both the current and the longest run; the idle
    // day at index 1 cuts off index 0.
    const auto s = UsageFigures::streak(list, kNow, "en_US");
    EXPECT_EQ(s.countText, "3 active days");
    EXPECT_EQ(s.current, 2);
    EXPECT_EQ(s.longest, 2);
    ASSERT_EQ(s.cells.size(), 5);
    // Idle days get a faint white instead of a pale green, so the day with tokens but no cost, at
    // 0.3, still looks different from an unused one.
    EXPECT_EQ(s.cells[0].fill, Look::withOpacity(UsageFigures::green(), 0.65));
    EXPECT_EQ(s.cells[1].fill, Look::white(0.07));
    EXPECT_EQ(s.cells[2].fill, Look::withOpacity(UsageFigures::green(), 0.3));
    EXPECT_EQ(s.cells[3].fill, Look::withOpacity(UsageFigures::green(), 0.9));
    EXPECT_EQ(s.cells[4].fill, Look::white(0.07));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.cells[i].today, i == 4) << i;
    EXPECT_EQ(s.cells[3].help, "Yesterday \u00b7 $8.00");
    EXPECT_EQ(s.cells[4].help, "Today \u00b7 $0");
    EXPECT_EQ(s.first, "14 Sat"); // the date itself, never "Today" or "Yesterday"
    EXPECT_EQ(UsageFigures::daysText(1), "1 day");
    EXPECT_EQ(UsageFigures::daysText(2), "2 days");

    struct Share {
        double cost;
        double opacity;
    };
    // The bands start at a quarter, a half and three quarters of the maximum of 10, each edge
    // belonging to the upper band: 2.4 stays at 0.3, 2.5 moves to 0.45.
    for (const Share& c : {Share{2.4, 0.3}, Share{2.5, 0.45}, Share{5, 0.65}, Share{7.5, 0.9}, Share{10, 0.9}})
        EXPECT_EQ(UsageFigures::cellFill(Day{kNow, 1, c.cost}, 10), Look::withOpacity(UsageFigures::green(), c.opacity))
            << c.cost;

    // No days means no first date either, so that text is empty instead of being read from a
    // missing cell.
    const auto empty = UsageFigures::streak({}, kNow);
    EXPECT_EQ(empty.countText, "0 active days");
    EXPECT_EQ(empty.current, 0);
    EXPECT_TRUE(empty.cells.isEmpty());
    EXPECT_EQ(empty.first, "");
}

TEST(UsageFigures, DayLabels) {
    struct Case {
        QDateTime date;
        const char* locale;
        QString text;
    };
    // The calendar date decides, not the hours between: 23:59 on the 17th is only about 15 hours
    // before now and is already "Yesterday". A later day gets the ordinary weekday text. The
    // locale sets the order and the punctuation, as "16 Mon" against "Mo., 16." shows for the same
    // date.
    const Case cases[] = {
        {kNow, "en_US", "Today"},
        {QDateTime(kNow.date(), QTime(0, 0)), "en_US", "Today"},
        {QDateTime(kNow.date().addDays(-1), QTime(23, 59)), "en_US", "Yesterday"},
        {QDateTime(kNow.date().addDays(-2), QTime(12, 0)), "en_US", "16 Mon"},
        {QDateTime(kNow.date().addDays(-2), QTime(12, 0)), "de_DE", "Mo., 16."},
        {QDateTime(kNow.date().addDays(1), QTime(12, 0)), "en_US", "19 Thu"},
    };
    for (const Case& c : cases) EXPECT_EQ(UsageFigures::dayLabel(c.date, kNow, c.locale), c.text) << c.locale;
}

TEST(UsageFigures, ModelColours) {
    const QColor purple = QColor::fromRgbF(0.66f, 0.40f, 0.92f), blue = QColor::fromRgbF(0.45f, 0.74f, 0.92f);
    const QColor gray = Look::named(NamedColor::Gray);
    // The family name has to come first, after an optional "claude-": "opus-4" is matched, but
    // "claude-3-5-haiku" has digits there and falls to gray. Case counts as well, so "Opus-4" and
    // "claude-Sonnet-4" are gray, as are other providers' models and an empty name.
    const std::pair<const char*, QColor> cases[] = {
        {"claude-opus-4-5-20251101", purple},
        {"opus-4", purple},
        {"claude-sonnet-4-5", blue},
        {"claude-haiku-4-5", Look::named(NamedColor::Orange)},
        {"claude-3-5-haiku", gray},
        {"claude-fable-1", Look::named(NamedColor::Pink)},
        {"mythos-2-20250101", Look::named(NamedColor::Pink)},
        {"gpt-5", gray},
        {"Opus-4", gray},
        {"claude-Sonnet-4", gray},
        {"", gray},
    };
    for (const auto& [model, color] : cases) EXPECT_EQ(UsageFigures::modelColor(model), color) << model;
}
