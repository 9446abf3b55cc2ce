// The network model: Wi-Fi texts, the traffic history, the echo host and the speed test.
#include "monitors/Net.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"

#include "support/LoopbackHttpServer.h"
#include "support/OffMain.h"
#include "support/TestFiles.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>

namespace {

using Counters = NetCounters::Counters;

// A model on its own store with scripted counters and no Wi-Fi.
struct NetFixture : ::testing::Test {
    // Holds the settings file of the test that writes to disk, and is removed again with the
    // fixture.
    QTemporaryDir dir;
    // Net gets this as a raw pointer, so the store must outlive each Net on it. A Net built inside
    // a test body is gone before the fixture's members are.
    std::unique_ptr<Defaults> store = std::make_unique<Defaults>(QString());
    // The next reading a sample will see. Tests assign it between samples; an empty optional plays
    // a system that has no counters to give.
    std::optional<Counters> counters = Counters{0, 0};
    ScopedManualClock clock{QDateTime(QDate(2026, 3, 11), QTime(12, 0))}; // a Wednesday, local time
    UrlLoader loader;

    // The counters go in as a lambda on this fixture, so a Net already built sees later changes to
    // them. The store goes in as the pointer it is now: a test that replaces the store does so
    // before calling this.
    Net::Sources sources() {
        Net::Sources s;
        s.counters = [this] { return counters; };
        s.localIP = [] { return std::optional<QString>("192.168.1.20"); };
        s.defaults = store.get();
        s.loader = &loader;
        return s;
    }
    // Samples are added to a day only while this key is true, so the tests start with it on.
    void SetUp() override { store->set("network.history", true); }
};

} // namespace

// The rows fix which flag wins when several are set. An RSN key decides over a WPA one, PSK and
// SAE together give the mixed text, and 802.1X gives Enterprise from either word. The privacy bit
// alone is WEP, and flags that fit no text give a dash.
TEST(NetTexts, SecurityFromTheAccessPointFlags) {
    // The privacy bit belongs to the first word; the others are bits of the WPA and RSN words. For
    // example psk | ccmp is 0x108.
    constexpr quint32 privacy = 0x1, psk = 0x100, x8021 = 0x200, sae = 0x400, owe = 0x800, ccmp = 0x8;
    const struct {
        quint32 flags, wpa, rsn;
        const char* text;
    } cases[] = {
        {0, 0, 0, "Open"},
        {privacy, 0, 0, "WEP"},
        {privacy, psk | ccmp, 0, "WPA Personal"},
        {privacy, 0, psk | ccmp, "WPA2 Personal"},
        {privacy, psk, psk, "WPA2 Personal"}, // mixed WPA/WPA2 joins as WPA2
        {privacy, 0, sae | ccmp, "WPA3 Personal"},
        {privacy, 0, psk | sae | ccmp, "WPA2/WPA3 Personal"},
        {privacy, 0, x8021 | ccmp, "Enterprise"},
        {privacy, x8021, 0, "Enterprise"},
        {privacy, 0, 0x2000, "Enterprise"}, // Suite B
        {0, 0, owe, "—"},
        {privacy, 0, ccmp, "—"},
    };
    // The dash is not ASCII, hence fromUtf8. The three words printed on failure tell which row it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(Net::securityText(c.flags, c.wpa, c.rsn), QString::fromUtf8(c.text))
            << c.flags << " " << c.wpa << " " << c.rsn;
}

// The rows sit at or near the ends of each band: 2484 is still 2.4 GHz, 5885 still 5 GHz and 5955
// already 6 GHz. Zero and frequencies outside the three bands give no text rather than the nearest
// band.
TEST(NetTexts, BandFromTheFrequency) {
    const std::pair<quint32, std::optional<QString>> cases[] = {
        {2412, "2.4 GHz"}, {2484, "2.4 GHz"}, {5180, "5 GHz"},     {5885, "5 GHz"},       {5955, "6 GHz"},
        {7115, "6 GHz"},   {0, std::nullopt}, {900, std::nullopt}, {60480, std::nullopt},
    };
    for (const auto& [mhz, band] : cases) EXPECT_EQ(Net::bandText(mhz), band) << mhz;
}

