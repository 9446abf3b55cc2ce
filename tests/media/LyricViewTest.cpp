/*
 * Tests lyric rows first as arithmetic, then as drawn pixels. The static helpers turn progress
 * into a lit edge or a dot's look; the later tests hand a LyricView a line with its progress
 * through setSung and read back brightness or the count of rows made. That count is shared by the
 * views, so tests note it first and compare differences.
 */
#include "media/LyricView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(LyricViewTest, EdgeOfTheLitPart) {
    struct Case {
        double progress, lo, hi;
    };
    // The edge runs ahead of the progress: at 0.5 it spans 0.52 to 0.58, and at 0.99 both ends
    // have reached 1, so a line is wholly lit shortly before it ends.
    const Case cases[] = {{0, 0, 0.05}, {0.5, 0.52, 0.58}, {0.99, 1, 1}, {1, 1, 1}};
    for (const auto& c : cases) {
        const auto [lo, hi] = SungLine::edge(c.progress);
        EXPECT_NEAR(lo, c.lo, 1e-9) << c.progress;
        EXPECT_NEAR(hi, c.hi, 1e-9) << c.progress;
    }
}

TEST(LyricViewTest, InterludeDotsLightInTurn) {
    struct Case {
        int dot;
        double progress, opacity, scale;
    };
    // The values fit dots that take a third of the pause each. At 0.5 dot 0 is full, dot 2 has not
    // begun and dot 1 is halfway: opacity 0.22 + 0.78 / 2 = 0.61, scale 0.85 + 0.20 / 2 = 0.95.
    const Case cases[] = {
        {0, 0.5, 1, 1.05}, {1, 0.5, 0.61, 0.95}, {2, 0.5, 0.22, 0.85}, {2, 1, 1, 1.05}, {0, 0, 0.22, 0.85}};
    for (const auto& c : cases) {
        const auto [opacity, scale] = InterludeDots::dot(c.dot, c.progress);
        EXPECT_NEAR(opacity, c.opacity, 1e-9);
        EXPECT_NEAR(scale, c.scale, 1e-9);
    }
    EXPECT_NEAR(InterludeDots::breath(1.0 / 16), 1.08, 1e-9);
}

// The brightest pixel of each column of a rendered row.
QList<int> columns(LyricView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    view.render(&image, {}, {}, QWidget::DrawChildren);
    if (qEnvironmentVariableIsSet("LYRIC_PNG")) image.save(qEnvironmentVariable("LYRIC_PNG"));
    QList<int> out;
    for (int x = 0; x < image.width(); ++x) {
        int best = 0;
        for (int y = 0; y < image.height(); ++y) best = std::max(best, qRed(image.pixel(x, y)));
        out << best;
    }
    return out;
}

TEST(LyricViewTest, RowIsLitUpToItsProgressAndMadeOncePerLine) {
    LyricView view(20, Qt::AlignLeft);
    view.resize(400, 40);
    LyricLine line{10, QStringLiteral("MMMMMMMMMMMMMMMMMMMM"), {}, {}, {}, {}};
    const int made = LyricView::rowsMade();
    view.setSung(std::pair(line, 0.5));
    view.setSung(std::pair(line, 0.6));
    view.setSung(std::pair(line, 0.5));
    EXPECT_EQ(LyricView::rowsMade(), made + 1);
    EXPECT_FALSE(view.sliding()); // progress within a line does not slide
    const auto c = columns(view);
    // Find the text's extent, then compare the lit and the unsung part.
    int first = -1, last = -1;
    for (int x = 0; x < c.size(); ++x)
        if (c[x] > 20) {
            if (first < 0) first = x;
            last = x;
        }
    // The windows below reach 10 pixels to each side, so the text must be wide enough to hold
    // them: at a width of 101 they run from pixel 20 (0.3) to pixel 80 (0.7).
    ASSERT_GT(last - first, 100);
    const int w = last - first;
    // The brightest column near a place (letters leave gaps).
    const auto near = [&](double f) {
        int best = 0;
        for (int x = first + int(w * f) - 10; x <= first + int(w * f) + 10; ++x) best = std::max(best, c[x]);
        return best;
    };
    EXPECT_GT(near(0.3), 240);
    EXPECT_GT(near(0.45), 240);
    EXPECT_LT(near(0.7), 100);
    EXPECT_GT(near(0.7), 60); // the unsung text is faint, not gone

    // A new line slides in.
    LyricLine next{14, QStringLiteral("Next"), {}, {}, {}, {}};
    view.setSung(std::pair(next, 0.0));
    EXPECT_TRUE(view.sliding());
    EXPECT_EQ(LyricView::rowsMade(), made + 2);
}

TEST(LyricViewTest, BackgroundRowBelowAndDotsForAnEmptyLine) {
    LyricView view(16, Qt::AlignHCenter);
    view.resize(300, 40);
    LyricLine line{5, QStringLiteral("Main"), {}, {}, {}, QStringLiteral("echo")};
    const int made = LyricView::rowsMade();
    view.setSung(std::pair(line, 0.2));
    EXPECT_EQ(LyricView::rowsMade(), made + 2);

    LyricLine pause{-1, QString(), {}, {}, {}, {}};
    LyricView dots(13, Qt::AlignHCenter);
    dots.resize(200, 20);
    dots.setSung(std::pair(pause, 0.5));
    const auto c = columns(dots);
    int inked = 0;
    for (int v : c) inked += v > 40;
    EXPECT_GT(inked, 15); // three dots
    // The dots are drawn without making a row, so the count still holds just the main and
    // background rows.
    EXPECT_EQ(LyricView::rowsMade(), made + 2);
}

} // namespace
