#pragma once

#include "media/LyricLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Synced lyrics: LRC parsing, and the two web services that supply LRC text (LRCLIB always,
// NetEase first when the additional provider is on). Parsing is pure; the providers call `done`
// exactly once, on the main thread, with the lines found (none on any failure).
namespace Lyrics {

using Done = std::function<void(const QList<LyricLine>&)>;

// Longer texts are cut: what a provider sends is never more than this many lines.
inline constexpr qsizetype kMaxLines = 10000;
// The largest body a provider may answer with.
inline constexpr qint64 kMaxBody = qint64(2) << 20;
// A provider request gives up after this long.
inline constexpr double kTimeout = 15;

// LRC text to lines sorted by time (stable); a piece with several leading time tags gives one
// line per tag; pieces that do not parse are dropped.
QList<LyricLine> parse(QStringView text);
// One line without word timing, with a trailing "(…)" split off as its background part.
LyricLine backing(double time, const QString& text);
// Credit lines dropped, each line's translation attached by its time to a tenth of a second.
QList<LyricLine> merge(const QList<LyricLine>& lines, const QList<LyricLine>& translations);

// A decimal number as the time tags write it: digits with an optional point and leading "+";
// refuses a minus, an exponent and anything else.
std::optional<double> number(QStringView text);

// The providers. Their hosts are settings ("lyrics.lrclibHost", "lyrics.netEaseHost") holding a
// base URL; https, or http to a loopback address only.
void fetch(const QString& title, const QString& artist, double duration, Done done);
void lrclib(const QString& title, const QString& artist, double duration, Done done);
void netEase(const QString& title, const QString& artist, Done done);

QUrl lrclibBase();
QUrl netEaseBase();
QUrl lrclibRequest(const QString& title, const QString& artist, double duration);
QUrl netEaseSearch(const QString& title, const QString& artist);
QUrl netEaseLyric(qint64 id);

// The answers, decoded (public for tests).
QList<LyricLine> lrclibLines(const QByteArray& body);
std::optional<qint64> netEaseMatch(const QByteArray& body, const QString& title, const QString& artist);
QList<LyricLine> netEaseLines(const QByteArray& body);

} // namespace Lyrics
