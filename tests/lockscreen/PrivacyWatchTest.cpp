/*
 * Plays made-up camera frames to PrivacyWatch and compares the verdict after each one. A frame is
 * a time, the boxes of the faces in it and an optional distance to the enrolled face, where a
 * smaller distance means more alike. The steps of a scenario share one watch, because a verdict
 * depends on the frames before it; time is passed in, so nothing here waits. The median and the
 * overlap of boxes, on which verdicts build, are checked separately at the end.
 */
#include "lockscreen/PrivacyWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using Verdict = PrivacyWatch::Verdict;

namespace {

// Boxes are fractions of the picture's width and height. What matters is how they relate: M
// overlaps R by about 0.70 and counts as the same person, while E does not touch R at all.
const QRectF R(0.4, 0.3, 0.3, 0.4);    // the user
const QRectF M(0.44, 0.32, 0.3, 0.4);  // the user, slightly moved
const QRectF E(0.02, 0.3, 0.25, 0.33); // somewhere else
const QRectF S(0.8, 0.6, 0.1, 0.13);   // a small face in the corner
const QRectF N(0.4, 0.3, 0.15, 0.2);   // exactly 0.15 wide: too small to count
const QDateTime kStart(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC);
const std::optional<float> kNone;

// Without a score the frame has no print to compare, even if it has faces in it.
struct Step {
    double at; // seconds from the start
    QList<QRectF> faces;
    std::optional<float> score;
    Verdict want;
};

Verdict fine() { return Verdict::fine(); }
Verdict unsure() { return Verdict::unsure(); }
Verdict lock(const char* why) { return Verdict::lock(QString::fromUtf8(why)); }

// Turns a verdict into text, so that one comparison covers both kind and reason and a failure
// prints both in readable form.
QString describe(const Verdict& v) {
    switch (v.kind) {
    case Verdict::Kind::Fine: return "fine";
    case Verdict::Kind::Unsure: return "unsure";
    case Verdict::Kind::Lock: return "lock(" + v.reason + ")";
    }
    return {};
}

// Both ends are included and the numbers are quarter seconds, not counts: frames(6, 7, …) makes
// two frames, at 1.5 s and 1.75 s.
QList<Step> frames(int from, int to, const QList<QRectF>& faces, std::optional<float> score, Verdict want) {
    QList<Step> out;
    for (int i = from; i <= to; ++i) out << Step{i * 0.25, faces, score, want};
    return out;
}

struct Scenario {
    const char* name;
    QList<Step> steps;
};

} // namespace

