#pragma once

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

// The judge behind privacy mode: fed one camera frame at a time (its face boxes, the widest face's
// match distance and the frame's time), it says whether the user is still there. It reads no clock
// and no camera, so every rule can be driven with made-up frames. A fresh one starts each watch.
class PrivacyWatch {
public:
    struct Verdict {
        enum class Kind { Fine, Unsure, Lock };
        Kind kind = Kind::Fine;
        // Why to lock; empty otherwise.
        QString reason;

        static Verdict fine() { return {Kind::Fine, {}}; }
        static Verdict unsure() { return {Kind::Unsure, {}}; }
        static Verdict lock(QString why) { return {Kind::Lock, std::move(why)}; }
        bool locks() const { return kind == Kind::Lock; }
        bool operator==(const Verdict& o) const { return kind == o.kind && reason == o.reason; }
    };

    // How long the user may go unconfirmed before the screen locks.
    static constexpr double kGraceSeconds = 1.5;
    // A face this wide or narrower (of the frame) is too small to be the user at the screen.
    static constexpr double kNearWidth = 0.15;
    // Scores judged together, and the frames the crowd rule looks back over.
    static constexpr int kScores = 6;
    static constexpr int kCrowdFrames = 4;

    // One frame: `faces` in frame fractions, widest first; `score` the widest face's distance to the
    // enrolled prints (none when no print could be taken); `limit` the match threshold.
    Verdict update(const QList<QRectF>& faces, std::optional<float> score, float limit, const QDateTime& at);

    // The middle value; for an even count the mean of the two middle ones; +inf for none.
    static float median(QList<float> values);
    // Whether a face looks away from the camera. Our detector gives no head angles, so never: the
    // tracking by overlap covers a face that gives no print.
    static bool turned(const QRectF& face);
    // Intersection over union of two boxes; 0 when they do not meet.
    static double overlap(const QRectF& a, const QRectF& b);

private:
    std::optional<QDateTime> m_seenAt;
    QList<float> m_scores;
    std::optional<QRectF> m_lastYou;
    // Someone already beside the user when watching began is no intruder: the crowd rule starts
    // counting only after a frame with fewer than two faces.
    bool m_crowdArmed = false;
    QList<bool> m_crowd;
};
