#include "lockscreen/PrivacyWatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

PrivacyWatch::Verdict PrivacyWatch::update(const QList<QRectF>& faces, std::optional<float> score, float limit,
                                           const QDateTime& at) {
    if (!m_seenAt) m_seenAt = at;

    const qsizetype n = faces.size();
    if (n < 2) m_crowdArmed = true;
    m_crowd << (n >= 2 && m_crowdArmed);
    while (m_crowd.size() > kCrowdFrames) m_crowd.removeFirst();
    if (std::count(m_crowd.cbegin(), m_crowd.cend(), true) >= 2)
        return Verdict::lock(QStringLiteral("someone else in view"));

    if (n > 0 && faces.first().width() > kNearWidth) {
        const QRectF& f = faces.first();
        if (!score) {
            // No print (a face turned away, blurred): the same seat still counts as the user.
            if (m_lastYou && overlap(*m_lastYou, f) > 0.2) {
                m_seenAt = at;
                m_lastYou = f;
                return Verdict::fine();
            }
        } else {
            // A broken distance is no evidence of the user.
            m_scores << (std::isnan(*score) ? std::numeric_limits<float>::infinity() : *score);
            while (m_scores.size() > kScores) m_scores.removeFirst();
            const float m = median(m_scores);
            if (m <= limit) {
                m_seenAt = at;
                m_lastYou = f;
                return Verdict::fine();
            }
            if (m_scores.size() == kScores) return Verdict::lock(QString::asprintf("not you, median %.2f", double(m)));
        }
    }

    const double away = double(m_seenAt->msecsTo(at)) / 1000.0;
    if (away <= kGraceSeconds) return Verdict::unsure();
    const QString who = n > 0 ? QStringLiteral("not you") : QStringLiteral("no face");
    return Verdict::lock(who + QString::asprintf(" for %.1f s", away));
}

float PrivacyWatch::median(QList<float> values) {
    if (values.isEmpty()) return std::numeric_limits<float>::infinity();
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    if (values.size() % 2) return values[mid];
    return (values[mid - 1] + values[mid]) / 2;
}

bool PrivacyWatch::turned(const QRectF&) { return false; }

double PrivacyWatch::overlap(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    if (both.isEmpty()) return 0;
    const double meet = both.width() * both.height();
    const double all = a.width() * a.height() + b.width() * b.height() - meet;
    return all > 0 ? meet / all : 0;
}
