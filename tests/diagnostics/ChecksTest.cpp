/*
 * Tests the check runner and the lists of checks registered for it. runAll() passes a list to
 * Checks::run and gathers the printed lines and the returned status in a Printed, so the runner
 * tests compare the whole output in order. The last test runs no check: it inspects the blocks and
 * names that DiagnosticRuns supplies.
 */
#include "diagnostics/Checks.h"

#include "selftest/CheckLists.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

using Checks::Check;
using Checks::Recorder;

namespace {

struct Printed {
    // Starts at a value that neither expected result, 0 or 1, can be confused with.
    int status = -1;
    QStringList lines;
};

Printed runAll(const QList<Check>& checks) {
    Printed r;
    // The callback writes into the local r, so the lines have to arrive before run() returns.
    r.status = Checks::run(checks, [&](const QString& line) { r.lines << line; });
    return r;
}

Check passing(const QString& name) {
    return Check::that(name, [] { return true; });
}

} // namespace

TEST(ChecksRunner, OneFailureIsNamedCountedAndFailsTheRun) {
    const Printed r =
        runAll({passing("precedence"), Check::that("bad shortcut", [] { return false; }), passing("power")});
    // The wording stays plural for a single failure, and passing checks print no line of their
    // own.
    EXPECT_EQ(r.lines, QStringList({"FAIL: bad shortcut", "1 checks failed"}));
    EXPECT_EQ(r.status, 1);
}

TEST(ChecksRunner, AllPassingPrintsOnlyTheClosingLine) {
    const Printed r = runAll({passing("a"), passing("b")});
    EXPECT_EQ(r.lines, QStringList({"All checks passed"}));
    EXPECT_EQ(r.status, 0);
}

TEST(ChecksRunner, EveryFailureIsReportedAndTheRunGoesOn) {
    int ranAfter = 0;
    // The second check shows that a failure line carries the text given to the Recorder, not the
    // check's name "measured".
    const Printed r = runAll({
        Check::that("first", [] { return false; }),
        {"measured", [](Recorder& rec) { rec.check(false, "terminal runs a command (output: \"x\")"); }},
        Check::that("last",
                    [&] {
                        ++ranAfter;
                        return true;
                    }),
    });
    EXPECT_EQ(r.lines,
              QStringList({"FAIL: first", "FAIL: terminal runs a command (output: \"x\")", "2 checks failed"}));
    EXPECT_EQ(ranAfter, 1);
    EXPECT_EQ(r.status, 1);
}

// A check without a verdict, or one that blows up, must not count as passed.
TEST(ChecksRunner, ChecksWithoutAVerdictFail) {
    // "silent" never touches its Recorder, "empty" has no function to call, and "throws" must not
    // let its exception leave run(). Each is reported under its own name, without the exception's
    // text.
    const Printed r = runAll({
        {"silent", [](Recorder&) {}},
        {"empty", nullptr},
        {"throws", [](Recorder&) { throw std::runtime_error("boom"); }},
        passing("after"),
    });
    EXPECT_EQ(r.lines, QStringList({"FAIL: silent", "FAIL: empty", "FAIL: throws", "3 checks failed"}));
    EXPECT_EQ(r.status, 1);
}

TEST(ChecksRunner, SkipsAndNotesPrintButCountNeitherWay) {
    bool locked = false;
    // The note reads locked through a reference when it runs, so one Check serves both runs: an
    // empty string prints nothing, a filled one prints its line.
    const auto lockedNote = Check::note([&] { return locked ? QString("(the screen reads as locked)") : QString(); });
    const Printed quiet =
        runAll({lockedNote, {"CPU temperature", [](Recorder& rec) { rec.skip("(skipped: no sensor)"); }}});
    EXPECT_EQ(quiet.lines, QStringList({"(skipped: no sensor)", "All checks passed"}));
    EXPECT_EQ(quiet.status, 0);

    locked = true;
    const Printed noisy = runAll({lockedNote, Check::that("face", [] { return false; })});
    EXPECT_EQ(noisy.lines, QStringList({"(the screen reads as locked)", "FAIL: face", "1 checks failed"}));
}

TEST(ChecksRunner, BlocksKeepTheirOrderAndNamesAreUnique) {
    const QList<Checks::Block>& blocks = DiagnosticRuns::checkBlocks();
    // Fatal on purpose: first() and last() below need a list that is not empty.
    ASSERT_EQ(blocks.size(), 12);
    EXPECT_EQ(blocks.first().name, "parsers and formatters");
    EXPECT_EQ(blocks.last().name, "usage statistics, energy and units");
    QSet<QString> names;
    for (const Check& c : DiagnosticRuns::allChecks()) {
        // Notes give no verdict, so the rules on name, body and uniqueness apply to the other
        // checks only.
        if (c.noteOnly) continue;
        EXPECT_FALSE(c.name.isEmpty());
        EXPECT_TRUE(c.body != nullptr) << c.name.toStdString();
        EXPECT_FALSE(names.contains(c.name)) << c.name.toStdString();
        names.insert(c.name);
    }
}