// Every frame's verdict and reason, scenario by scenario; each starts with a fresh watch.
TEST(PrivacyWatch, Scenarios) {
    // Three rules meet here. Away for more than 1.5 s locks, measured from the last fine frame or
    // else from the first frame. The median of the last six distances locks above 0.55: three of
    // 0.4 and three of 0.72 give 0.56. A second face in two of the last four frames locks too, so
    // frames 6 and 8 do and frames 1 and 5 do not.
    const Scenario scenarios[] = {
        {"the away clock starts at the first frame, however late", {{2.0, {}, kNone, unsure()}}},
        {"gone for 1.75 s locks, 1.0 s does not",
         {{0, {R}, 0.4f, fine()},
          {0.25, {M}, 0.42f, fine()},
          {1.25, {}, kNone, unsure()},
          {2.0, {}, kNone, lock("no face for 1.8 s")}}},
        {"no face for 1.6 s after the last confirmation",
         {{0, {R}, 0.4f, fine()}, {1.6, {}, kNone, lock("no face for 1.6 s")}}},
        {"exactly 1.5 s away is still grace", {{0, {R}, 0.4f, fine()}, {1.5, {}, kNone, unsure()}}},
        {"odd bad frames are outvoted by the median",
         {{0, {R}, 0.4f, fine()},
          {0.25, {R}, 0.4f, fine()},
          {0.5, {R}, 0.7f, fine()},
          {0.75, {R}, 0.4f, fine()},
          {1.0, {R}, 0.7f, fine()},
          {1.25, {R}, 0.4f, fine()},
          {1.5, {R}, 0.62f, fine()},
          {1.75, {R}, 0.4f, fine()}}},
        {"a stranger in the seat locks once the median of six turns",
         frames(0, 5, {R}, 0.4f, fine()) + frames(6, 7, {M}, 0.72f, fine()) +
             QList<Step>{{2.0, {M}, 0.72f, lock("not you, median 0.56")}}},
        {"one lucky frame does not make a stranger the user",
         {{0, {R}, 0.58f, unsure()}, {0.25, {R}, 0.53f, unsure()}, {0.5, {R}, 0.7f, unsure()}}},
        {"a stranger from the start: grace, then the grace rule names them",
         {{0, {R}, 0.7f, unsure()},
          {0.5, {R}, 0.7f, unsure()},
          {1.0, {R}, 0.7f, unsure()},
          {1.5, {R}, 0.7f, unsure()},
          {2.0, {R}, 0.7f, lock("not you for 2.0 s")}}},
        {"the sixth bad score locks before the grace runs out",
         frames(0, 4, {R}, 0.7f, unsure()) + QList<Step>{{1.25, {R}, 0.7f, lock("not you, median 0.70")}}},
        {"looking away stays the user", QList<Step>{{0, {R}, 0.4f, fine()}} + frames(1, 12, {M}, kNone, fine())},
        {"a face without a print elsewhere is not tracked",
         {{0, {R}, 0.4f, fine()}, {1.0, {E}, kNone, unsure()}, {1.75, {E}, kNone, lock("not you for 1.8 s")}}},
        {"without a box to follow, a face without a print waits for the grace",
         {{0, {M}, kNone, unsure()}, {1.75, {M}, kNone, lock("not you for 1.8 s")}}},
        {"a face 0.15 wide is no user, but it makes the reason \"not you\"",
         {{0, {R}, 0.4f, fine()}, {1.0, {N}, 0.2f, unsure()}, {1.75, {N}, 0.2f, lock("not you for 1.8 s")}}},
        {"one stray second face is tolerated, a second within four frames locks",
         frames(0, 0, {R}, 0.4f, fine()) + frames(1, 1, {R, S}, 0.4f, fine()) + frames(2, 5, {R}, 0.4f, fine()) +
             frames(6, 6, {R, S}, 0.4f, fine()) + frames(7, 7, {R}, 0.4f, fine()) +
             QList<Step>{{2.0, {R, S}, 0.4f, lock("someone else in view")}}},
        {"two second faces four frames apart are not two of the last four",
         frames(0, 0, {R}, 0.4f, fine()) + frames(1, 1, {R, S}, 0.4f, fine()) + frames(2, 4, {R}, 0.4f, fine()) +
             frames(5, 5, {R, S}, 0.4f, fine())},
        {"someone already there when watching starts is allowed", frames(0, 4, {R, S}, 0.4f, fine())},
        {"after they were allowed, one frame alone arms the crowd rule",
         frames(0, 2, {R, S}, 0.4f, fine()) + frames(3, 3, {R}, 0.4f, fine()) + frames(4, 4, {R, S}, 0.4f, fine()) +
             QList<Step>{{1.25, {R, S}, 0.4f, lock("someone else in view")}}},
        {"a broken distance counts against the user",
         frames(0, 4, {R}, std::numeric_limits<float>::quiet_NaN(), unsure()) +
             QList<Step>{{1.25, {R}, 0.4f, lock("not you, median inf")}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        PrivacyWatch watch;
        int i = 0;
        for (const Step& step : s.steps) {
            // 0.55 is the limit for every scenario. It is held against the median: 0.58 followed
            // by 0.53 gives 0.555, so the second frame is still unsure although its own distance
            // is below the limit.
            const Verdict got = watch.update(step.faces, step.score, 0.55f, kStart.addMSecs(qint64(step.at * 1000)));
            EXPECT_EQ(describe(got), describe(step.want)) << "frame " << i << " at " << step.at << " s";
            ++i;
        }
    }
}

TEST(PrivacyWatch, LockIsTheOnlyVerdictThatLocks) {
    EXPECT_FALSE(fine().locks());
    EXPECT_FALSE(unsure().locks());
    EXPECT_TRUE(lock("x").locks());
}

// An even count takes the mean of the middle two. An empty list gives infinity, which lies above
// any limit, so having no scores cannot pass for a match. A single infinity among two values also
// makes the result infinite.
TEST(PrivacyWatch, Median) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        QList<float> values;
        float want;
    };
    const Case cases[] = {
        {{0.3f, 0.5f}, 0.4f},
        {{0.5f, 0.2f, 0.9f}, 0.5f},
        {{}, inf},
        {{0.7f}, 0.7f},
        {{0.4f, 0.72f, 0.4f, 0.72f, 0.72f, 0.4f}, 0.56f},
        {{inf, 0.2f}, inf},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PrivacyWatch::median(c.values), c.want) << c.values.size();
}

TEST(PrivacyWatch, OverlapIsIntersectionOverUnion) {
    // The shared part is 0.26 × 0.38 = 0.0988. Both areas of 0.12 less that part make 0.1412, and
    // 0.0988 / 0.1412 is about 0.70.
    EXPECT_NEAR(PrivacyWatch::overlap(R, M), 0.70, 0.01);
    EXPECT_DOUBLE_EQ(PrivacyWatch::overlap(R, R), 1.0);
    EXPECT_DOUBLE_EQ(PrivacyWatch::overlap(R, E), 0.0);
    // Touching edges share no area.
    EXPECT_DOUBLE_EQ(PrivacyWatch::overlap(QRectF(0, 0, 0.5, 0.5), QRectF(0.5, 0, 0.5, 0.5)), 0.0);
    EXPECT_FALSE(PrivacyWatch::turned(R));
}
