// A line of island text painted after its text, its room or its cut changed shows what a new line
// with the same settings shows: nothing measured for an earlier paint is reused.
#include "ui/TextLine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage painted(TextLine& line) {
    QImage image(line.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    line.render(&image);
    return image;
}

QImage fresh(const QString& text, int width, Qt::TextElideMode elide) {
    TextLine line(text, 13, QFont::Medium, Qt::white);
    line.setElideMode(elide);
    line.resize(width, 20);
    return painted(line);
}

} // namespace

TEST(TextLine, APaintAfterAChangeShowsWhatANewLineShows) {
    const QString shortText = QStringLiteral("Short");
    const QString longText = QStringLiteral("A much longer line than the room it has");
    TextLine line(shortText, 13, QFont::Medium, Qt::white);
    line.resize(90, 20);
    painted(line);

    line.setText(longText);
    EXPECT_EQ(painted(line), fresh(longText, 90, Qt::ElideRight)) << "new text";
    line.resize(200, 20);
    EXPECT_EQ(painted(line), fresh(longText, 200, Qt::ElideRight)) << "more room";
    line.setElideMode(Qt::ElideMiddle);
    EXPECT_EQ(painted(line), fresh(longText, 200, Qt::ElideMiddle)) << "another cut";
    EXPECT_NE(fresh(longText, 200, Qt::ElideMiddle), fresh(longText, 200, Qt::ElideRight));
}