TEST(NetTexts, SignalLevelsFromTheWirelessTable) {
    // Two heading lines come first, then one row per interface with status, link, level and noise.
    // The level is the third figure after the colon, and it may carry a trailing dot, as "-56."
    // does. The last line has no colon and has to be passed over.
    const QByteArray table = "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
                             " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
                             "wlp2s0: 0000   54.  -56.  -256        0      0      0      0     12        0\n"
                             " wlan1: 0000   70   216   0           0      0      0      0      0        0\n"
                             " wlan2: 0000   0    0     0           0      0      0      0      0        0\n"
                             "broken\n";
    const QHash<QString, int> levels = NetCounters::parseWireless(table);
    EXPECT_EQ(levels.value("wlp2s0"), -56);
    // The row says 216, which as a signed byte is 216 - 256 = -40.
    EXPECT_EQ(levels.value("wlan1"), -40) << "an unsigned byte level";
    EXPECT_FALSE(levels.contains("wlan2")) << "no level is no figure, not 0 dBm";
    // Neither the headings nor the broken line may leave an entry behind.
    EXPECT_EQ(levels.size(), 2);

    // The same table read through the file, found as net/wireless below the given root. A root
    // without that file gives an empty table, not an error.
    QTemporaryDir root;
    writeFile(root.filePath("net/wireless"), table);
    EXPECT_EQ(NetCounters::wirelessLevels(root.path()), levels);
    EXPECT_TRUE(NetCounters::wirelessLevels(root.filePath("none")).isEmpty());
}

// The answer is trimmed, and what is left must be an address as a whole, IPv4 or IPv6. Otherwise a
// login page that answers in place of the echo host would be shown as the address.
TEST(NetTexts, EchoAnswersAreShownOnlyAsAddresses) {
    EXPECT_EQ(Net::echoText(true, "203.0.113.7\n"), "203.0.113.7");
    EXPECT_EQ(Net::echoText(true, "  2001:db8::1 "), "2001:db8::1");
    EXPECT_EQ(Net::echoText(true, "<html><body>Sign in to the hotel Wi-Fi</body></html>"), "—");
    EXPECT_EQ(Net::echoText(true, ""), "—");
    // An address followed by more text is refused, not cut down to its valid start.
    EXPECT_EQ(Net::echoText(true, "203.0.113.7; rm -rf"), "—");
    // The first argument tells whether the fetch succeeded. When it did not, even a well-formed
    // body is ignored.
    EXPECT_EQ(Net::echoText(false, "203.0.113.7"), "—");
}

TEST(NetTexts, SpeedTestOutput) {
    // The figures are bits per second, shown as rounded megabits: 93512345.6 is 93.5 and becomes
    // 94, 11700000 is 11.7 and becomes 12.
    EXPECT_EQ(Net::speedText(R"({"download": 93512345.6, "upload": 11700000, "ping": 12.1})"),
              QString::fromUtf8("94 ↓ · 12 ↑ Mbps"));
    // A missing upload reads as 0, but without a numeric download there is no result at all, as
    // the next two lines show.
    EXPECT_EQ(Net::speedText(R"({"download": 50000000})"), QString::fromUtf8("50 ↓ · 0 ↑ Mbps"));
    EXPECT_EQ(Net::speedText(R"({"upload": 50000000})"), "Failed");
    EXPECT_EQ(Net::speedText(R"({"download": "fast"})"), "Failed");
    // Text that is not JSON, and JSON that is not an object, both end as a failed test.
    EXPECT_EQ(Net::speedText("Retrieving speedtest.net configuration...\nCannot retrieve"), "Failed");
    EXPECT_EQ(Net::speedText("[1, 2]"), "Failed");
}

