#include "media/LyricLine.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// A line is held a tenth of a second per character, at least this long...
constexpr double kMinHold = 1.2;
// ...but never past this share of the gap to the next line, nor shorter than kShortestHold.
constexpr double kGapShare = 0.9;
constexpr double kShortestHold = 0.3;
// How long the last timed word of a line lasts.
constexpr double kLastWord = 0.6;
// Extra time a finished line stays before an interlude may begin.
constexpr double kLinger = 0.5;
// Gaps at least this long after the linger show the interlude placeholder.
constexpr double kInterlude = 3.0;
// A first line at or after this start gets an intro placeholder before it.
constexpr double kIntro = 3.0;
// The last line is taken to last this long when working out its end.
constexpr double kLastLineGap = 6.0;

} // namespace

qint64 LyricLine::characters(QStringView text) {
    // Below U+0300 nothing joins its neighbour but CR LF, so the common case needs no
    // boundary search.
    bool simple = true;
    qint64 crlf = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x300) {
            simple = false;
            break;
        }
        if (c == '\n' && i > 0 && text[i - 1] == u'\r') ++crlf;
    }
    if (simple) return text.size() - crlf;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qint64 count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

double LyricLine::end(double next) const {
    if (!wordTimes.isEmpty()) return std::min(wordTimes.last() + kLastWord, next);
    double chars = double(characters(text));
    if (background) chars += double(characters(*background)) + 1;
    return time + std::min(std::max(chars / 10, kMinHold), std::max((next - time) * kGapShare, kShortestHold));
}

double LyricLine::progress(double t, double next) const {
    if (!(t > time)) return 0;
    double fraction = 0;
    if (text.isEmpty()) {
        fraction = (t - time) / std::max(next - time, 0.1);
    } else if (wordTimes.isEmpty()) {
        fraction = (t - time) / (end(next) - time);
    } else {
        // Lines built elsewhere may carry lists of different lengths; only paired entries count.
        const qsizetype words = std::min(wordTimes.size(), wordStarts.size());
        qsizetype k = words - 1;
        while (k >= 0 && wordTimes[k] > t) --k;
        if (k < 0) return 0;
        const double count = double(characters(text));
        const double spanStart = double(wordStarts[k]);
        const double spanEnd = k + 1 < words ? double(wordStarts[k + 1]) : count;
        const double wordStart = wordTimes[k];
        const double wordEnd = k + 1 < words ? wordTimes[k + 1] : std::min(wordTimes[k] + kLastWord, next);
        const double f = wordEnd > wordStart ? std::min((t - wordStart) / (wordEnd - wordStart), 1.0) : 1.0;
        fraction = (spanStart + (spanEnd - spanStart) * f) / count;
    }
    return std::min(fraction, 1.0);
}

std::pair<double, double> LyricLine::parts(double progress) const {
    if (!background || background->isEmpty() || text.isEmpty()) return {progress, 0};
    const double n = double(characters(text));
    const double b = double(characters(*background));
    const double s = progress * (n + b);
    const double back = std::min((s - n) / b, 1.0);
    return {std::min(s / n, 1.0), back < 0 ? 0 : back};
}

std::optional<std::pair<LyricLine, double>> LyricLine::sung(const QList<LyricLine>& lines, double t) {
    if (lines.isEmpty()) return std::nullopt;
    qsizetype i = lines.size() - 1;
    while (i >= 0 && lines[i].time > t) --i;
    if (i < 0) {
        const double first = lines.first().time;
        if (first < kIntro) return std::nullopt;
        LyricLine intro;
        intro.time = -1;
        return std::pair{intro, std::min(std::max(t / first, 0.0), 1.0)};
    }
    const LyricLine& line = lines[i];
    const bool last = i == lines.size() - 1;
    const double next = last ? line.time + kLastLineGap : lines[i + 1].time;
    if (line.text.isEmpty()) {
        if (last) return std::nullopt;
        return std::pair{line, line.progress(t, next)};
    }
    const double hold = line.end(next) + kLinger;
    if (t <= hold) return std::pair{line, line.progress(t, next)};
    if (last) return std::nullopt;
    if (next - hold >= kInterlude) {
        LyricLine interlude;
        interlude.time = hold;
        return std::pair{interlude, std::min((t - hold) / (next - hold), 1.0)};
    }
    return std::pair{line, line.progress(t, next)};
}

LyricLine LyricLine::plain(double time, const QString& text, std::optional<QString> background) {
    LyricLine l;
    l.time = time;
    l.text = text;
    l.background = std::move(background);
    return l;
}
