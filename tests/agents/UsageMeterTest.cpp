// The usage meter: its day list, streaks, change and age texts, the agents' rows, one transcript's
// summary, the pass over a projects tree with its cache, and the refresh gate.
#include "agents/AIUsage.h"

#include "core/DayKey.h"
#include "platform/base/Clock.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Builds one assistant line of a transcript. An empty argument leaves its field out altogether
// rather than writing an empty string, which is how the tests get replies without ids, time or
// model. The closing newline matters, because a line without one counts as unfinished.
QByteArray reply(const QByteArray& id, const QByteArray& request, qint64 input, const QByteArray& timestamp,
                 const QByteArray& model = "claude-sonnet-4") {
    QByteArray line = R"({"type":"assistant",)";
    // Each optional field brings its own trailing comma. The JSON stays valid whichever are left
    // out, because an object that is always written follows them.
    if (!request.isEmpty()) line += R"("requestId":")" + request + R"(",)";
    if (!timestamp.isEmpty()) line += R"("timestamp":")" + timestamp + R"(",)";
    line += R"("message":{)";
    if (!id.isEmpty()) line += R"("id":")" + id + R"(",)";
    if (!model.isEmpty()) line += R"("model":")" + model + R"(",)";
    // Only input tokens are written, so each expected cost is a single multiplication: a million
    // for this default model is 3 dollars.
    line += R"("usage":{"input_tokens":)" + QByteArray::number(input) + "}}}\n";
    return line;
}

// Converted to UTC with milliseconds. The fraction is needed: a stamp without one is not read as
// its own time but counts as now.
QByteArray stamp(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs).toUtf8(); }

// Sets a file's modification time to the second, as a backup tool would put it back.
void setTime(const QString& path, const QDateTime& t) {
    timespec times[2];
    // Access and modification time are both set, with the nanoseconds at zero, so setting the same
    // second twice gives the same stamp.
    times[0].tv_sec = times[1].tv_sec = t.toSecsSinceEpoch();
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // An ASSERT in a helper leaves only the helper: the test is marked as failed but goes on
    // running.
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The tests' "now": a fixed noon, so no run meets midnight between its replies and its totals.
const QDateTime kNoon(QDate(2026, 5, 14), QTime(12, 0));

} // namespace