// One Net goes through all the steps, because what a sample adds depends on the counters the
// sample before it left. The steps cannot be reordered without new figures.
TEST_F(NetFixture, SamplesAddTheTrafficSinceTheLastOneToTheDay) {
    Net net(sources());
    QSignalSpy changed(&net, &Net::changed);
    counters = Counters{1000, 500};
    net.sample(); // the first sample only learns the counters
    EXPECT_TRUE(net.days().isEmpty());
    EXPECT_EQ(changed.count(), 0);

    // 6000 - 1000 = 5000 and 800 - 500 = 300 go to the day, and the change is signalled once.
    counters = Counters{6000, 800};
    net.sample();
    EXPECT_EQ(net.days().value("2026-03-11"), (Net::Day{5000, 300}));
    EXPECT_EQ(changed.count(), 1);

    // Off: nothing is added and the last counters stay those of the last sample taken while on.
    store->set("network.history", false);
    // This reading must not become the new starting point, or the traffic of the time spent off
    // would be lost once the history is on again.
    counters = Counters{9000, 900};
    net.sample();
    EXPECT_EQ(net.days().value("2026-03-11"), (Net::Day{5000, 300}));
    store->set("network.history", true);
    // 10000 - 6000 = 4000 on top of 5000 gives 9000, and 1000 - 800 = 200 on top of 300 gives 500.
    counters = Counters{10000, 1000};
    net.sample();
    EXPECT_EQ(net.days().value("2026-03-11"), (Net::Day{9000, 500})) << "back on: the traffic since 6000/800";

    // An interface that went down starts its counters again: that sample adds nothing.
    counters = Counters{200, 100};
    // The counters are unsigned, so subtracting 10000 from 200 would wrap to a huge figure instead
    // of going negative.
    net.sample();
    EXPECT_EQ(net.days().value("2026-03-11"), (Net::Day{9000, 500}));
    // The low reading did become the starting point: 1200 - 200 = 1000 and 150 - 100 = 50 are
    // added.
    counters = Counters{1200, 150};
    net.sample();
    EXPECT_EQ(net.days().value("2026-03-11"), (Net::Day{10000, 550}));

    // Just after midnight the whole minute goes to the new day, which starts from nothing.
    clock.clock.setNow(QDateTime(QDate(2026, 3, 12), QTime(0, 0, 30)));
    // 1300 - 1200 = 100 and 160 - 150 = 10. The difference still reaches back to the last sample
    // of the day before, which itself stays as it was.
    counters = Counters{1300, 160};
    net.sample();
    EXPECT_EQ(net.days().value("2026-03-12"), (Net::Day{100, 10}));
    EXPECT_EQ(net.days().value("2026-03-11"), (Net::Day{10000, 550}));

    // No counters: no sample at all.
    counters.reset();
    net.sample();
    // Still just the 11th and the 12th, with no entry made for the missing reading.
    EXPECT_EQ(net.days().size(), 2);
}

TEST_F(NetFixture, CountsBeyond32BitsSurviveTheSettingsFile) {
    const QString path = dir.filePath("Lumbra.conf");
    // Replaces the fixture's store with one on a real file. This has to come before sources(),
    // which hands out the pointer, and the history key must be set anew on it.
    store = std::make_unique<Defaults>(path);
    store->set("network.history", true);
    // 4294967296 + 12345 = 4294979641. Cut to 32 bits anywhere on the way it would come back as
    // 12345, which the checks below would catch.
    const quint64 big = (quint64(1) << 32) + 12345;
    {
        // The block ends this Net before the file is read again. Its first sample at 0/0 makes the
        // second one add the full counters.
        Net net(sources());
        counters = Counters{0, 0};
        net.sample();
        counters = Counters{big, 3 * big};
        net.sample();
        // Puts the day into the file now, so that the second store can find it there.
        store->sync();
    }
    // A separate store on the same path, so the figures come from the file and not from the first
    // store's memory.
    Defaults reread(path);
    Net::Sources s = sources();
    s.defaults = &reread;
    Net again(s);
    EXPECT_EQ(again.days().value("2026-03-11"), (Net::Day{big, 3 * big}));
    // Today is still the 11th, as the fixture's clock has not moved.
    EXPECT_EQ(again.totals("Today"), (Net::Totals{big, 3 * big}));
}

TEST(NetHistory, StoredDaysThatAreNotTwoNumbersAreLeftOut) {
    // Counts are accepted as strings and as numbers alike. An entry that fails is dropped on its
    // own and does not take the good ones with it.
    const QVariantMap stored{
        {"2026-03-10", QVariantList{"100", "20"}}, {"2026-03-09", QVariantList{qulonglong(7), qulonglong(8)}},
        {"2026-03-08", QVariantList{"5"}},       // short
        {"2026-03-07", QVariantList{"x", "1"}},  // not a number
        {"2026-03-06", QVariantList{"-5", "1"}}, // negative
        {"2026-03-05", QString("100,20")},       // not a list
    };
    const Net::Days days = Net::readDays(stored);
    EXPECT_EQ(days.keys(), (QStringList{"2026-03-09", "2026-03-10"}));
    // A value that is missing or is no map gives an empty history.
    EXPECT_TRUE(Net::readDays(QVariant()).isEmpty());
    EXPECT_TRUE(Net::readDays(QString("junk")).isEmpty());
}

