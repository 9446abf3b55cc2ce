#include "lockscreen/FacePrints.h"

#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace FacePrints {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr quint32 kMagic = 0x5A464150; // "ZFAP"
constexpr quint32 kVersion = 1;
constexpr qint64 kMaxFileBytes = 1 << 20;
// Raw chi-square distances of these histograms are small: one face under other light, a small
// shift or a 5° turn stays under about 0.21, two people lie over about 0.44. The scale puts the
// matching limits (0.42 to 0.55) between the two.
constexpr float kScale = 1.6f;

// How far a cell's sum may stray from 1 through float rounding.
constexpr double kSumTolerance = 1e-3;

// A print as the engine makes it: kLength values, each a share in 0 to 1, every cell's histogram
// summing to 1. Anything else (negative values match every face, all zeros match nothing
// predictably) is no print: the distance is then infinite and a file holding one is refused.
bool valid(const Print& p) {
    if (p.size() != kLength) return false;
    for (int c = 0; c < kCells * kCells; ++c) {
        double sum = 0;
        for (int b = 0; b < kBins; ++b) {
            const float v = p[c * kBins + b];
            if (!(v >= 0.0f && v <= 1.0f)) return false; // NaN fails too
            sum += v;
        }
        if (std::abs(sum - 1.0) > kSumTolerance) return false;
    }
    return true;
}

} // namespace

float distance(const Print& a, const Print& b) {
    if (!valid(a) || !valid(b)) return kInf;
    // Each cell's histogram sums to 1, so the halved chi-square of a cell lies in 0 to 1; the mean
    // over the cells does too.
    double sum = 0;
    for (int i = 0; i < kLength; ++i) {
        const double s = double(a[i]) + b[i];
        if (s > 0) {
            const double d = double(a[i]) - b[i];
            sum += d * d / s;
        }
    }
    const double chi = sum / 2.0 / (kCells * kCells);
    return float(chi) * kScale;
}

float nearest(const Print& print, const QList<Print>& references) {
    float best = kInf;
    for (const Print& r : references) best = std::min(best, distance(print, r));
    return best;
}

float spread(const QList<Print>& prints) {
    float c = 0;
    for (qsizetype i = 0; i < prints.size(); ++i)
        for (qsizetype j = i + 1; j < prints.size(); ++j) c = std::max(c, distance(prints[i], prints[j]));
    return c;
}

float clampThreshold(std::optional<double> stored) {
    const float v = float(stored.value_or(0.0));
    // A broken setting must not make everyone match (inf) or no one (NaN compares false).
    if (!std::isfinite(v) || v <= 0.42f) return 0.42f;
    if (v > 0.55f) return 0.55f;
    return v;
}

float enrolmentThreshold(const QList<Print>& candidates) { return spread(candidates) * 1.2f; }

QString defaultPath() { return Support::dir(QStringLiteral("FaceUnlock")) + QStringLiteral("/face.prints"); }

QList<Print> load(const QString& path) {
    const ReadFile::Result file = ReadFile::read(path, kMaxFileBytes);
    if (!file.ok()) return {};
    const QByteArray& bytes = file.bytes;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    quint32 magic = 0, version = 0, id = 0, count = 0, length = 0;
    in >> magic >> version >> id >> count >> length;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion || id != kDescriptorId ||
        count > quint32(kMaxPrints) || length != quint32(kLength))
        return {};
    QList<Print> prints;
    prints.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        Print p(kLength);
        for (float& v : p) in >> v;
        if (in.status() != QDataStream::Ok || !valid(p)) return {};
        prints << p;
    }
    if (!in.atEnd()) return {};
    return prints;
}

bool store(const QList<Print>& prints, const QString& path) { return store(prints, path, {}); }

bool store(const QList<Print>& prints, const QString& path, const std::function<void(int fd)>& written) {
    if (prints.size() > kMaxPrints) return false;
    if (!std::all_of(prints.begin(), prints.end(), valid)) return false;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out.setByteOrder(QDataStream::LittleEndian);
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        out << kMagic << kVersion << kDescriptorId << quint32(prints.size()) << quint32(kLength);
        for (const Print& p : prints)
            for (float v : p) out << v;
        if (out.status() != QDataStream::Ok) return false;
    }
    // The temporary file is private before a byte of it is written.
    QString why;
    if (SaveFile::writePrivate(path, bytes, &why, written)) return true;
    qInfo("The face prints could not be saved: %s", qPrintable(why));
    return false;
}

std::optional<Learned> learn(const QList<Print>& references, const QList<NearMiss>& nearMisses, const QDateTime& now,
                             const QDateTime& typedAt, float band) {
    if (references.size() < kEnrolPrints) return std::nullopt;
    if (typedAt.isValid() && typedAt.msecsTo(now) <= 15000) return std::nullopt;
    QList<Print> fresh;
    for (const NearMiss& m : nearMisses) {
        if (!m.at.isValid() || m.at.msecsTo(now) >= 10000) continue;
        // Only looks close to the user's: a stranger's try followed by a password unlock is no
        // look of the user.
        if (nearest(m.print, references) > band) continue;
        fresh << m.print;
    }
    if (fresh.isEmpty()) return std::nullopt;
    QList<Print> learned = references.mid(kEnrolPrints) + fresh;
    if (learned.size() > kMaxLearned) learned = learned.mid(learned.size() - kMaxLearned);
    Learned result;
    result.references = references.mid(0, kEnrolPrints) + learned;
    result.fresh = int(fresh.size());
    result.learned = int(learned.size());
    return result;
}

} // namespace FacePrints
