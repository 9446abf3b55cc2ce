#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// A face print: how a face's region looks, as a fixed-length vector (local binary pattern
// histograms over a grid of cells). It compares looks in 2D only: no depth, liveness or angles.
// Distances are scaled so that one person under changed light and a small shift stays under 0.42
// and two people lie over 0.55.
namespace FacePrints {

using Print = QVector<float>;

// The descriptor's identity in the prints file: a file of another descriptor holds no prints.
constexpr quint32 kDescriptorId = 0x4C425038; // uniform LBP (8, 1), 8 × 8 cells, 96 px
constexpr int kCells = 8;
constexpr int kBins = 59;
constexpr int kLength = kCells * kCells * kBins;

// The most prints kept: 12 from enrolment, 36 learned.
constexpr int kMaxPrints = 48;
constexpr int kEnrolPrints = 12;
constexpr int kMaxLearned = kMaxPrints - kEnrolPrints;
// The largest distance still recorded as a near miss at the lock screen.
constexpr float kNearMissLimit = 0.85f;

// The distance of two prints, +inf when either is not a valid print of this descriptor: its
// length, values from 0 to 1, and every cell's histogram summing to 1.
float distance(const Print& a, const Print& b);
// The smallest distance from the print to any reference; +inf with none.
float nearest(const Print& print, const QList<Print>& references);
// The largest distance over all pairs (0 for fewer than two prints).
float spread(const QList<Print>& prints);

// The match limit from the stored setting: absent, at most 0.42, NaN or infinite give 0.42; over
// 0.55 gives 0.55. The value is taken as a 32-bit float first.
float clampThreshold(std::optional<double> stored);
// The threshold an enrolment stores: its prints' spread × 1.2, in 32-bit floats.
float enrolmentThreshold(const QList<Print>& candidates);

// "face.prints" in the "FaceUnlock" support folder.
QString defaultPath();
// The stored prints; none when the file is missing, unreadable, over 1 MiB, or not exactly a prints
// file of this descriptor (magic, version, id, count ≤ 48, vector length, no bytes missing or left
// over) whose every print is one the engine makes (values in 0 to 1, each cell summing to 1). A
// refused file means no face unlock, never a match for any face.
QList<Print> load(const QString& path = defaultPath());
// Writes the whole list atomically, private to the user from creation. False when it could not
// be written (the old file then stays as it was) or a print is not valid.
bool store(const QList<Print>& prints, const QString& path = defaultPath());
// The same, calling `written` with the open file's descriptor once everything is written and
// before the file takes its place.
bool store(const QList<Print>& prints, const QString& path, const std::function<void(int fd)>& written);

// A frame at the lock screen that came close but did not match.
struct NearMiss {
    Print print;
    QDateTime at;
};

// What learning from near misses gives: the new reference list and the log's two numbers.
struct Learned {
    QList<Print> references;
    int fresh = 0;   // near misses taken in
    int learned = 0; // learned prints kept after the enrolment ones
};
// Learning at unlock: the near misses under 10 s old that lie within `band` of the references are
// appended after the enrolment prints (learned ones capped at 36, oldest dropped). None when
// nothing is to be learned: fewer than 12 references, nothing fresh, or the password was typed by
// face unlock 15 s ago or less.
std::optional<Learned> learn(const QList<Print>& references, const QList<NearMiss>& nearMisses, const QDateTime& now,
                             const QDateTime& typedAt, float band);

} // namespace FacePrints