TEST(NetHistory, DayTexts) {
    EXPECT_EQ(Net::readDay("2026-03-01"), QDate(2026, 3, 1));
    EXPECT_EQ(Net::readDay("1999-12-31"), QDate(1999, 12, 31));
    // The text must be a real date in exactly ten characters with ASCII digits. No padding, other
    // separators or short months are let through, nor the full-width digits of the last entry.
    for (const char* bad :
         {"2026-02-30", "2026-13-01", "2026-3-01", "2026/03/01", "2026-03-0x", " 2026-03-01", "", "２０２６-03-01"})
        EXPECT_FALSE(Net::readDay(QString::fromUtf8(bad)).isValid()) << bad;
    // The way back gives the same form with its leading zeros, and 23:59 still belongs to the day
    // that is ending.
    EXPECT_EQ(Net::dayText(QDateTime(QDate(2026, 3, 1), QTime(23, 59))), "2026-03-01");
}

TEST(NetHistory, TotalsByPeriod) {
    // The first figures of the real days are distinct powers of two, so a sum tells exactly which
    // days went in: 7 can only be 1 + 2 + 4. The second figures are ten times the first.
    const Net::Days days{
        {"2026-03-01", {1, 10}},      // Sunday, the 1st
        {"2026-03-02", {2, 20}},      // Monday
        {"2026-03-04", {4, 40}},      // Wednesday: today
        {"2026-02-28", {8, 80}},      // last month, Saturday
        {"2025-12-31", {16, 160}},    // last year
        {"not a day", {1000, 1000}},  // never counts
        {"2026-02-30", {2000, 2000}}, // no such day
    };
    const QDate today(2026, 3, 4);
    const QLocale monday(QLocale::German, QLocale::Germany);
    const QLocale sunday(QLocale::English, QLocale::UnitedStates);
    // The week tests mean nothing unless the two locales really start their weeks on different
    // days, so this is settled first.
    ASSERT_EQ(monday.firstDayOfWeek(), Qt::Monday);
    ASSERT_EQ(sunday.firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(Net::totalsOf(days, "Today", today, monday), (Net::Totals{4, 40}));
    // Monday 2 and Wednesday 4 make 6; a week that starts on Sunday also takes in the 1st and
    // makes 7.
    EXPECT_EQ(Net::totalsOf(days, "This Week", today, monday), (Net::Totals{6, 60})) << "Monday 2nd to Sunday 8th";
    EXPECT_EQ(Net::totalsOf(days, "This Week", today, sunday), (Net::Totals{7, 70})) << "Sunday 1st to Saturday 7th";
    EXPECT_EQ(Net::totalsOf(days, "This Month", today, monday), (Net::Totals{7, 70}));
    // 1 + 2 + 4 + 8 = 15: February joins in and last year stays out. A period name that is not
    // known is treated the same way as the year.
    EXPECT_EQ(Net::totalsOf(days, "This Year", today, monday), (Net::Totals{15, 150}));
    EXPECT_EQ(Net::totalsOf(days, "anything else", today, monday), (Net::Totals{15, 150}));
    // On the 1st only that day counts for the month; a week can reach back into the month before.
    Net::Days untilThe1st = days;
    // With the later days taken out, the history ends on the 1st, as it would on that day.
    untilThe1st.remove("2026-03-02");
    untilThe1st.remove("2026-03-04");
    EXPECT_EQ(Net::totalsOf(untilThe1st, "This Month", QDate(2026, 3, 1), monday), (Net::Totals{1, 10}));
    // The week from Monday 23 February to Sunday 1 March holds 8 and 1, so 9. The 2nd is in the
    // table but belongs to the next week.
    EXPECT_EQ(Net::totalsOf(days, "This Week", QDate(2026, 3, 1), monday), (Net::Totals{9, 90}));
    EXPECT_EQ(Net::totalsOf({}, "Today", today, monday), (Net::Totals{0, 0}));
}

TEST_F(NetFixture, ClearingTheHistoryForgetsEveryDayAndTheKey) {
    // Stored before the Net is built, so that it starts with a history it did not sample itself.
    store->set("net.days", QVariantMap{{"2026-03-11", QVariantList{"5", "6"}}});
    Net net(sources());
    EXPECT_EQ(net.totals("Today"), (Net::Totals{5, 6}));
    QSignalSpy changed(&net, &Net::changed);
    net.clearHistory();
    EXPECT_TRUE(net.days().isEmpty());
    // The key itself goes, rather than staying behind with an empty map.
    EXPECT_FALSE(store->hasStored("net.days"));
    EXPECT_EQ(changed.count(), 1) << "the totals redraw";
    EXPECT_EQ(net.totals("This Year"), (Net::Totals{0, 0}));
}

TEST_F(NetFixture, ThePublicAddressComesFromTheEchoHostOnce) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // Must be set before the first poll, which sends the request.
    store->set("net.echoHost", server.base() + "/");
    server.route("/", LoopbackHttpServer::Reply::withStatus(200, "203.0.113.7\n"));

    Net net(sources());
    net.poll();
    // The ellipsis stands for a request under way. The answer can only arrive once the event loop
    // runs, which the wait below lets it do.
    EXPECT_EQ(net.publicIP(), QString::fromUtf8("…"));
    EXPECT_EQ(net.localIP(), "192.168.1.20");
    ASSERT_TRUE(QTest::qWaitFor([&] { return net.publicIP() != QString::fromUtf8("…"); }, 5000));
    EXPECT_EQ(net.publicIP(), "203.0.113.7");
    net.poll();
    // Lets work that the second poll might have queued run, so that a second request would show in
    // the count.
    settleQueued();
    EXPECT_EQ(server.requests().size(), 1) << "fetched once per run";

    // What the echo host can answer instead of an address.
    const struct {
        LoopbackHttpServer::Reply reply;
        const char* shown;
    } cases[] = {
        {LoopbackHttpServer::Reply::withStatus(200, "<html><head><title>Portal</title></head></html>", "text/html"),
         "—"},
        {LoopbackHttpServer::Reply::withStatus(200, QByteArray(1 << 20, '1')), "—"},
        {LoopbackHttpServer::Reply::withStatus(500, "oops"), "—"},
        {LoopbackHttpServer::Reply::withStatus(200, " 198.51.100.2 "), "198.51.100.2"},
    };
    // fetchPublicIP asks each time it is called, unlike a poll. The wait depends on it putting the
    // ellipsis back at once: otherwise the loop would read the answer of the row before. The
    // second row's body is a megabyte of digits, which is no address either.
    for (const auto& c : cases) {
        server.route("/", c.reply);
        net.fetchPublicIP();
        ASSERT_TRUE(QTest::qWaitFor([&] { return net.publicIP() != QString::fromUtf8("…"); }, 5000));
        EXPECT_EQ(net.publicIP(), QString::fromUtf8(c.shown)) << c.reply.body.left(40).toStdString();
    }

    // No server at all.
    store->set("net.echoHost", "http://127.0.0.1:1/");
    net.fetchPublicIP();
    ASSERT_TRUE(QTest::qWaitFor([&] { return net.publicIP() != QString::fromUtf8("…"); }, 5000));
    EXPECT_EQ(net.publicIP(), QString::fromUtf8("—"));
}

