#include "lockscreen/FaceUnlock.h"

#include "lockscreen/FaceLog.h"
#include "platform/base/Clock.h"
#include "platform/camera/FrameSource.h"
#include "platform/files/Defaults.h"
#include "support/OffMain.h"

#include "support/FacePrintSamples.h"
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <random>

using FacePrints::Print;
using Mode = FaceUnlock::Mode;

namespace {

Print makePrint(unsigned seed) { return FacePrintSamples::make(seed); }

// A print between the user's and a stranger's: `t` of the way from one to the other.
Print blend(const Print& a, const Print& b, float t) {
    Print p(a.size());
    for (qsizetype i = 0; i < a.size(); ++i) p[i] = a[i] * (1 - t) + b[i] * t;
    return p;
}

Print peaked() { return FacePrintSamples::peaked(); }

const Print kUser = makePrint(1);
const Print kStranger = peaked();

// A frame that counts its conversions.
struct CountedFrame : CameraFrame {
    explicit CountedFrame(std::atomic<int>* n) : n(n) {}
    QImage grey() const override {
        ++*n;
        QImage i(640, 480, QImage::Format_Grayscale8);
        i.fill(0);
        return i;
    }
    std::atomic<int>* n;
};

struct FakeSource : FrameSource {
    std::function<void(CameraFrameRef)> deliver;
    bool camera = true;
    int starts = 0, stops = 0;
    bool start(std::function<void(CameraFrameRef)> onFrame) override {
        ++starts;
        if (!camera) return false;
        deliver = std::move(onFrame);
        return true;
    }
    void stop() override {
        ++stops;
        deliver = nullptr;
    }
};

struct FaceUnlockEngine : ::testing::Test {
    ScopedManualClock time;
    FaceUnlock& face = FaceUnlock::shared();
    FakeSource* source = nullptr;
    QStringList typed;

    void SetUp() override {
        face.setFrameSource([this] {
            auto s = std::make_unique<FakeSource>();
            source = s.get();
            return s;
        });
        face.setTyper([this](const QString& p) { typed << p; });
    }
    QByteArray logText() const {
        QFile f(FaceLog::defaultPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Twelve enrolled prints of the user and a password to type.
    void enrolUser() {
        ASSERT_TRUE(FacePrints::store(QList<Print>(12, kUser)));
        face.start();
    }
};

} // namespace

TEST_F(FaceUnlockEngine, FramesAreDroppedBeforeConversionUnlessAQuarterSecondPassed) {
    std::atomic<int> conversions{0};
    face.run(Mode::Test, 60);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->deliver);
    const double times[] = {0, 0.2, 0.25, 0.3, 0.5, 0.56};
    double at = 0;
    for (double t : times) {
        time.clock.advance(t - at);
        at = t;
        source->deliver(std::make_shared<CountedFrame>(&conversions));
    }
    // Analysis happens on the worker; wait for the three admitted frames (0, 0.3, 0.56).
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversions >= 3; }, 5000));
    settleQueued();
    EXPECT_EQ(conversions, 3);
    face.stopCamera();
    EXPECT_EQ(source->stops, 1);
}

TEST_F(FaceUnlockEngine, NoCameraIsLoggedAndTheModeStays) {
    face.setFrameSource([] {
        auto s = std::make_unique<FakeSource>();
        s->camera = false;
        return s;
    });
    face.run(Mode::Enroll, 40);
    EXPECT_EQ(face.mode(), Mode::Enroll);
    EXPECT_TRUE(logText().contains(" no camera\n"));
    face.stopCamera();
    EXPECT_EQ(face.mode(), Mode::Idle);
}

TEST_F(FaceUnlockEngine, ARunEndsAtTheFirstFrameAfterItsTime) {
    face.run(Mode::Test, 2);
    time.clock.advance(2.5);
    EXPECT_EQ(face.mode(), Mode::Test) << "nothing stops the camera between frames";
    face.handle(std::nullopt, {});
    EXPECT_EQ(face.mode(), Mode::Idle);
}

TEST_F(FaceUnlockEngine, EnrolmentStoresTwelvePrintsAndSkipsFramesWithTwoFaces) {
    face.run(Mode::Enroll, 40);
    const QList<QRectF> one{QRectF(0.4, 0.3, 0.3, 0.4)};
    const QList<QRectF> two{QRectF(0.4, 0.3, 0.3, 0.4), QRectF(0.02, 0.3, 0.25, 0.33)};
    face.handle(kStranger, two);
    EXPECT_EQ(face.enrolled(), 0) << "a second person in the frame could be enrolled";
    face.handle(std::nullopt, one);
    EXPECT_EQ(face.enrolled(), 0);
    for (int i = 0; i < 11; ++i) face.handle(kUser, one);
    EXPECT_EQ(face.enrolled(), 11);
    EXPECT_EQ(face.mode(), Mode::Enroll);
    face.handle(kUser, one);
    // Twelve identical prints: no spread, so the stored threshold is 0 and the used one 0.42.
    EXPECT_EQ(face.mode(), Mode::Test);
    EXPECT_EQ(Defaults::shared().doubleValue("faceUnlock.threshold"), 0.0);
    EXPECT_FLOAT_EQ(FaceUnlock::threshold(), 0.42f);
    EXPECT_TRUE(Defaults::shared().boolValue("faceUnlock.enabled"));
    EXPECT_EQ(face.references().size(), 12);
    EXPECT_EQ(FacePrints::load().size(), 12);

    face.handle(kUser, one);
    EXPECT_EQ(face.lastDistance(), 0.0f);
    face.handle(std::nullopt, {});
    EXPECT_EQ(face.lastDistance(), std::nullopt);
}

