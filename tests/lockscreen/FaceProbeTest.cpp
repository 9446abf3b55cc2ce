/*
 * Runs the probe on a scripted camera and a manual clock, and compares its report with the
 * expected text character by character. ScriptedSource delivers its frames inside start, moving
 * the clock on before each one, so a run needs no waiting and its times are exact. The table
 * behind the report is also filled directly, to reach distances that cannot be computed.
 */
#include "lockscreen/FaceProbe.h"

#include "platform/base/Clock.h"
#include "platform/camera/FrameSource.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// A frame that counts how often it was converted.
struct CountedFrame : CameraFrame {
    CountedFrame(QImage image, std::atomic<int>* conversions) : image(std::move(image)), conversions(conversions) {}
    QImage grey() const override {
        ++*conversions;
        return image;
    }
    QImage image;
    std::atomic<int>* conversions;
};

// Delivers its frames as soon as it starts, each at its own time on the manual clock.
struct ScriptedSource : FrameSource {
    struct Shot {
        double at;
        QImage image;
    };
    ManualClock* clock = nullptr;
    QList<Shot> shots;
    bool hasCamera = true;
    bool stopped = false;
    std::atomic<int> conversions{0};

    bool start(std::function<void(CameraFrameRef)> onFrame) override {
        if (!hasCamera) return false;
        double now = 0;
        for (const Shot& s : shots) {
            // at counts from the start of the run, so the clock moves only by the difference to
            // the shot before; shots have to be in rising order of time.
            clock->advance(s.at - now);
            now = s.at;
            onFrame(std::make_shared<CountedFrame>(s.image, &conversions));
        }
        return true;
    }
    void stop() override { stopped = true; }
};

QImage blank() {
    QImage i(640, 480, QImage::Format_Grayscale8);
    i.fill(0);
    return i;
}

QImage portrait() {
    const QString path = QStringLiteral(LUMBRA_FIXTURE_CACHE "/astronaut.png");
    if (!QFile::exists(path)) return {};
    // The cut makes the face 0.24 of the frame's width. In the whole photograph it is too narrow
    // for a print, and the distance columns would stay empty.
    return QImage(path).convertToFormat(QImage::Format_Grayscale8).copy(100, 0, 300, 300);
}

} // namespace

TEST(FaceProbe, WithoutACameraTheReportIsJustThat) {
    ScopedManualClock time;
    ScriptedSource source;
    source.clock = &time.clock;
    source.hasCamera = false;
    EXPECT_EQ(FaceProbe::run(5, source, {}), "no camera");
}

TEST(FaceProbe, FramesComeAQuarterSecondApartAndNoFaceFillsDashes) {
    ScopedManualClock time;
    ScriptedSource source;
    source.clock = &time.clock;
    // 0.2 s and exactly 0.25 s after an analysed frame are too soon.
    for (double at : {0.0, 0.2, 0.25, 0.3, 0.7}) source.shots << ScriptedSource::Shot{at, blank()};
    const QString report = FaceProbe::run(0, source, {});
    EXPECT_EQ(report, "t faces enroll prev first yaw,pitch\n"
                      "0.00 [] - - - -\n"
                      "0.30 [] - - - -\n"
                      "0.70 [] - - - -\n");
    // The frames at 0.2 and 0.25 are dropped before grey is called. The gap is measured from the
    // last frame analysed, at 0, not the last one delivered, or 0.3 would be dropped too.
    EXPECT_EQ(source.conversions, 3) << "a dropped frame was converted";
    EXPECT_TRUE(source.stopped);
}

TEST(FaceProbe, FirstAndPreviousPrintsFillOnlyAfterTheFirstLine) {
    const QImage face = portrait();
    if (face.isNull()) GTEST_SKIP() << "astronaut.png is not unpacked (tools/bootstrap takes it from python3-skimage)";
    if (!FaceScan::available()) GTEST_SKIP() << "no face cascade installed (opencv-data)";
    const auto print = FaceScan::scan(face).print;
    ASSERT_TRUE(print);

    ScopedManualClock time;
    ScriptedSource source;
    source.clock = &time.clock;
    source.shots = {{0, face}, {0.5, blank()}, {1.0, face}};
    // The blank frame has no print and leaves the previous one in place, so the line at 1.00 still
    // compares with the face at 0.00.
    EXPECT_EQ(FaceProbe::run(0, source, {}), "t faces enroll prev first yaw,pitch\n"
                                             "0.00 [0.24] - - - nan,nan\n"
                                             "0.50 [] - - - -\n"
                                             "1.00 [0.24] - 0.000 0.000 nan,nan\n");

    // With stored prints the enroll column is the nearest one's distance.
    ScriptedSource again;
    // The clock already stands a second on from the first run, yet the report begins at 0.00: each
    // run counts its own time.
    again.clock = &time.clock;
    again.shots = {{0, face}};
    EXPECT_EQ(FaceProbe::run(0, again, {*print}), "t faces enroll prev first yaw,pitch\n"
                                                  "0.00 [0.24] 0.000 - - nan,nan\n");
}

TEST(FaceProbe, TableColumns) {
    // Three values instead of the full length make each distance infinite. On the first line prev
    // and first are still dashes, because no print came before it; the second line has one to
    // compare with and shows inf.
    FacePrints::Print broken(3, 0.0f);
    FaceProbe::Table table({broken});
    FaceScan::Result two;
    two.faces = {QRectF(0.1, 0.1, 0.3, 0.3), QRectF(0.6, 0.6, 0.094, 0.1)};
    two.print = broken;
    table.add(1.234, two);
    table.add(2, two);
    EXPECT_EQ(table.report(), "t faces enroll prev first yaw,pitch\n"
                              "1.23 [0.30,0.09] inf - - nan,nan\n"
                              "2.00 [0.30,0.09] inf inf inf nan,nan\n")
        << "a distance that cannot be computed prints as inf";
}