// The system's address listing is read on a worker: a poll returns while the read still waits, a
// poll meanwhile starts no second read, and the address shows once the read is done.
TEST_F(NetFixture, TheLocalAddressIsReadOffTheMainThreadOneReadAtATime) {
    // Holds the worker inside its read, so that the test decides when the read ends.
    QSemaphore release;
    // Written on the worker and read on the main thread, hence atomic.
    std::atomic<int> reads = 0;
    std::atomic<bool> onMain = false;
    QThread* main = QThread::currentThread();
    Net::Sources s = sources();
    s.localIPOnWorker = true;
    s.localIP = [&] {
        ++reads;
        if (QThread::currentThread() == main) onMain = true;
        // The time limit frees the worker even if the test gives up before its release.
        release.tryAcquire(1, 10000);
        return std::optional<QString>("10.0.0.7");
    };
    Net net(s);
    net.showSamplePublicIP("203.0.113.24"); // no echo request
    net.poll();
    // This poll falls into the first read. It must be dropped, not queued, or the count below
    // would reach 2.
    net.poll();
    EXPECT_FALSE(net.localIP().has_value()) << "not waited for";
    // One permit lets exactly one read finish.
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return net.localIP().has_value(); }, 10000));
    EXPECT_EQ(net.localIP(), "10.0.0.7");
    EXPECT_EQ(reads.load(), 1);
    EXPECT_FALSE(onMain.load());
    net.poll(); // the next poll reads again
    // A semaphore keeps its permit, so it does not matter whether the worker is already waiting.
    release.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads.load() == 2; }, 10000));
    // The source lambda refers to locals of this test, so the worker must be done before they go.
    QThreadPool::globalInstance()->waitForDone();
}

