// The Knock pane's live meter row: its texts, the bar's geometry and colours drawn offscreen, and
// its registration over the shared detector.
#include "settings/KnockMeterRow.h"

#include "app/KnockWiring.h"
#include "desktop/Knock.h"
#include "platform/files/Defaults.h"
#include "settings/DynamicRows.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets a test choose the meter and count by hand while the row still listens through
// KnockMeterSource.
class FakeKnock : public KnockMeterSource {
public:
    double meter() const override { return m; }
    int detected() const override { return n; }
    // Uses the real formula, so the line the row draws and the line the drawing test computes
    // can't drift apart.
    double thresholdFor(double sensitivity) const override { return Knock::thresholdFor(sensitivity); }
    // Both values are stored before the signal goes out, so a slot that reads meter() or
    // detected() while handling it sees the new pair. Writing m or n directly emits nothing.
    void set(double meter, int detected) {
        m = meter;
        n = detected;
        emit changed();
    }
    double m = 0;
    int n = 0;
};

TEST(KnockMeterRow, CountTexts) {
    EXPECT_EQ(KnockMeterRow::countText(0), "0 knocks detected");
    EXPECT_EQ(KnockMeterRow::countText(1), "1 knock detected");
    EXPECT_EQ(KnockMeterRow::countText(2), "2 knocks detected");
}

TEST(KnockMeterRow, TheBarFillsAtHalfAGAndMarksTheThreshold) {
    struct Case {
        double meter;
        double threshold;
        double level;
        double line;
        bool past;
    };
    // On a bar 200 wide with full scale at 0.5, a value lands at 200 * value / 0.5: 0.25 gives 100
    // and 0.12 gives 48. A meter of 0.9 (360) and a threshold of 0.6 (240) are held to 200, and
    // -0.1 is raised to 0. A meter equal to the threshold is not past it.
    const Case cases[] = {
        {0, 0.12, 0, 48, false},    {0.25, 0.12, 100, 48, true}, {0.12, 0.12, 48, 48, false},
        {0.9, 0.03, 200, 12, true}, {0.02, 0.03, 8, 12, false},  {0.4, 0.6, 160, 200, false},
        {-0.1, 0.12, 0, 48, false},
    };
    for (const Case& c : cases) {
        const KnockMeterRow::Bar b = KnockMeterRow::bar(200, c.meter, c.threshold);
        EXPECT_NEAR(b.level, c.level, 1e-9) << c.meter;
        EXPECT_NEAR(b.line, c.line, 1e-9) << c.threshold;
        EXPECT_EQ(b.past, c.past) << c.meter << " against " << c.threshold;
    }
}

TEST(KnockMeterRow, TitleAndCountFollowTheSettingAndTheDetector) {
    Defaults d{QString{}};
    FakeKnock k;
    KnockMeterRow row(k, d);
    EXPECT_EQ(row.title()->text(), "Turn on Knock to see the sensor");
    EXPECT_EQ(row.count()->text(), "0 knocks detected");
    // The row already exists here, so its title has to follow the write to the store by itself.
    d.set("knock.enabled", true);
    EXPECT_EQ(row.title()->text(), "Knock now");
    k.set(0.3, 1);
    EXPECT_EQ(row.count()->text(), "1 knock detected");
}

QColor at(const QImage& image, QPointF p) { return image.pixelColor(p.toPoint()); }

// Each channel may be off by up to 39, which leaves room for blending at the edges; alpha isn't
// compared.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

TEST(KnockMeterRow, TheLevelIsGreenPastTheLineAndOrangeBelowIt) {
    struct Case {
        double sensitivity;
        double meter;
        NamedColor level;
    };
    // The meter is the same in both cases, so only the sensitivity decides the colour, by moving
    // the threshold to one side of 0.25 or the other.
    const Case cases[] = {{0.7, 0.25, NamedColor::Green}, {0.0, 0.25, NamedColor::Orange}};
    for (const Case& c : cases) {
        Defaults d{QString{}};
        d.set("knock.sensitivity", c.sensitivity);
        FakeKnock k;
        k.m = c.meter;
        KnockMeterRow row(k, d);
        row.resize(324, row.sizeHint().height());
        row.show();
        QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and DrawChildren leaves out the row's own
        // background, so the black fill is what lies behind the bar.
        image.fill(Qt::black);
        row.render(&image, {}, {}, QWidget::DrawChildren);
        const QRect bar = row.meterBar()->geometry();
        EXPECT_EQ(bar.height(), 8);
        EXPECT_EQ(bar.left(), 12);
        EXPECT_EQ(bar.width(), 300) << "the full width inside the row's insets";
        const double mid = bar.center().y();
        // This is the scale of KnockMeterRow::bar() moved by the inset: a threshold of 0.12 would
        // sit at 12 + 72 = 84.
        const double line = bar.left() + 300 * Knock::thresholdFor(c.sensitivity) / 0.5;
        EXPECT_TRUE(near(at(image, {bar.left() + 10.0, mid}), Look::named(c.level))) << c.sensitivity;
        EXPECT_TRUE(near(at(image, {line, mid}), Look::named(NamedColor::Red))) << c.sensitivity;
        // A meter of 0.25 fills 150 of the 300 pixels, so 290 lies beyond the level.
        const QColor track = at(image, {bar.left() + 290.0, mid});
        EXPECT_LT(track.lightness(), 60) << "past the level only the dim track";
        EXPECT_GT(track.lightness(), 0);
        EXPECT_GT(row.meterBar()->geometry().bottom(), row.title()->geometry().bottom());
    }
}

TEST(KnockMeterRow, TheLiveRowShowsTheSharedDetector) {
    // The row has to be registered first, because make() finds it by its id.
    KnockWiring::registerMeterRow();
    std::unique_ptr<QWidget> made(DynamicRows::make("knockMeter", nullptr));
    auto* row = qobject_cast<KnockMeterRow*>(made.get());
    ASSERT_TRUE(row);
    // The detector is shared by the whole process, so the count is compared with its present value
    // and not with a fixed 0.
    EXPECT_EQ(row->count()->text(), KnockMeterRow::countText(Knock::shared().detected()));
}

} // namespace