TEST(UsageMeter, PureRules) {
    // The list must step by calendar date. Stepping back in blocks of 24 hours could miss a
    // midnight where the clocks change.
    const QDateTime now = QDateTime(QDate(2026, 3, 29), QTime(12, 0)); // a DST change in much of Europe
    const QList<AIUsage::Day> days = AIUsage::lastDays(30, now);
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days.last().date, QDate(2026, 3, 29).startOfDay());
    // Today is one of the 30, so the first is 29 days back: 28 days to 1 March, and one more to 28
    // February.
    EXPECT_EQ(days.first().date, QDate(2026, 2, 28).startOfDay());
    EXPECT_TRUE(AIUsage::lastDays(0, now).isEmpty());
    EXPECT_EQ(AIUsage::totals({{now, 5, 1.5}, {now, 7, 0.5}}), (AIUsage::Totals{12, 2.0}));

    // The pair is the current run, then the longest. The last flag is today, and an idle today
    // does not end the run: here it is passed over and the single active day before it gives 1,
    // while the three in the middle give the longest. Where today is active, it counts itself.
    EXPECT_EQ(AIUsage::streak({true, true, false, true, true, true, false, true, false}), std::pair(1, 3));
    EXPECT_EQ(AIUsage::streak({false, true, true}), std::pair(2, 2));
    EXPECT_EQ(AIUsage::streak({true, false}), std::pair(1, 1));
    EXPECT_EQ(AIUsage::streak({}), std::pair(0, 0));

    // A rounded percentage against the second value. Nothing comes back for a change of about 2 %,
    // nor when the base is zero or not a number, where no percentage exists. A fall to zero is a
    // true -100.
    EXPECT_EQ(AIUsage::change(51.62, 11.9), 334);
    EXPECT_EQ(AIUsage::change(10, 10.2), std::nullopt);
    EXPECT_EQ(AIUsage::change(5, 0), std::nullopt);
    EXPECT_EQ(AIUsage::change(0, 10), -100);
    EXPECT_EQ(AIUsage::change(1, std::nan("")), std::nullopt);

    // Whole units, rounded down: 59 seconds are still "now", and 90,000 seconds, 25 hours, are one
    // day. The last one lies a minute ahead, as a clock set back could leave it, and reads "now"
    // rather than a negative age.
    const std::pair<qint64, const char*> ages[] = {
        {59, "now"}, {61, "1m ago"}, {3600, "1h ago"}, {90000, "1d ago"}, {-60, "now"}};
    for (const auto& [seconds, text] : ages) EXPECT_EQ(AIUsage::ago(now.addSecs(-seconds), now), text) << seconds;

    // Five seconds old counts as working, while the 25 seconds used further down do not. The
    // project is named by the part after the last dash of its folder, or by the whole name when it
    // has no dash.
    const AIUsage::Activity recent{now.addSecs(-5), "m", "-Users-me-src-demo"};
    // Only the latest activity is known by name, so the other sessions are summed up in one idle
    // row: 3 running give "2 more sessions", 2 give the singular.
    EXPECT_EQ(AIUsage::agentRows(3, recent, now), (QList<AIUsage::Agent>{{"demo", true}, {"2 more sessions", false}}));
    EXPECT_EQ(AIUsage::agentRows(2, recent, now), (QList<AIUsage::Agent>{{"demo", true}, {"1 more session", false}}));
    EXPECT_EQ(AIUsage::agentRows(1, AIUsage::Activity{now.addSecs(-25), "m", "plain"}, now),
              (QList<AIUsage::Agent>{{"plain", false}}));
    // With nothing running, recent activity alone gives no row. In the same way, sessions without
    // a project name give none.
    EXPECT_TRUE(AIUsage::agentRows(0, recent, now).isEmpty());
    EXPECT_TRUE(AIUsage::agentRows(2, AIUsage::Activity{now, "m", ""}, now).isEmpty());
}

TEST(UsageMeter, OneTranscript) {
    QTemporaryDir dir;
    const QDateTime now = kNoon;
    const QString path = dir.path() + "/s.jsonl";
    const QByteArray yesterday = stamp(now.addDays(-1));
    const QByteArray earlier = stamp(now.addSecs(-5));
    // Today's 4,000 come from the two replies without ids, 1,000 each, and the 2,000 of "b". A
    // reply with ids counts once, by its first line: "a" adds one million, not three, and "z"
    // stays at 0 because its 500 arrive under a key already seen. The last line is complete JSON
    // and lacks only its newline, yet its 9,999 are left out, as the writer may not be done with
    // it.
    writeFile(path, reply("a", "r1", 1000000, yesterday) + reply("a", "r1", 1000000, yesterday) +
                        reply("a", "r1", 1000000, yesterday) +                          // one reply, three lines
                        reply("", "", 1000, earlier) + reply("", "", 1000, earlier) +   // no ids: each
                        reply("z", "r9", 0, earlier) + reply("z", "r9", 500, earlier) + // zero keeps its key
                        reply("b", "r2", 2000, "2026-10-28T10:00:00Z") +                // no fraction: today
                        reply("c", "r3", 3000, {}, {}) +                                // no model, no time
                        R"({"type":"user","message":{"content":"no usage here"}})"
                        "\n" +
                        reply("d", "r4", 9999, stamp(now)).chopped(1)); // unfinished
    const AIUsage::FileScan scan = AIUsage::claudeFile(path, now);
    const QString today = DayKey::of(now), before = DayKey::of(now.addDays(-1));
    // value() gives an empty entry for a missing day or model, so a failed scan shows up as a
    // wrong number and not as a crash.
    EXPECT_EQ(scan.days.value(before).value("claude-sonnet-4").tokens, 1000000);
    EXPECT_EQ(scan.days.value(today).value("claude-sonnet-4").tokens, 4000);
    EXPECT_EQ(scan.days.value(today).value("").tokens, 3000);
    // A reply without a model is kept under an empty name and priced at 3 dollars per million
    // input tokens, the same rate as the sonnet replies.
    EXPECT_DOUBLE_EQ(scan.days.value(today).value("").cost, 3000 * 3 / 1e6);
    ASSERT_TRUE(scan.last);
    // A stamp without a fraction counts as now, the latest; the later line at the same moment does
    // not replace it.
    EXPECT_EQ(scan.last->first, now);
    EXPECT_EQ(scan.last->second, "claude-sonnet-4");
}

