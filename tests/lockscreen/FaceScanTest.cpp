#include "lockscreen/FaceScan.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The two photographs of scikit-image's sample data that tools/bootstrap unpacks.
QImage fixture(const char* name) {
    const QString path = QStringLiteral(LUMBRA_FIXTURE_CACHE "/") + name;
    return QFile::exists(path) ? QImage(path).convertToFormat(QImage::Format_Grayscale8) : QImage();
}

#define NEED_FIXTURE(image, name)                                                                                      \
    const QImage image = fixture(name);                                                                                \
    if (image.isNull()) GTEST_SKIP() << name << " is not unpacked (tools/bootstrap takes it from python3-skimage)";    \
    if (!FaceScan::available()) GTEST_SKIP() << "no face cascade installed (opencv-data)"

// The astronaut's head and shoulders, where her face is about a quarter of the frame's width.
QImage portrait(const QImage& astronaut) { return astronaut.copy(100, 0, 300, 300); }

QImage brightened(QImage grey, double factor) {
    for (int y = 0; y < grey.height(); ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) line[x] = uchar(std::min(255.0, line[x] * factor + 0.5));
    }
    return grey;
}

// The frame moved or turned about its centre, the uncovered edge black.
QImage moved(const QImage& grey, double shift, double degrees) {
    QImage out(grey.size(), QImage::Format_Grayscale8);
    out.fill(0);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(grey.width() * (0.5 + shift), grey.height() * (0.5 + shift));
    p.rotate(degrees);
    p.translate(-grey.width() / 2.0, -grey.height() / 2.0);
    p.drawImage(0, 0, grey);
    return out;
}

} // namespace

TEST(FaceScan, NothingInABlankOrNullFrame) {
    if (!FaceScan::available()) GTEST_SKIP() << "no face cascade installed (opencv-data)";
    QImage blank(640, 480, QImage::Format_ARGB32);
    blank.fill(0);
    const FaceScan::Result r = FaceScan::scan(blank);
    EXPECT_FALSE(r.print);
    EXPECT_TRUE(r.faces.isEmpty());
    EXPECT_FALSE(FaceScan::scan(QImage()).print);
}

TEST(FaceScan, FixtureFaces) {
    NEED_FIXTURE(astronaut, "astronaut.png");
    NEED_FIXTURE(camera, "camera.png");

    // The whole photograph: one face, but too small a part of the frame to take a print from.
    FaceScan::Result whole = FaceScan::scan(astronaut);
    ASSERT_EQ(whole.faces.size(), 1);
    EXPECT_GT(whole.faces[0].width(), 0.08);
    EXPECT_LE(whole.faces[0].width(), 0.15);
    EXPECT_FALSE(whole.print);
    // The face lies in the upper middle of the photograph.
    EXPECT_TRUE(QRectF(0.3, 0.1, 0.3, 0.3).contains(whole.faces[0].center()));

    // Closer in, the same face gives a print.
    const FaceScan::Result close = FaceScan::scan(portrait(astronaut));
    ASSERT_EQ(close.faces.size(), 1);
    EXPECT_GT(close.faces[0].width(), 0.15);
    ASSERT_TRUE(close.print);
    EXPECT_EQ(close.print->size(), FacePrints::kLength);

    // The cameraman looks into his camera, turned away from ours: no frontal face.
    const FaceScan::Result turned = FaceScan::scan(camera);
    EXPECT_FALSE(turned.print);
}

TEST(FaceScan, FacesWidestFirstAndOverTheLeastWidth) {
    NEED_FIXTURE(astronaut, "astronaut.png");
    // Two copies of the portrait side by side, the smaller one on the left.
    const QImage face = portrait(astronaut);
    QImage frame(640, 320, QImage::Format_Grayscale8);
    frame.fill(128);
    {
        QPainter p(&frame);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(10, 40, 250, 250), face);
        p.drawImage(QRect(330, 10, 300, 300), face);
    }
    const FaceScan::Result r = FaceScan::scan(frame);
    ASSERT_EQ(r.faces.size(), 2);
    EXPECT_GT(r.faces[0].width(), r.faces[1].width());
    EXPECT_GT(r.faces[0].left(), 0.5) << "the wider face is the right-hand one";
    for (const QRectF& f : r.faces) EXPECT_GT(f.width(), 0.08);
    EXPECT_FALSE(r.print) << "the widest face is under 0.15 of this frame";

    // In a frame five times as wide the same faces fall under the least width and are not kept.
    QImage wide(3200, 320, QImage::Format_Grayscale8);
    wide.fill(128);
    QPainter(&wide).drawImage(0, 0, frame);
    EXPECT_TRUE(FaceScan::scan(wide).faces.isEmpty());
}

TEST(FaceScan, OneFaceStaysWithinTheLimitAndTwoPeopleLieBeyondIt) {
    NEED_FIXTURE(astronaut, "astronaut.png");
    NEED_FIXTURE(camera, "camera.png");
    const QImage base = portrait(astronaut);
    const auto reference = FaceScan::scan(base).print;
    ASSERT_TRUE(reference);

    struct Look {
        const char* what;
        QImage frame;
    };
    const Look looks[] = {
        {"20 % brighter", brightened(base, 1.2)}, {"20 % darker", brightened(base, 0.8)},
        {"moved 3 %", moved(base, 0.03, 0)},      {"moved -3 %", moved(base, -0.03, 0)},
        {"turned 5°", moved(base, 0, 5)},         {"turned -5°", moved(base, 0, -5)},
    };
    for (const Look& l : looks) {
        const auto print = FaceScan::scan(l.frame).print;
        ASSERT_TRUE(print) << l.what;
        EXPECT_LT(FacePrints::distance(*reference, *print), 0.42f) << l.what;
    }

    // The cameraman's face, taken where it is since no frontal detector finds it.
    const auto other = FaceScan::printOf(camera, QRectF(0.32, 0.19, 0.18, 0.2));
    ASSERT_TRUE(other);
    EXPECT_GT(FacePrints::distance(*reference, *other), 0.55f);
}
