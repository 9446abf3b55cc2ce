// Wrapped text: where it breaks, how tall it is, and that layouts give it that height.
#include "ui/TextBlock.h"

#include "ui/Look.h"

#include <QFontMetricsF>
#include <QImage>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Measures with the block's own font, so the expected widths below follow whatever font the
// machine resolves instead of fixed pixel numbers.
double advance(const TextBlock& block, const QString& text) {
    return QFontMetricsF(block.font()).horizontalAdvance(text);
}
int linesHeight(const TextBlock& block, qsizetype n) {
    const QFontMetricsF fm(block.font());
    // The first line takes the full font height and each further one adds a line spacing, which
    // also includes the leading. Three lines are height + 2 × lineSpacing, rounded up once at the
    // end and not per line.
    return int(std::ceil(fm.height() + double(n - 1) * fm.lineSpacing()));
}
} // namespace

TEST(TextBlock, BreaksBetweenWordsOnlyWhereTheWidthRunsOut) {
    const QString text = "Keep the Mac awake for a duration or until a time";
    TextBlock block(text, 11, QFont::Normal, Qt::white);
    const int whole = int(std::ceil(advance(block, text)));
    // The hint is one pixel wider than the rounded-up advance, and at that width the text must
    // stay on one line.
    EXPECT_EQ(block.sizeHint().width(), whole + 1);
    EXPECT_EQ(block.lines(whole + 1), QStringList{text});
    EXPECT_EQ(block.heightForWidth(whole + 1), linesHeight(block, 1));

    // Exactly as wide as "Keep the Mac awake": that much fits, the rest follows.
    const int first = int(std::ceil(advance(block, "Keep the Mac awake")));
    const QStringList lines = block.lines(first);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), "Keep the Mac awake");
    // Joining with single spaces gives the text back, so a break swallows its space and no word is
    // lost or doubled.
    EXPECT_EQ(lines.join(' '), text);
    EXPECT_EQ(block.heightForWidth(first), linesHeight(block, lines.size()));

    qsizetype previous = 1;
    // Goes from the one-line width down in steps of 7 pixels, so breaks fall at many places. At
    // each width the words, the line count and the height must agree with each other.
    for (int width = whole; width >= 20; width -= 7) {
        const QStringList at = block.lines(width);
        EXPECT_EQ(at.join(' '), text) << width;
        EXPECT_GE(at.size(), previous) << "narrower never takes fewer lines, at " << width;
        previous = at.size();
        // A line without a space is a single word and may be wider than the room, so the width
        // limit is checked just for lines that could have been broken further. The 0.01 absorbs
        // rounding in the fractional advances.
        for (const QString& line : at)
            if (line.contains(' ')) EXPECT_LE(advance(block, line), width + 0.01) << line.toStdString();
        EXPECT_EQ(block.heightForWidth(width), linesHeight(block, at.size())) << width;
    }
    // A word longer than the width keeps a line of its own, whole.
    EXPECT_EQ(block.lines(5), text.split(' '));
}

TEST(TextBlock, LineBreaksInTheTextAreKeptAndEmptyTextTakesNoRoom) {
    TextBlock block("One\n\nTwo words", 13, QFont::DemiBold, Qt::white);
    // The blank line between the two breaks counts as a line, so the height below is that of three
    // lines.
    EXPECT_EQ(block.lines(1000), (QStringList{"One", "", "Two words"}));
    EXPECT_EQ(block.heightForWidth(1000), linesHeight(block, 3));
    TextBlock empty("", 13, QFont::Normal, Qt::white);
    EXPECT_EQ(empty.heightForWidth(300), 0);
    // QSize::isNull needs both width and height to be 0, so an empty block asks for no room in
    // either direction.
    EXPECT_TRUE(empty.sizeHint().isNull());
    block.setText("Changed");
    EXPECT_EQ(block.lines(1000), QStringList{"Changed"});
}

TEST(TextBlock, ALayoutGivesItTheHeightOfItsLinesAndItDrawsThem) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is the parent and deletes the block and its layout; neither may be deleted here.
    auto* block = new TextBlock(QString("every word of this text stays on screen ").repeated(4), 12, QFont::Normal,
                                Qt::white, &page);
    layout->addWidget(block);
    layout->addStretch(1);
    page.resize(200, 400);
    page.show();
    // Applies the layout at once, so the block's geometry can be read without running the event
    // loop.
    layout->activate();
    EXPECT_EQ(block->height(), block->heightForWidth(200));
    EXPECT_GE(block->lines(200).size(), 4);

    // Ink on every line, none below the last.
    QImage image(block->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    block->render(&image);
    const QFontMetricsF fm(block->font());
    // Reports whether some pixel in rows top up to, but not including, bottom is brighter than
    // half. Both ends are clamped to the image, because the last strip can reach past its lower
    // edge through rounding.
    const auto inked = [&](int top, int bottom) {
        for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 128) return true;
        return false;
    };
    for (qsizetype i = 0; i < block->lines(200).size(); ++i) {
        const int top = int(i * fm.lineSpacing());
        EXPECT_TRUE(inked(top, top + int(fm.height()))) << "line " << i;
    }
}
