#include "platform/camera/FrameSource.h"

#include <QByteArray>
#include <gtest/gtest.h>

TEST(FrameSource, LumaComesFromTheRightBytes) {
    // Two rows of a 3-pixel-wide frame, each row padded to 8 bytes: luma 10 + x + 100 y, the other
    // bytes 200 so a wrong pick shows.
    struct Case {
        const char* format;
        int step, offset;
    };
    const Case cases[] = {{"planar", 1, 0}, {"YUYV", 2, 0}, {"UYVY", 2, 1}};
    for (const Case& c : cases) {
        const int stride = c.step == 1 ? 4 : 8;
        QByteArray bytes(stride * 2, char(200));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) bytes[y * stride + x * c.step + c.offset] = char(10 + x + 100 * y);
        const QImage grey =
            lumaPlane(reinterpret_cast<const uchar*>(bytes.constData()), stride, 3, 2, c.step, c.offset);
        ASSERT_EQ(grey.size(), QSize(3, 2)) << c.format;
        EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(grey.constScanLine(y)[x], 10 + x + 100 * y) << c.format;
    }
    const QByteArray row(5, 'a');
    const auto* bits = reinterpret_cast<const uchar*>(row.constData());
    EXPECT_FALSE(lumaPlane(bits, 5, 3, 1, 2, 0).isNull());
    EXPECT_TRUE(lumaPlane(bits, 5, 3, 1, 2, 1).isNull()) << "the last pixel would read past the row";
    EXPECT_TRUE(lumaPlane(nullptr, 5, 3, 1, 1, 0).isNull());
    EXPECT_TRUE(lumaPlane(bits, 5, 0, 1, 1, 0).isNull());
}

TEST(FrameSource, TheGateLetsAFrameThroughOnlyAfterMoreThanAQuarterSecond) {
    FrameGate gate;
    struct Step {
        double at;
        bool admitted;
    };
    const Step steps[] = {{0, true}, {0.2, false}, {0.25, false}, {0.26, true}, {0.4, false}, {0.6, true}};
    for (const Step& s : steps) EXPECT_EQ(gate.admit(qint64(s.at * 1e9)), s.admitted) << s.at;
}