// A transcript's counts as the fast reader takes them: negative, past 64 bits or absurd counts
// count nothing, so one line never adds or takes away millions.
TEST(UsageMeter, HostileCountsInATranscriptCountNothing) {
    QTemporaryDir dir;
    const QDateTime now(QDate(2026, 10, 28), QTime(12, 0));
    const QByteArray at = stamp(now.addSecs(-60));
    // Each bad count is paired with a good one where possible: the bad one must count as zero
    // while the good one still counts, so the line is not thrown away whole. 18446744073709551615
    // is the largest unsigned 64-bit number and would turn into -1 if forced into a signed one.
    // One billion is still accepted; two trillion is not.
    const struct {
        const char* what;
        QByteArray usage;
        qint64 tokens;
    } cases[] = {
        {"plain", R"({"input_tokens":1000,"output_tokens":500})", 1500},
        {"negative input", R"({"input_tokens":-4000000000000,"output_tokens":500})", 500},
        {"negative as a fraction-free float", R"({"input_tokens":-1.0e12,"output_tokens":7})", 7},
        {"past 64 bits", R"({"input_tokens":18446744073709551615,"output_tokens":9})", 9},
        {"absurd", R"({"cache_read_input_tokens":2000000000000,"output_tokens":3})", 3},
        {"at the most", R"({"input_tokens":1000000000})", 1000000000},
    };
    // Each case gets a file of its own. They share the same ids, which would count as one reply if
    // the lines stood in a single transcript.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString(c.what) + ".jsonl");
        writeFile(path, R"({"type":"assistant","requestId":"r","timestamp":")" + at +
                            R"(","message":{"id":"m","model":"claude-sonnet-4","usage":)" + c.usage + "}}\n");
        const AIUsage::FileScan scan = AIUsage::claudeFile(path, now);
        const auto day = scan.days.value(DayKey::of(now)).value("claude-sonnet-4");
        EXPECT_EQ(day.tokens, c.tokens);
        EXPECT_GE(day.cost, 0);
        // The largest accepted count is a billion input tokens at 3 dollars per million, 3,000
        // dollars. The small margin is for floating-point rounding.
        EXPECT_LE(day.cost, 3000 + 1e-9);
    }
}

