#include "selftest/CheckLists.h"

#include "lockscreen/FaceScan.h"
#include "lockscreen/PrivacyWatch.h"
#include "platform/base/Clock.h"
#include "platform/session/ScreenLock.h"

#include <QImage>

#include <memory>
#include <optional>

namespace Checks {

namespace {

using Verdict = PrivacyWatch::Verdict;

// The face boxes of the privacy scenarios, in frame fractions.
const QRectF kYou(0.4, 0.3, 0.3, 0.4);          // the user, centred
const QRectF kMoved(0.44, 0.32, 0.3, 0.4);      // the same seat, slightly moved
const QRectF kElsewhere(0.02, 0.3, 0.25, 0.33); // another place in the picture
const QRectF kSmall(0.8, 0.6, 0.1, 0.13);       // a small second face in the corner

// What a frame must give; `Any` is sent but not looked at.
enum class Want { Fine, Unsure, Lock, Any };

struct Frame {
    int index; // the frame's time is index × 0.25 s from the start
    QList<QRectF> faces;
    std::optional<float> score;
    Want want;
    QString reason = {}; // checked when not empty
};

constexpr float kLimit = 0.55f;

// Sends the frames in order; the first one that gives something else ends the scenario.
bool play(PrivacyWatch& watch, const QDateTime& start, const QList<Frame>& frames) {
    for (const Frame& f : frames) {
        const Verdict v = watch.update(f.faces, f.score, kLimit, start.addMSecs(qint64(f.index) * 250));
        switch (f.want) {
        case Want::Any: continue;
        case Want::Fine:
            if (v.kind != Verdict::Kind::Fine) return false;
            break;
        case Want::Unsure:
            if (v.kind != Verdict::Kind::Unsure) return false;
            break;
        case Want::Lock:
            if (!v.locks() || (!f.reason.isEmpty() && v.reason != f.reason)) return false;
            break;
        }
    }
    return true;
}

QList<Frame> same(int from, int to, const QList<QRectF>& faces, std::optional<float> score, Want want) {
    QList<Frame> out;
    for (int i = from; i <= to; ++i) out << Frame{i, faces, score, want};
    return out;
}

QList<Frame> oddBadFrames() {
    const float scores[] = {0.4f, 0.4f, 0.7f, 0.4f, 0.7f, 0.4f, 0.62f, 0.4f};
    QList<Frame> out;
    for (int i = 0; i < 8; ++i) out << Frame{i, {kYou}, scores[i], Want::Fine};
    return out;
}

const QList<Frame> kStraySecondFace{
    {0, {kYou}, 0.4f, Want::Fine}, {1, {kYou, kSmall}, 0.4f, Want::Fine}, {2, {kYou}, 0.4f, Want::Fine},
    {3, {kYou}, 0.4f, Want::Fine}, {4, {kYou}, 0.4f, Want::Fine},         {5, {kYou}, 0.4f, Want::Fine},
};

struct Scenario {
    QString name;
    QList<Frame> frames;
};

QList<Scenario> scenarios() {
    const std::optional<float> none;
    return {
        {"privacy: the away clock waits for the first frame", {{8, {}, none, Want::Unsure}}},
        {"privacy: locks 1.5 s after you're gone",
         {{0, {kYou}, 0.4f, Want::Fine},
          {1, {kMoved}, 0.42f, Want::Fine},
          {5, {}, none, Want::Unsure},
          {8, {}, none, Want::Lock}}},
        {"privacy: your odd bad frame doesn't lock", oddBadFrames()},
        {"privacy: someone else in your seat locks on their 3rd frame, with no gap and no second face",
         same(0, 5, {kYou}, 0.4f, Want::Any) + same(6, 7, {kMoved}, 0.72f, Want::Fine) +
             QList<Frame>{{8, {kMoved}, 0.72f, Want::Lock, "not you, median 0.56"}}},
        {"privacy: one lucky frame doesn't make a stranger you",
         {{0, {kYou}, 0.58f, Want::Unsure}, {1, {kYou}, 0.53f, Want::Unsure}, {2, {kYou}, 0.7f, Want::Unsure}}},
        {"privacy: you looking away stays you",
         QList<Frame>{{0, {kYou}, 0.4f, Want::Fine}} + same(1, 12, {kMoved}, none, Want::Fine)},
        {"privacy: a turned face elsewhere locks in 1.5 s",
         {{0, {kYou}, 0.4f, Want::Fine}, {4, {kElsewhere}, none, Want::Unsure}, {7, {kElsewhere}, none, Want::Lock}}},
    };
}

} // namespace

QList<Check> faceUnlockChecks() {
    const QString blankName = QStringLiteral("face unlock: no face in a blank frame");
    QList<Check> list{
        {blankName,
         [blankName](Recorder& r) {
             // Only the login session's word counts here: a running screen saver is no lock.
             if (ScreenLock::readLockedHint())
                 r.note(QStringLiteral(
                     "(the screen reads as locked; if you're at the computer, Face Unlock's lock check is wrong)"));
             // A camera buffer nobody drew into: freshly allocated, all zero.
             QImage blank(640, 480, QImage::Format_ARGB32);
             if (blank.isNull()) return r.check(true, blankName);
             blank.fill(0);
             r.check(!FaceScan::scan(blank).print.has_value(), blankName);
         }},
    };

    // Every scenario times its frames from one moment, taken just before the first of them.
    auto start = std::make_shared<std::optional<QDateTime>>();
    const auto startTime = [start] {
        if (!*start) *start = Clock::current().now();
        return **start;
    };
    for (const Scenario& s : scenarios()) {
        list << Check{s.name, [s, startTime](Recorder& r) {
                          PrivacyWatch watch;
                          r.check(play(watch, startTime(), s.frames), s.name);
                      }};
    }

    // The last two share one watch: the crowd rule looks back over frames of both.
    auto carried = std::make_shared<std::optional<PrivacyWatch>>();
    const QString stray = QStringLiteral("privacy: one stray second face doesn't lock");
    list << Check{stray, [stray, carried, startTime](Recorder& r) {
                      *carried = PrivacyWatch();
                      r.check(play(**carried, startTime(), kStraySecondFace), stray);
                  }};
    const QString crowd = QStringLiteral("privacy: a second face in 2 of 4 frames locks");
    list << Check{crowd, [crowd, carried, startTime](Recorder& r) {
                      // Run on its own, it first plays the frames it follows.
                      if (!*carried) {
                          *carried = PrivacyWatch();
                          play(**carried, startTime(), kStraySecondFace);
                      }
                      const bool ok = play(**carried, startTime(),
                                           {{6, {kYou, kSmall}, 0.4f, Want::Fine},
                                            {7, {kYou}, 0.4f, Want::Fine},
                                            {8, {kYou, kSmall}, 0.4f, Want::Lock, "someone else in view"}});
                      carried->reset();
                      r.check(ok, crowd);
                  }};
    const QString already = QStringLiteral("privacy: someone already there when watching starts is allowed");
    list << Check{already, [already, startTime](Recorder& r) {
                      PrivacyWatch watch;
                      r.check(play(watch, startTime(), same(0, 4, {kYou, kSmall}, 0.4f, Want::Fine)), already);
                  }};
    return list;
}

} // namespace Checks