// The diagnostic modes' sample address stands, and the echo host is never asked for another.
TEST_F(NetFixture, ASamplePublicAddressKeepsTheEchoHostUnasked) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    store->set("net.echoHost", server.base() + "/");
    server.route("/", LoopbackHttpServer::Reply::withStatus(200, "198.51.100.2\n"));

    Net net(sources());
    // Comes before the first poll, which would otherwise ask the echo host.
    net.showSamplePublicIP("203.0.113.24");
    net.poll();
    // Even the direct request is held back, not just the one a poll makes.
    net.fetchPublicIP();
    settleQueued();
    EXPECT_EQ(net.publicIP(), "203.0.113.24");
    EXPECT_EQ(net.localIP(), "192.168.1.20");
    EXPECT_TRUE(server.requests().isEmpty());
}

namespace {

// A speedtest-cli stand-in in a folder of its own.
QString fakeSpeedTest(const QTemporaryDir& dir, const QByteArray& output) {
    const QString path = dir.filePath("speedtest-cli");
    // The script exits with 2 unless its first argument is --json, so a run with other arguments
    // shows as a failure. The quotes around EOF keep the shell from expanding anything in the
    // output.
    writeFile(path, "#!/bin/sh\n[ \"$1\" = --json ] || exit 2\ncat <<'EOF'\n" + output + "\nEOF\n");
    // Without the execute permission the file would not be taken for a program on PATH.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// The program is found on PATH, as an installed one would be.
struct ScopedPath {
    // The old value is saved in the initializer, before the body overwrites it.
    explicit ScopedPath(const QString& path) : previous(qgetenv("PATH")) { qputenv("PATH", path.toUtf8()); }
    ~ScopedPath() { qputenv("PATH", previous); }
    QByteArray previous;
};

TEST_F(NetFixture, TheSpeedTestRunsOffTheMainThreadAndShowsItsFigures) {
    const struct {
        QByteArray output;
        const char* speed;
    } cases[] = {
        {R"({"download": 187654321.0, "upload": 23456789.0, "ping": 9.8})", "188 ↓ · 23 ↑ Mbps"},
        {R"({"download": 187654321.0})", "188 ↓ · 0 ↑ Mbps"},
        {"ERROR: Unable to connect to servers to test latency.", "Failed"},
    };
    for (const auto& c : cases) {
        QTemporaryDir bin;
        fakeSpeedTest(bin, c.output);
        // Declared before the Net, so PATH is put back only after the Net is gone.
        ScopedPath path(bin.path() + ":/usr/bin:/bin"); // the stand-in needs cat
        Net net(sources());
        net.speedTest();
        // The call returns with the test still running and no figures yet, so it has not waited
        // for the program.
        EXPECT_TRUE(net.testing());
        EXPECT_FALSE(net.speed());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !net.testing(); }, 10000));
        // 187654321 is 187.7 megabits and shows as 188; 23456789 is 23.5 and shows as 23.
        EXPECT_EQ(net.speed(), QString::fromUtf8(c.speed));
    }
    // Not installed anywhere on PATH.
    QTemporaryDir empty;
    // An empty folder as the whole PATH hides a speedtest-cli that the machine itself may have.
    ScopedPath path(empty.path());
    Net net(sources());
    net.speedTest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !net.testing(); }, 10000));
    EXPECT_EQ(net.speed(), "Failed");
}
