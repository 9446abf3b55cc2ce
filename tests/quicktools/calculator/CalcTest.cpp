// The calculator's grammar and number format, the caps that keep a pasted wall of brackets from
// exhausting the stack, and the history's stored first fifty.
#include "quicktools/calculator/Calc.h"
#include "platform/files/Defaults.h"
#include "quicktools/calculator/CalcHistory.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Case {
    const char* input;
    std::optional<double> value;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class CalcValues : public ::testing::TestWithParam<Case> {};

TEST_P(CalcValues, Evaluate) {
    const Case c = GetParam();
    const auto value = Calc::evaluate(QString::fromUtf8(c.input));
    ASSERT_EQ(value.has_value(), c.value.has_value()) << (value ? *value : 0);
    if (c.value) { EXPECT_DOUBLE_EQ(*value, *c.value); }
}

INSTANTIATE_TEST_SUITE_P(Table, CalcValues,
                         ::testing::Values(
                             // The fixed cases of the self-test.
                             Case{"2+3*4", 14}, Case{"(2+3)*4", 20}, Case{"2^10", 1024}, Case{"-3+5", 2},
                             Case{"50%", 0.5}, Case{"sqrt(16)", 4}, Case{"1,000*2", 2000}, Case{"2+", std::nullopt},
                             Case{"1/0", std::nullopt},
                             // Grammar consequences: right-grouping power, unary minus and percent bind tighter than ^.
                             Case{"2^3^2", 512}, Case{"-2^2", 4}, Case{"50%^2", 0.25}, Case{"12%*80", 9.6},
                             Case{"10-2-3", 5}, Case{"2 + 3", 5}, Case{"2×3", 6}, Case{"8÷2", 4}, Case{"1,2", 12},
                             Case{"--3", 3}, Case{"+4", 4}, Case{"PI", std::numbers::pi}, Case{"π", std::numbers::pi},
                             Case{"e", std::numbers::e}, Case{"Sqrt(4)", 2}, Case{"round(2.5)", 3},
                             Case{"round(-2.5)", -3}, Case{"floor(-1.5)", -2}, Case{"ceil(1.2)", 2}, Case{"abs(-3)", 3},
                             Case{"log(1000)", 3}, Case{"ln(1)", 0}, Case{".5+1", 1.5}, Case{"sqrt (9)", 3},
                             // Nothing for incomplete, unknown or non-finite input.
                             Case{"", std::nullopt}, Case{"   ", std::nullopt}, Case{"(1+2", std::nullopt},
                             Case{"foo(2)", std::nullopt}, Case{"2pi", std::nullopt}, Case{"2(3)", std::nullopt},
                             Case{"1e3", std::nullopt}, Case{"1.2.3", std::nullopt}, Case{"0/0", std::nullopt},
                             Case{"sqrt(-1)", std::nullopt}, Case{"pi(2)", std::nullopt}, Case{"sqrt", std::nullopt},
                             // Only U+0020 is skipped: a tab ends the parse.
                             Case{"2\t+3", std::nullopt}, Case{"\t2", std::nullopt},
                             // Numeric characters that are not ASCII digits do not convert.
                             Case{"²", std::nullopt}, Case{"٣+1", std::nullopt}));

TEST(CalcFormat, WholeNumbersBelowTenToTheFifteenArePlainDigits) {
    const std::pair<double, const char*> cases[] = {
        {3, "3"},
        {0.5, "0.5"},
        {-42, "-42"},
        {1000000, "1000000"},
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {1.0 / 3, "0.3333333333"},
        {2.5e-12, "2.5e-12"},
        {-0.0, "0"},
        {123456.789, "123456.789"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Calc::format(value), QString::fromUtf8(text)) << value;
}

TEST(CalcFormat, IgnoresTheUsersNumberLocale) {
    const char* before = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    // Any installed locale with a decimal comma would do; the C locale is the fallback.
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(Calc::format(0.5), "0.5");
    EXPECT_EQ(Calc::evaluate("2.5*2"), 5.0);
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CalcCaps, NestingBeyondTheCapGivesNothingInsteadOfOverflowing) {
    const auto nested = [](int depth) { return QString(depth, '(') + "1" + QString(depth, ')'); };
    EXPECT_EQ(Calc::evaluate(nested(Calc::kMaxDepth)), 1.0);
    EXPECT_FALSE(Calc::evaluate(nested(Calc::kMaxDepth + 1)).has_value());
    // A function's argument is a level as well.
    const auto mixed = [&](int brackets) {
        QString text = nested(brackets);
        for (int i = 0; i < 128; ++i) text = "abs(" + text + ")";
        return text;
    };
    EXPECT_EQ(Calc::evaluate(mixed(Calc::kMaxDepth - 128)), 1.0);
    EXPECT_FALSE(Calc::evaluate(mixed(Calc::kMaxDepth - 127)).has_value());
    // Signs and powers recurse without brackets; the length cap bounds them.
    EXPECT_EQ(Calc::evaluate(QString(998, '-') + "1"), 1.0);
    QString powers = "1";
    while (powers.size() < Calc::kMaxLength - 1) powers += "^1";
    EXPECT_EQ(Calc::evaluate(powers), 1.0);
    // A pasted wall far beyond both caps is refused at once.
    EXPECT_FALSE(Calc::evaluate(QString(100000, '(')).has_value());
}

TEST(CalcCaps, InputLongerThanTheCapGivesNothing) {
    QString sum = "1";
    while (sum.size() < Calc::kMaxLength - 1) sum += "+1";
    ASSERT_LE(sum.size(), Calc::kMaxLength);
    EXPECT_TRUE(Calc::evaluate(sum).has_value());
    EXPECT_FALSE(Calc::evaluate(sum + "+1").has_value());
}

TEST(CalcHistoryStore, StoresTheFirstFiftyAndKeepsAllInMemory) {
    QTemporaryDir dir;
    const QString file = dir.filePath("store.conf");
    QStringList entries;
    for (int i = 0; i < 60; ++i) entries << QString("%1+0 = %1").arg(i);
    {
        Defaults store(file);
        CalcHistory history(store);
        history.setEntries(entries);
        EXPECT_EQ(history.entries().size(), 60);
        store.sync();
    }
    Defaults store(file);
    CalcHistory reread(store);
    EXPECT_EQ(reread.entries(), entries.mid(0, 50));

    // One entry and none survive the file too.
    reread.setEntries({"1+1 = 2"});
    store.sync();
    EXPECT_EQ(CalcHistory(*new Defaults(file, &reread)).entries(), QStringList{"1+1 = 2"});
    reread.setEntries({});
    store.sync();
    EXPECT_TRUE(CalcHistory(*new Defaults(file, &reread)).entries().isEmpty());
}

TEST(CalcHistoryStore, AnswerIsTheTrimmedTextAfterTheLastEquals) {
    EXPECT_EQ(CalcHistory::answer("2+3*4 = 14"), "14");
    EXPECT_EQ(CalcHistory::answer("a=b = 3"), "3");
    EXPECT_EQ(CalcHistory::answer("==="), "");
    EXPECT_EQ(CalcHistory::answer("5"), "5");
}

} // namespace