TEST(UsageMeter, ThePassReadsOnlyWhatChanged) {
    QTemporaryDir home;
    const QString projects = home.path() + "/.claude/projects";
    const QDateTime now = kNoon;
    const QList<AIUsage::Day> window = AIUsage::lastDays(30, now);
    QStringList keys;
    // The same days as the window, as text keys; the totals are looked up by these.
    for (const AIUsage::Day& d : window) keys << DayKey::of(d.date);
    // Each file is dated when its last reply was written.
    const QString a = projects + "/-home-me-alpha/a.jsonl";
    writeFile(a, reply("a", "r1", 1000000, stamp(now.addSecs(-60))));
    setTime(a, now.addSecs(-60));
    // Hidden folders are searched too, and the file's own folder gives the project name, so the
    // latest project is expected to be ".hidden" and not the folder above it.
    const QString hidden = projects + "/-home-me-beta/.hidden/b.jsonl";
    writeFile(hidden, reply("b", "r2", 2000000, stamp(now.addSecs(-30))));
    setTime(hidden, now.addSecs(-30));
    // The ending is matched in lower case only. If this file were read, its five million would
    // show in the total and its time would make it the latest.
    const QString upper = projects + "/-home-me-beta/B.JSONL";
    writeFile(upper, reply("c", "r3", 5000000, stamp(now)));
    setTime(upper, now);
    // Its reply is stamped today, so only the file's own date keeps it out: a file last changed
    // before the window is taken to hold nothing for it.
    const QString old = projects + "/-home-me-gamma/old.jsonl";
    writeFile(old, reply("d", "r4", 7000000, stamp(now)));
    setTime(old, now.addDays(-40)); // modified before the window: never opened

    QHash<QString, AIUsage::CacheEntry> cache;
    // One million from the first file and two from the hidden one, 3 million in all and 9 dollars.
    // The hidden one is later by 30 seconds and so gives the latest activity. The cache holds just
    // these two; the skipped files get no entry.
    AIUsage::ClaudePass pass = AIUsage::claudePass(projects, window, keys, cache, now);
    EXPECT_EQ(pass.totals.value(DayKey::of(now)).tokens, 3000000);
    EXPECT_DOUBLE_EQ(pass.models.value("claude-sonnet-4"), 9);
    ASSERT_TRUE(pass.latest);
    EXPECT_EQ(pass.latest->project, ".hidden");
    EXPECT_EQ(cache.size(), 2);

    // Rewritten with the same size and put back at its time: the cache's figures stand.
    const QDateTime kept = QFileInfo(a).lastModified();
    // 9000000 has as many digits as 1000000, so the size stays the same and only the content
    // differs. If the file were opened again, the total would be 11 million instead of 3.
    writeFile(a, reply("a", "r1", 9000000, stamp(now.addSecs(-60))));
    setTime(a, kept);
    // Ties the entry to the time the file system now reports, so that the two are sure to match.
    cache[a].stamp = QFileInfo(a).lastModified();
    pass = AIUsage::claudePass(projects, window, keys, cache, now);
    EXPECT_EQ(pass.totals.value(DayKey::of(now)).tokens, 3000000);

    // Grown: read again from its start.
    QFile grow(a);
    // Appending changes the size, which is enough to drop the cached figures. The expected total
    // also holds the nine million written earlier and ignored until now, so the file is read from
    // its start and not just from where it had ended.
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write(reply("e", "r5", 1000, stamp(now)));
    // Closed before the time is set; a write flushed later would move the modification time again.
    grow.close();
    setTime(a, now);
    pass = AIUsage::claudePass(projects, window, keys, cache, now);
    EXPECT_EQ(pass.totals.value(DayKey::of(now)).tokens, 9000000 + 1000 + 2000000);

    // Deleted: it leaves the cache.
    ASSERT_TRUE(QFile::remove(a));
    // Only the cache matters here. The pass drops entries for files it no longer finds, otherwise
    // the cache would grow with each transcript ever deleted.
    AIUsage::claudePass(projects, window, keys, cache, now);
    EXPECT_EQ(cache.size(), 1);
}

