// The self-test's watermark check: it holds on the program's own drawing, names the lit samples
// when it fails, and leaves the user's watermark settings as they were.
#include "selftest/CheckLists.h"

#include "platform/files/Defaults.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    QStringList lines;
    qint64 failures = 0;
    qint64 outcomes = 0;
};

Outcome runWatermarkCheck() {
    Outcome o;
    const QList<Checks::Check> checks = Checks::watermarkChecks();
    EXPECT_EQ(checks.size(), 1);
    Checks::Recorder r([&](const QString& line) { o.lines << line; });
    for (const Checks::Check& c : checks) c.body(r);
    o.failures = r.failures();
    o.outcomes = r.outcomes();
    return o;
}

} // namespace

TEST(WatermarkChecks, HoldAndPutTheSixKeysBack) {
    Defaults& d = Defaults::shared();
    d.set("watermark.enabled", true);
    d.set("watermark.text", "mine");
    d.set("watermark.position", "Top Left");
    d.remove("watermark.size");
    d.remove("watermark.opacity");
    d.remove("watermark.type");
    // A rotation the user left behind is not the check's business; a non-finite one is upright.
    d.set("watermark.rotation", std::numeric_limits<double>::quiet_NaN());

    const Outcome o = runWatermarkCheck();
    EXPECT_EQ(o.failures, 0) << o.lines.join('\n').toStdString();
    EXPECT_EQ(o.outcomes, 1);

    EXPECT_TRUE(d.boolValue("watermark.enabled"));
    EXPECT_EQ(d.string("watermark.text"), QString("mine"));
    EXPECT_EQ(d.string("watermark.position"), QString("Top Left"));
    for (const char* absent : {"watermark.size", "watermark.opacity", "watermark.type"})
        EXPECT_FALSE(d.hasStored(absent)) << absent;
    d.remove("watermark.rotation");
}

// The check leaves the colour alone: a black mark leaves the corner dark, and the name says so.
TEST(WatermarkChecks, ABlackMarkFailsWithItsCount) {
    Defaults& d = Defaults::shared();
    d.set("watermark.color", "Black");
    const Outcome o = runWatermarkCheck();
    EXPECT_EQ(o.failures, 1);
    ASSERT_EQ(o.lines.size(), 1);
    EXPECT_EQ(o.lines.first(), "FAIL: watermark lands bottom right (0 lit samples)");
    EXPECT_EQ(d.string("watermark.color"), QString("Black"));
    d.remove("watermark.color");
}
