// The connectivity, network totals and Spaces rows, and the byte counts they show.
#include "settings/ConnectivityRows.h"
#include "settings/NetworkTotalsRows.h"
#include "settings/RowHeader.h"
#include "settings/SimpleRow.h"
#include "settings/SpacesRows.h"

#include "core/ByteCount.h"
#include "settings/SettingsDivider.h"
#include "ui/TextBlock.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// A model stand-in: what the rows asked to hear, called as a publish would.
struct Notifier {
    // Callbacks are only added, so changed() may be called only while the rows that subscribed are
    // alive.
    QList<std::function<void()>> watchers;
    void changed() {
        for (const auto& w : watchers) w();
    }
};

QString value(const SimpleRow* row) { return row->value()->text(); }

} // namespace

TEST(ByteCount, DecimalUnits) {
    // Units step by 1000. Bytes and KB show whole numbers (1499 gives 1 KB, 1500 gives 2 KB), MB
    // has one decimal and GB upwards two, with trailing zeros dropped, as in 1.2 TB. 999999 would
    // round to 1000 KB, so it moves up to 1 MB. The last case is the largest quint64.
    const std::pair<quint64, const char*> cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {532, "532 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {20000, "20 KB"},
        {999499, "999 KB"},
        {999999, "1 MB"},
        {1500000, "1.5 MB"},
        {2000000, "2 MB"},
        {1234567890, "1.23 GB"},
        {1200000000000, "1.2 TB"},
        {18446744073709551615ull, "18.45 EB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(ByteCount::decimal(bytes), text) << bytes;
}

TEST(NetworkRows, ConnectivityShowsTheAirPodsAndTheNetwork) {
    Notifier model;
    QString airPods = QString::fromUtf8("—");
    std::optional<QString> ssid;
    int refreshes = 0;
    ConnectivityRows::Source source;
    // The source reads the test's variables by reference, so an assignment below changes what the
    // rows will read, but they show it only after model.changed().
    source.airPods = [&] { return airPods; };
    source.ssid = [&] { return ssid; };
    source.refresh = [&] { ++refreshes; };
    source.watch = [&](QObject*, std::function<void()> changed) { model.watchers << changed; };
    ConnectivityRows rows(source);
    EXPECT_EQ(value(rows.airPodsRow()), QString::fromUtf8("—"));
    // An empty optional stands for no network and has its own text.
    EXPECT_EQ(value(rows.wifiRow()), "Not connected");
    // Two rows need a single divider, between them.
    EXPECT_EQ(rows.findChildren<SettingsDivider*>().size(), 1);
    EXPECT_EQ(rows.findChildren<SettingsDivider*>()[0]->inset(), 52);

    rows.show();
    EXPECT_EQ(refreshes, 1) << "coming on screen asks for fresh state";
    airPods = "Not paired";
    ssid = "Lab Net";
    model.changed();
    EXPECT_EQ(value(rows.airPodsRow()), "Not paired");
    EXPECT_EQ(value(rows.wifiRow()), "Lab Net");
    rows.hide();
    rows.show();
    // The count goes up on each showing, not just the first.
    EXPECT_EQ(refreshes, 2);
}

TEST(NetworkRows, TotalsForEachPeriod) {
    Notifier model;
    QHash<QString, NetworkTotalsRows::Totals> totals;
    NetworkTotalsRows::Source source;
    // QHash::value gives a default Totals for a missing period, so the empty hash reads as zero
    // both ways.
    source.totals = [&](const QString& period) { return totals.value(period); };
    source.watch = [&](QObject*, std::function<void()> changed) { model.watchers << changed; };
    NetworkTotalsRows rows(source);
    ASSERT_EQ(rows.rows().size(), 4);
    EXPECT_EQ(rows.findChildren<SettingsDivider*>().size(), 4) << "a divider after every period, the last too";
    QStringList titles;
    for (const SimpleRow* r : rows.rows()) {
        titles << r->header()->title()->text();
        EXPECT_EQ(value(r), "Zero KB down · Zero KB up");
    }
    // The rows must come in the order of periods(), which the checks by index below rely on.
    EXPECT_EQ(titles, NetworkTotalsRows::periods());
    totals["Today"] = {1500000, 20000};
    // 2^33 is 8589934592 bytes, too large for 32 bits, and shows as 8.59 GB; 999 is the last count
    // still written in bytes.
    totals["This Year"] = {(quint64(1) << 33), 999};
    model.changed();
    EXPECT_EQ(value(rows.rows()[0]), QString::fromUtf8("1.5 MB down · 20 KB up"));
    EXPECT_EQ(value(rows.rows()[3]), QString::fromUtf8("8.59 GB down · 999 bytes up"));
    EXPECT_EQ(NetworkTotalsRows::periods(), (QStringList{"Today", "This Week", "This Month", "This Year"}));
}

TEST(NetworkRows, SpacesNameAndCount) {
    QString name = "Desktop 2";
    int count = 3;
    // The two functions are the name and the count, in that order. There is no watch function
    // here, so changed values show once the rows are shown.
    SpacesRows rows({[&] { return name; }, [&] { return count; }});
    EXPECT_EQ(value(rows.currentRow()), "Desktop 2");
    EXPECT_EQ(value(rows.countRow()), "3");
    count = 0;
    name = "Desktop 1";
    rows.show(); // drawn anew
    EXPECT_EQ(value(rows.currentRow()), "Desktop 1");
    EXPECT_EQ(value(rows.countRow()), "1") << "no Spaces data still shows one";
}