TEST(UsageMeter, RefreshGateAndPublish) {
    QTemporaryDir home;
    const QString log = home.path() + "/.claude/projects/-home-me-demo/s.jsonl";
    writeFile(log, reply("a", "r1", 1000000, stamp(kNoon)));
    setTime(log, kNoon);
    // Set up before the meter, so that the meter runs on the test's time from its first step.
    ScopedManualClock time(kNoon.toUTC());
    // The second argument stands in for counting the running sessions and reports two.
    AIUsage meter(home.path(), [] { return 2; });
    // The day list is full before the first scan, with 30 days to draw and nothing in them.
    EXPECT_EQ(meter.claudeDays().size(), 30);
    // The home folder holds a .claude tree but no .codex one, so only the first provider counts as
    // installed.
    EXPECT_EQ(meter.providers().at(0), (AIUsage::Provider{"Claude", "sparkle", true}));
    EXPECT_FALSE(meter.providers().at(1).installed);

    QSignalSpy published(&meter, &AIUsage::changed);
    // The gate does not hold back the first refresh, forced or not. The scan has only started when
    // the call returns.
    meter.refresh(false);
    EXPECT_TRUE(meter.scanning());
    meter.refresh(true); // ignored while the scan runs
    meter.waitForScan();
    // wait() looks for a new signal only. If the result was already published, it runs out its
    // five seconds, and the finished scan then decides the check.
    ASSERT_TRUE(published.wait(5000) || !meter.scanning());
    EXPECT_FALSE(meter.scanning());
    EXPECT_EQ(meter.claudeToday().tokens, 1000000);
    EXPECT_EQ(meter.models(), (QList<AIUsage::ModelCost>{{"claude-sonnet-4", 3}}));
    // The name comes without its "claude-" prefix, unlike in the list of models above.
    EXPECT_EQ(meter.lastModel(), "sonnet-4");
    EXPECT_EQ(meter.agents(), (QList<AIUsage::Agent>{{"demo", true}, {"1 more session", false}}));

    time.clock.advance(10);
    meter.refresh(false); // within 20 s: nothing
    EXPECT_FALSE(meter.scanning());
    meter.refresh(true); // forced: scans
    EXPECT_TRUE(meter.scanning());
    meter.waitForScan();
    // Made only after the scan has ended, so the check depends on the result being published
    // later, from the event loop. If it were published inside waitForScan, this wait would time
    // out.
    QSignalSpy again(&meter, &AIUsage::changed);
    ASSERT_TRUE(again.wait(5000));
    EXPECT_FALSE(meter.scanning());
    // Each call counts, also the one ignored during the scan and the one held back by the gate.
    EXPECT_EQ(meter.refreshRequests(), 4);
}

