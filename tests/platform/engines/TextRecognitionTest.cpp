// One real recognition by Tesseract of printed words drawn into a PNG.
#include "platform/engines/TextRecognition.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// Each line gets a band of 90 pixels with its baseline at 80 + 90 * i, so two lines make a 900x220
// image with baselines at 80 and 170. An empty list still gives a white 900x40 image with nothing
// on it, which serves as the blank page below.
QByteArray printed(const QStringList& lines) {
    QImage image(900, 90 * int(lines.size()) + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) p.drawText(30, 80 + 90 * i, lines[i]);
    // Painting ends before the image is encoded, so the PNG holds the finished drawing.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

TEST(TextRecognition, ReadsPrintedLines) {
    if (!TextRecognition::available()) GTEST_SKIP() << "no English language data (tesseract-ocr-eng)";
    const QString text = TextRecognition::recognize(printed({"Hello clipboard", "second line 42"}));
    // Lines come back joined by a newline, with none after the last.
    EXPECT_EQ(text, "Hello clipboard\nsecond line 42");
}

TEST(TextRecognition, NothingFromABlankOrBrokenImage) {
    if (!TextRecognition::available()) GTEST_SKIP() << "no English language data (tesseract-ocr-eng)";
    EXPECT_EQ(TextRecognition::recognize(printed({})), "");
    EXPECT_EQ(TextRecognition::recognize("not an image"), "");
    EXPECT_EQ(TextRecognition::recognize(QByteArray()), "");
}
