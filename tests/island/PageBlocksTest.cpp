// Card, StatRow and TempLine: the building blocks of the header pages.
#include "island/TempLine.h"
#include "ui/Card.h"
#include "ui/StatRow.h"

#include "monitors/SystemStats.h"
#include "platform/files/Defaults.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The source directory is compiled in as a literal, so the fixtures are found whatever directory
// the tests run from.
QString sys(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/sys/") + name; }

// The click goes to the child under the point, with the point mapped into it, or to the widget
// itself where there is none.
void click(QWidget* w, QPoint at) {
    QTest::mouseClick(w->childAt(at) ? w->childAt(at) : w, Qt::LeftButton, {},
                      w->childAt(at) ? w->childAt(at)->mapFrom(w, at) : at);
}

// A model sampled once from a fixture /sys.
void sampled(SystemStats& s) {
    // The sample may arrive after poll() returns, so a non-empty volume list is taken as the sign
    // that it has. A timeout ends just this helper, and the caller runs on.
    s.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.volumes().isEmpty(); }, 5000));
}

} // namespace

TEST(StatRow, PercentIsTheWholeNumberBelowTheFraction) {
    // Neither plain flooring nor rounding passes: flooring turns 0.57 into 56, and rounding turns
    // 0.999 into 100. Values above 1 are not capped, and a missing or non-finite one gives a dash.
    const std::pair<std::optional<double>, const char*> cases[] = {
        {0.57, "57%"}, // 0.57 × 100 is 56.99999999999999 in floating point
        {0.29, "29%"},
        {0.999, "99%"},
        {1.0, "100%"},
        {0.004, "0%"},
        {0.0, "0%"},
        {0.995, "99%"},
        {0.123456, "12%"},
        {1.5, "150%"},
        {std::nullopt, "—"},
        {std::numeric_limits<double>::quiet_NaN(), "—"},
        {std::numeric_limits<double>::infinity(), "—"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(StatRow::percentText(value), text) << value.value_or(-1);
    StatRow row("CPU", 0.57, Qt::red);
    EXPECT_EQ(row.percent(), "57%");
    row.setValue(std::nullopt);
    EXPECT_EQ(row.percent(), "—");
}

TEST(Card, HeaderRowTitleIconAndAction) {
    Card bare;
    EXPECT_FALSE(bare.title());
    bare.content()->addWidget(new QLabel("content"));
    bare.resize(300, 200);
    bare.show();
    EXPECT_TRUE(bare.headerRect().isEmpty()) << "no header row, no gap above the content";
    // Without a header the content starts right at the card's padding.
    EXPECT_EQ(bare.findChild<QLabel*>()->y(), Card::kPadding);

    Card plain(QString("Health"));
    EXPECT_EQ(plain.icon(), "circle");
    EXPECT_FALSE(plain.hasAction());

    int runs = 0;
    Card linked(QString("Battery"), QString("heart.fill"), [&] { ++runs; });
    auto* content = new QLabel("body");
    linked.content()->addWidget(content);
    linked.resize(300, 200);
    linked.show();
    EXPECT_TRUE(linked.hasAction());
    const QRect header = linked.headerRect();
    ASSERT_FALSE(header.isEmpty());
    // The empty stretch between the title and the chevron takes the click too.
    click(&linked, QPoint(header.center().x(), header.center().y()));
    EXPECT_EQ(runs, 1);
    click(&linked, content->geometry().center());
    EXPECT_EQ(runs, 1) << "the content is not part of the header";

    plain.resize(300, 200);
    plain.show();
    click(&plain, plain.headerRect().center()); // nothing to run, nothing breaks
}

TEST(TempLine, TemperaturesThenOneLabelPerFan) {
    // Speeds are cut, not rounded, so 1499.9 stays below 1500.
    EXPECT_EQ(TempLine::rpmText(1499.9), "1499 rpm");
    EXPECT_EQ(TempLine::rpmText(0), "0 rpm");
    EXPECT_EQ(TempLine::rpmText(std::numeric_limits<double>::quiet_NaN()), "— rpm");

    SystemStats none(QStringLiteral("/nonexistent"), sys("none"));
    TempLine empty(none);
    EXPECT_EQ(empty.texts(), (QStringList{"CPU —", "GPU —"}));

    SystemStats s(QStringLiteral("/nonexistent"), sys("sensors"));
    // The line is built before the sample is taken, so it has to pick up the new readings by
    // itself. A fan standing still keeps its label.
    TempLine line(s);
    sampled(s);
    EXPECT_EQ(line.texts(), (QStringList{"CPU 50°C", "GPU 61°C", "1500 rpm", "900 rpm", "0 rpm"}));
    // 50 × 9 / 5 + 32 = 122. No new sample is taken, so the texts have to follow the setting
    // itself.
    Defaults::shared().set("stats.fahrenheit", true);
    EXPECT_EQ(line.texts().first(), "CPU 122°F");
}
