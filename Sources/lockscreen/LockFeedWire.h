#pragma once

#include "lockscreen/LockFeed.h"

#include <QByteArray>
#include <QRect>
#include <QSizeF>
#include <QVariantMap>

#include <array>
#include <optional>

// What the running program tells a lock-screen saver in another process: the cards' reading, the
// activity rings' progress, the notch's size and the settings the overlay is built from, as JSON.
// Only what the lock screen shows goes out: event and reminder titles only while the cards may
// show them. A reader takes nothing on trust: bounded size, lengths and counts, numbers that are
// finite and in range, anything of the wrong type left at its default.
namespace LockFeedWire {

struct Snapshot {
    LockFeed::Reading reading;
    std::array<double, 3> rings{}; // move, type, focus, as fractions of their goals
    QSizeF notch;
    // The notch screen on the X server's root, in device pixels; a saver elsewhere draws nothing.
    QRect screen;
    QVariantMap settings; // key → value, as the store answers them
    quint64 version = 0;  // moves on with every change the sender saw
};

inline constexpr qint64 kMaxBytes = 2'000'000;
inline constexpr int kMaxText = 300;
inline constexpr int kMaxItems = 32;
inline constexpr int kArtworkSide = 128;

// The settings the overlay and the cards read.
bool isSetting(const QString& key);

QByteArray encode(const Snapshot& snapshot);
std::optional<Snapshot> decode(const QByteArray& bytes);

} // namespace LockFeedWire