TEST_F(FaceUnlockEngine, UnlockStep) {
    enrolUser();
    ASSERT_GT(face.distance(kStranger), 0.85f);
    enum Frame { Match, Miss, NoFace };
    struct Case {
        const char* what;
        bool armFirst;
        // Each frame comes 0.25 s after the one before.
        std::vector<Frame> frames;
        bool types;
        double typedBefore = -1; // seconds before the first frame that face unlock typed, if it did
    };
    const Case cases[] = {
        {"matches before arming do not count", false, {Match, Match, Match, Match, Match}, false},
        {"away for more than 3 s arms; then three matches type",
         false,
         {NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace,
          NoFace, Match, Match, Match},
         true},
        {"away for exactly 3 s does not arm",
         false,
         {NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, NoFace, Match,
          Match, Match},
         false},
        {"match, match, no face, match: the count starts again", true, {Match, Match, NoFace, Match}, false},
        {"match, match, miss, match: the count starts again", true, {Match, Match, Miss, Match, Match}, false},
        {"armed, three matches type", true, {Match, Match, Match}, true},
        {"three matches within 15 s of the last typing do not type", true, {Match, Match, Match}, false, 10},
    };
    for (const Case& c : cases) {
        typed.clear();
        face.beginUnlock("hunter2", 60);
        if (c.armFirst) face.arm();
        if (c.typedBefore >= 0) {
            // Type once, then come back within the guard.
            face.arm();
            for (int i = 0; i < 3; ++i) face.handle(kUser, {QRectF(0.4, 0.3, 0.3, 0.4)});
            ASSERT_EQ(typed.size(), 1) << c.what;
            typed.clear();
            face.run(Mode::Unlock, 30);
            time.clock.advance(c.typedBefore);
        }
        for (Frame f : c.frames) {
            time.clock.advance(0.25);
            if (f == NoFace)
                face.handle(std::nullopt, {});
            else
                face.handle(f == Match ? kUser : kStranger, {QRectF(0.4, 0.3, 0.3, 0.4)});
        }
        EXPECT_EQ(typed, c.types ? QStringList{"hunter2"} : QStringList()) << c.what;
        if (c.types) { EXPECT_EQ(face.mode(), Mode::Idle) << c.what << ": the camera stops once it typed"; }
        face.endUnlock();
        face.stopCamera();
    }
    EXPECT_FALSE(logText().contains("hunter2")) << "the log never holds the password";
}

TEST_F(FaceUnlockEngine, LearningAtUnlockKeepsOnlyCloseNearMisses) {
    enrolUser();
    const float thr = FaceUnlock::threshold();
    // Find a look just over the threshold, and one far over it but still a recorded near miss.
    Print close, far;
    for (float t = 0; t <= 1; t += 0.01f) {
        const float d = face.distance(blend(kUser, kStranger, t));
        if (close.isEmpty() && d > thr && d <= thr + 0.05f) close = blend(kUser, kStranger, t);
        if (far.isEmpty() && d > thr + 0.1f && d <= 0.85f) far = blend(kUser, kStranger, t);
    }
    ASSERT_FALSE(close.isEmpty());
    ASSERT_FALSE(far.isEmpty());

    face.beginUnlock("pw", 60);
    time.clock.advance(0.25);
    face.handle(far, {QRectF(0.4, 0.3, 0.3, 0.4)});
    time.clock.advance(5);
    face.endUnlock();
    EXPECT_EQ(face.references().size(), 12) << "a stranger's near miss must not become a reference";

    face.beginUnlock("pw", 60);
    time.clock.advance(0.25);
    face.handle(close, {QRectF(0.4, 0.3, 0.3, 0.4)});
    time.clock.advance(5);
    face.endUnlock();
    EXPECT_EQ(face.references().size(), 13);
    EXPECT_EQ(FacePrints::load().size(), 13);
    EXPECT_TRUE(logText().contains(" learned 1 looks (1 learned in all)\n"));
}

TEST_F(FaceUnlockEngine, RemoveTakesPrintsSettingsAndPasswordButKeepsTheLog) {
    enrolUser();
    Defaults& d = Defaults::shared();
    d.set("faceUnlock.enabled", true);
    d.set("faceUnlock.hasPassword", true);
    d.set("faceUnlock.threshold", 0.5);
    EXPECT_TRUE(face.ready());
    face.run(Mode::Test, 20);
    face.remove();
    settleWorkers();
    EXPECT_EQ(face.mode(), Mode::Idle);
    EXPECT_TRUE(face.references().isEmpty());
    EXPECT_FALSE(QFile::exists(FacePrints::defaultPath()));
    for (const char* key : {"faceUnlock.enabled", "faceUnlock.hasPassword", "faceUnlock.threshold"})
        EXPECT_FALSE(d.hasStored(key)) << key;
    EXPECT_FALSE(face.ready());
    EXPECT_FALSE(face.privacy());
    EXPECT_TRUE(logText().contains(" loaded 12 face prints\n"));
}