TEST(UsageMeter, CodexLogs) {
    QTemporaryDir home;
    const QString sessions = home.path() + "/.codex/sessions";
    const QDateTime now = kNoon;
    const QList<AIUsage::Day> window = AIUsage::lastDays(30, now);
    QStringList keys;
    for (const AIUsage::Day& d : window) keys << DayKey::of(d.date);
    // Wraps a payload as one log line, with the time outside the payload, where the reader takes
    // it from.
    const auto event = [](const QByteArray& timestamp, const QByteArray& payload) {
        return R"({"timestamp":")" + timestamp + R"(","payload":)" + payload + "}\n";
    };
    const QByteArray t1 = stamp(now.addSecs(-3600)), t2 = stamp(now.addSecs(-1800));
    // The folders say December while the events are from May. They are still counted, so the dates
    // come from the events and not from the path.
    const QString older = sessions + "/2026/12/a.jsonl", newer = sessions + "/2026/12/b.jsonl";
    // Cached tokens are part of the input: of 10,000 input tokens 4,000 are cached and 6,000 are
    // not. The total of 10,500 is taken as given. An event without usage still updates the limits,
    // and one with a total of 0 adds nothing. In the last event 50 cached are cut to its 10 input
    // tokens, so all ten cost the cached rate, while its 100 tokens count in full.
    writeFile(older,
              event(t1, R"({"type":"token_count","info":{"last_token_usage":{"total_tokens":10500,)"
                        R"("input_tokens":10000,"cached_input_tokens":4000,"output_tokens":500}},)"
                        R"("rate_limits":{"primary":{"used_percent":40,"resets_at":1800000000,"resets_in_seconds":60},)"
                        R"("secondary":{"used_percent":10}}})") + // the $0.013 example; gpt-5 before any model
                  event(t1, R"({"type":"turn_context","model":"gpt-5-codex"})") +
                  event(t2, R"({"type":"token_count","info":null,"rate_limits":{"secondary":{"used_percent":12}}})") +
                  event(t2, R"({"type":"token_count","info":{"last_token_usage":{"total_tokens":0}}})") +
                  event(t2, R"({"type":"token_count","info":{"last_token_usage":{"total_tokens":100,)"
                            R"("input_tokens":10,"cached_input_tokens":50}}})")); // cached capped at input
    // The reading itself is older than those in the other log, but the file was changed later, and
    // that decides which log's session limit is shown. It has no weekly value, so that one comes
    // from the other log.
    writeFile(newer,
              event(stamp(now.addSecs(-7200)),
                    R"({"type":"token_count","rate_limits":{"primary":{"used_percent":55,"resets_in_seconds":600}}})"));
    setTime(older, now.addSecs(-600));
    setTime(newer, now.addSecs(-60));
    // 31 days old by its file date and therefore skipped, though its event is stamped now; its 999
    // tokens would show in the total.
    const QString stale = sessions + "/old.jsonl";
    writeFile(stale, event(stamp(now), R"({"type":"token_count","info":{"last_token_usage":{"total_tokens":999}}})"));
    setTime(stale, now.addDays(-31));

    const AIUsage::CodexPass pass = AIUsage::codexPass(sessions, window, keys, now);
    ASSERT_EQ(pass.days.size(), 30);
    const qint64 tokens = AIUsage::totals(pass.days).tokens;
    EXPECT_EQ(tokens, 10600);
    // The second part is ten tokens at 0.125 dollars per million. The margin is tighter than that
    // amount, so the cached rate is really tested.
    EXPECT_NEAR(AIUsage::totals(pass.days).cost, 0.013 + 10 * 0.125 / 1e6, 1e-12);
    ASSERT_TRUE(pass.last);
    EXPECT_EQ(pass.last->second, "gpt-5-codex"); // the later counted event, after the model was named
    // The later-modified log's snapshot wins; its reset counts from the event's own time.
    EXPECT_EQ(pass.session, 55);
    // Within one log the later value wins, 12 over 10, and it is kept although the newer log says
    // nothing about the week.
    EXPECT_EQ(pass.weekly, 12);
    ASSERT_TRUE(pass.resets);
    EXPECT_EQ(*pass.resets, now.addSecs(-7200).addSecs(600).toUTC());

    // resets_at wins over resets_in_seconds when both are there.
    setTime(newer, now.addDays(-40));
    const AIUsage::CodexPass one = AIUsage::codexPass(sessions, window, keys, now);
    EXPECT_EQ(one.resets, QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC));
    EXPECT_EQ(one.session, 40);
    // A missing folder is no error: the pass comes back without a last activity.
    EXPECT_FALSE(AIUsage::codexPass(home.path() + "/none", window, keys, now).last);
}

TEST(UsageMeter, CodexMoreRecentLendsItsTimeAndModel) {
    QTemporaryDir home;
    const QDateTime now = kNoon;
    ScopedManualClock time(now.toUTC());
    const QString claude = home.path() + "/.claude/projects/-home-me-demo/s.jsonl";
    // Five minutes old, so by its own time this session would be shown as idle.
    writeFile(claude, reply("a", "r1", 1000, stamp(now.addSecs(-300))));
    setTime(claude, now.addSecs(-300));
    const QString codex = home.path() + "/.codex/sessions/x.jsonl";
    // The model stands in the counted event itself here, with no turn_context line before it.
    writeFile(
        codex,
        R"({"timestamp":")" + stamp(now.addSecs(-5)) +
            R"(","payload":{"type":"token_count","model":"gpt-5-codex","info":{"last_token_usage":{"total_tokens":10}}}})"
            "\n");
    setTime(codex, now.addSecs(-5));
    // One session only, so no row for further sessions can follow.
    AIUsage meter(home.path(), [] { return 1; });
    QSignalSpy published(&meter, &AIUsage::changed);
    meter.refresh(true);
    meter.waitForScan();
    ASSERT_TRUE(published.wait(5000));
    // Shown in full: only "claude-" is cut from a name.
    EXPECT_EQ(meter.lastModel(), "gpt-5-codex");
    EXPECT_EQ(meter.agents(), (QList<AIUsage::Agent>{{"demo", true}})); // Claude Code's project, Codex's time
    EXPECT_EQ(meter.codexToday().tokens, 10);
    EXPECT_EQ(meter.providers().at(1).installed, true);
}
