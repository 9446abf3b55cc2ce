/*
 * Fetches synced lyrics from LRCLIB or NetEase and parses their LRC text into LyricLine lists.
 * fetch() picks the provider order; each provider function builds a URL from the configured base,
 * loads it through UrlLoader and parses the body. Parsing runs from parse() through parsePiece()
 * to wordTimed() or backing(), with stamp() and number() rejecting malformed times. An empty list
 * stands for failure and for missing lyrics alike, and it is what sends fetch() from NetEase on to
 * LRCLIB.
 */
#include "media/Lyrics.h"

#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString kLrclibDefault = QStringLiteral("https://lrclib.net");
const QString kNetEaseDefault = QStringLiteral("https://music.163.com");

// Lines of these credits head many NetEase lyrics; they are not sung.
const QStringList kCreditPrefixes = {
    QStringLiteral("作词"), QStringLiteral("作曲"), QStringLiteral("编曲"),     QStringLiteral("制作人"),
    QStringLiteral("混音"), QStringLiteral("母带"), QStringLiteral("Lyricist"), QStringLiteral("Composer"),
};

// Separator_Space also covers the no-break space and the ideographic space U+3000. Line feeds and
// carriage returns are not matched.
bool spaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && spaceOrTab(s[b])) ++b;
    while (e > b && spaceOrTab(s[e - 1])) --e;
    // A view into the same buffer, not a copy; wordTimed() computes a pointer distance from it.
    return s.sliced(b, e - b);
}

constexpr double kLongestTime = 24 * 3600;

// "minutes:seconds" (empty parts dropped) as seconds, or nothing; at most a day.
std::optional<double> stamp(QStringView tag) {
    QStringView parts[2];
    int n = 0;
    // "01:02.50" gives 62.5. A tag with one part, such as ":05", or with three, such as "1:2:3",
    // gives nothing, and "ar:Name" fails in number().
    for (QStringView part : tag.tokenize(u':', Qt::SkipEmptyParts)) {
        if (n == 2) return std::nullopt;
        parts[n++] = part;
    }
    if (n != 2) return std::nullopt;
    const auto minutes = Lyrics::number(parts[0]);
    const auto seconds = Lyrics::number(parts[1]);
    if (!minutes || !seconds) return std::nullopt;
    // Seconds are not held below 60: "0:75" is 75.
    const double t = *minutes * 60 + *seconds;
    // No track is a day long: a later time is a broken tag, not a line never reached.
    if (!std::isfinite(t) || t > kLongestTime) return std::nullopt;
    return t;
}

// For each UTF-16 offset (ascending), how many characters the text before it holds on its own.
QList<qint64> characterOffsets(const QString& text, const QList<qsizetype>& offsets) {
    QList<qint64> out;
    out.reserve(offsets.size());
    // Below U+0300, without CR, every code unit is a character of its own.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; })) {
        for (const qsizetype off : offsets) out.append(off);
        return out;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The boundary only moves forward, hence the ascending offsets. For an "e", a combining accent
    // and an "a", the boundaries are 2 and 3: offsets 1 and 2 both give 1, since the prefix holds
    // one character either way, and offset 3 gives 2.
    qint64 inside = 0; // boundaries strictly between 0 and the current offset
    qsizetype boundary = finder.toNextBoundary();
    for (const qsizetype off : offsets) {
        while (boundary >= 0 && boundary < off) {
            if (boundary > 0) ++inside;
            boundary = finder.toNextBoundary();
        }
        // The prefix ends at its own boundary even when the full text joins across it.
        out.append(off == 0 ? 0 : inside + 1);
    }
    return out;
}

LyricLine wordTimed(double time, QStringView rest) {
    QString text;
    QList<double> times;
    QList<qsizetype> offsets;
    // "<00:01.00>Hi <00:02.00>you" splits into two pieces and yields the text "Hi you", times 1
    // and 2, and offsets 0 and 3. Text ahead of the first stamp has no ">" and is added without a
    // time.
    for (QStringView piece : rest.tokenize(u'<', Qt::SkipEmptyParts)) {
        const qsizetype close = piece.indexOf(u'>');
        if (close < 0) {
            text += piece;
            continue;
        }
        const auto at = stamp(piece.first(close));
        if (!at) {
            text += piece;
            continue;
        }
        const QStringView word = piece.sliced(close + 1);
        // A stamp followed by blanks alone, as at the end of a line, starts no word. Times and
        // offsets are appended together, so the two lists keep equal lengths.
        if (!trimmed(word).isEmpty()) {
            times.append(*at);
            offsets.append(text.size());
        }
        text += word;
    }
    const QStringView kept = trimmed(text);
    // Offsets were taken in the untrimmed text and must move left by the blanks trimmed off its
    // front. With one leading blank, offsets 1 and 4 become 0 and 3; a word that itself begins
    // with that blank would get -1 and is held at 0.
    const qsizetype leadingUnits = kept.isEmpty() ? 0 : kept.data() - text.constData();
    QList<qint64> starts = characterOffsets(text, offsets);
    const qint64 leading = characterOffsets(text, {leadingUnits}).first();
    for (qint64& s : starts) s = std::max<qint64>(s - leading, 0);

    LyricLine line;
    line.time = time;
    line.text = kept.toString();
    line.wordTimes = std::move(times);
    line.wordStarts = std::move(starts);
    return line;
}

// One piece to lines, appended to `out` until it holds `max`. A piece may start with several time
// tags ("[00:01.00][01:02.00]chorus"): the same words are sung at each of them.
void parsePiece(QStringView piece, QList<LyricLine>& out, qsizetype max) {
    QList<double> times;
    QStringView rest;
    for (QStringView next = piece; next.startsWith(u'[');) {
        const qsizetype close = next.indexOf(u']');
        // A bracket that is unclosed or holds no time ends the tags and stays in the text:
        // "[00:01.00][x]la" is sung as "[x]la".
        if (close < 0) break;
        const auto time = stamp(next.sliced(1, close - 1));
        if (!time) break;
        times.append(*time);
        // Taken before blanks are skipped: the skipping only serves the search for another tag,
        // and the text is trimmed later.
        rest = next.sliced(close + 1);
        next = rest;
        while (!next.isEmpty() && spaceOrTab(next.front())) next = next.sliced(1);
    }
    // Pieces without a leading time, such as "[ar:Name]" headers, produce no line.
    if (times.isEmpty()) return;
    const LyricLine first =
        rest.contains(u'<') ? wordTimed(times.first(), rest) : Lyrics::backing(times.first(), trimmed(rest).toString());
    for (const double time : times) {
        // Checked for each repeat, as a single piece with many tags could otherwise pass the
        // limit.
        if (out.size() >= max) return;
        LyricLine line = first;
        line.time = time;
        // Word stamps are written for the first tag; later repeats keep the words' spacing.
        for (double& w : line.wordTimes) w += time - times.first();
        // For tags at 1 and 62 seconds, a word stamped 1.5 is moved by 61 to 62.5 in the second
        // copy.
        out.append(std::move(line));
    }
}

qint64 timeKey(double time) { return qint64(std::llround(time * 10)); }

// Malformed JSON and a top-level array both become an empty object, in which every later lookup
// finds nothing.
QJsonObject objectOf(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString lyricText(const QJsonObject& o, const char* member) {
    const QJsonValue text = o.value(QLatin1String(member)).toObject().value(QLatin1String("lyric"));
    return text.isString() ? text.toString() : QString();
}

// The configured base of a provider, without a trailing slash in its path.
QUrl base(const QString& setting) {
    QUrl url(setting.trimmed(), QUrl::StrictMode);
    // A query or fragment in the setting would clash with the path and query that request() adds.
    // The empty URL returned here passes through request() unchanged.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()) return {};
    QString path = url.path();
    while (path.endsWith(u'/')) path.chop(1);
    url.setPath(path);
    return url;
}

// Query values are percent-encoded in full: servers read a raw "+" as a space.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QUrl request(const QUrl& base, const QString& path, const QString& query) {
    if (base.isEmpty()) return {};
    QUrl url = base;
    // The base's own path stays in front, so "/sub" and "/api/get" give "/sub/api/get".
    url.setPath(base.path() + path);
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

UrlLoader::Request providerRequest(const QUrl& url) {
    UrlLoader::Request r;
    r.url = url;
    r.timeout = Lyrics::kTimeout;
    r.maxBytes = Lyrics::kMaxBody;
    return r;
}

} // namespace

namespace Lyrics {

std::optional<double> number(QStringView text) {
    // One plus sign is dropped; a second one fails the digit check below.
    if (text.startsWith(u'+')) text = text.sliced(1);
    // The upper bound is the size of buf, so it has to be checked before the copy.
    if (text.isEmpty() || text.size() > 64) return std::nullopt;
    char buf[64];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // No sign, exponent, hex digit or "inf": a time before the track or past any length.
        if ((c < u'0' || c > u'9') && c != u'.') return std::nullopt;
        buf[i] = char(c);
    }
    double value = 0;
    const char* end = buf + text.size();
    const auto r = std::from_chars(buf, end, value, std::chars_format::fixed);
    // from_chars stops where the number ends: "1.2.3" leaves ".3" unread and is refused, and a
    // lone "." does not parse at all. It ignores the locale, so the point is the decimal sign
    // everywhere.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

QList<LyricLine> parse(QStringView text) {
    QList<LyricLine> lines;
    for (QStringView piece : text.tokenize(u'\n', Qt::SkipEmptyParts)) {
        // The limit counts in written order, before sorting, so what is left out is the end of the
        // text, not the latest times.
        if (lines.size() >= kMaxLines) break;
        if (piece.endsWith(u'\r')) piece.chop(1); // CRLF text
        parsePiece(piece, lines, kMaxLines);
    }
    // The sung line is looked up from the end of the list, which needs ascending times; lines
    // at the same time keep their written order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LyricLine& a, const LyricLine& b) { return a.time < b.time; });
    return lines;
}

LyricLine backing(double time, const QString& text) {
    LyricLine line;
    line.time = time;
    line.text = text;
    // "Hold on (hold on)" becomes the text "Hold on" with the background "hold on". Each early
    // return below leaves the whole text as the main part.
    if (!text.endsWith(u')')) return line;
    const qsizetype open = text.lastIndexOf(u'(');
    // Covers both no opening parenthesis (-1) and a line wholly in parentheses (0), which has no
    // main text to go with.
    if (open <= 0) return line;
    const QStringView all(text);
    const QStringView main = trimmed(all.first(open));
    const QStringView back = trimmed(all.sliced(open + 1, text.size() - open - 2));
    // A remaining ")" means the last "(" does not pair with the final ")": "a (b (c))" would give
    // "c)" and is left whole.
    if (main.isEmpty() || back.isEmpty() || back.contains(u')')) return line;
    line.text = main.toString();
    line.background = back.toString();
    return line;
}

QList<LyricLine> merge(const QList<LyricLine>& lines, const QList<LyricLine>& translations) {
    // The first translation at a time wins; insert replaces, so go from the end.
    QHash<qint64, QString> byTime;
    for (qsizetype i = translations.size() - 1; i >= 0; --i)
        byTime.insert(timeKey(translations[i].time), translations[i].text);

    QList<LyricLine> out;
    out.reserve(lines.size());
    // Lines keep their order, and a credit line is dropped along with its translation. A
    // translation that is empty or repeats the line is not shown as one.
    for (const LyricLine& line : lines) {
        bool credit = false;
        for (const QString& prefix : kCreditPrefixes) credit = credit || line.text.startsWith(prefix);
        if (credit) continue;
        LyricLine merged = line;
        const auto found = byTime.constFind(timeKey(line.time));
        if (found != byTime.cend() && !found->isEmpty() && *found != line.text)
            merged.translation = *found;
        else
            merged.translation.reset();
        out.append(std::move(merged));
    }
    return out;
}

// --- providers ---

QUrl lrclibBase() { return base(Defaults::shared().stringOr("lyrics.lrclibHost", kLrclibDefault)); }
// Read again for each request, so a changed setting applies from the next one.
QUrl netEaseBase() { return base(Defaults::shared().stringOr("lyrics.netEaseHost", kNetEaseDefault)); }

QUrl lrclibRequest(const QString& title, const QString& artist, double duration) {
    QString query = QStringLiteral("track_name=") + encoded(title) + QStringLiteral("&artist_name=") + encoded(artist);
    // Whole seconds, the fraction dropped; a duration that is no usable number is left out.
    if (std::isfinite(duration) && duration >= 0 && duration < 1e9)
        query += QStringLiteral("&duration=") + QString::number(qint64(duration));
    return request(lrclibBase(), QStringLiteral("/api/get"), query);
}

QUrl netEaseSearch(const QString& title, const QString& artist) {
    return request(netEaseBase(), QStringLiteral("/api/search/get"),
                   QStringLiteral("s=") + encoded(title + u' ' + artist) + QStringLiteral("&type=1&limit=5"));
}

QUrl netEaseLyric(qint64 id) {
    return request(netEaseBase(), QStringLiteral("/api/song/lyric"),
                   QStringLiteral("id=") + QString::number(id) + QStringLiteral("&lv=1&tv=1"));
}

QList<LyricLine> lrclibLines(const QByteArray& body) {
    const QJsonValue synced = objectOf(body).value(QLatin1String("syncedLyrics"));
    // A null or missing member gives an empty list, just as an unreadable body does.
    return synced.isString() ? parse(synced.toString()) : QList<LyricLine>{};
}

std::optional<qint64> netEaseMatch(const QByteArray& body, const QString& title, const QString& artist) {
    const QJsonArray songs =
        objectOf(body).value(QLatin1String("result")).toObject().value(QLatin1String("songs")).toArray();
    const QLocale locale;
    const QString ours = locale.toLower(artist);
    for (const QJsonValue& value : songs) {
        const QJsonObject song = value.toObject();
        const QJsonValue name = song.value(QLatin1String("name"));
        // Titles must be equal apart from case; a song with additions in its title is passed over.
        if (!name.isString() || name.toString().compare(title, Qt::CaseInsensitive) != 0) continue;
        bool credited = false;
        for (const QJsonValue& a : song.value(QLatin1String("artists")).toArray()) {
            const QJsonValue artistName = a.toObject().value(QLatin1String("name"));
            // An empty name is contained in every text; it credits no one.
            if (artistName.isString() && !artistName.toString().isEmpty() &&
                ours.contains(locale.toLower(artistName.toString()))) {
                credited = true;
                break;
            }
        }
        if (!credited) continue;
        const QJsonValue id = song.value(QLatin1String("id"));
        // The first song that matches decides: an unusable id ends the search instead of trying
        // the next song.
        if (!id.isDouble()) return std::nullopt;
        const double d = id.toDouble();
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53; beyond that the
        // id could stand for a neighbouring one.
        if (d != std::floor(d) || std::abs(d) > 9007199254740992.0) return std::nullopt;
        return qint64(d);
    }
    return std::nullopt;
}

QList<LyricLine> netEaseLines(const QByteArray& body) {
    const QJsonObject o = objectOf(body);
    // The temporary strings live until merge() returns, and the parsed lines own their text, so no
    // view outlives its buffer.
    return merge(parse(lyricText(o, "lrc")), parse(lyricText(o, "tlyric")));
}

void lrclib(const QString& title, const QString& artist, double duration, Done done) {
    UrlLoader::shared().get(
        providerRequest(lrclibRequest(title, artist, duration)), nullptr,
        [](const UrlLoader::Response& r) { return r.ok ? lrclibLines(r.body) : QList<LyricLine>{}; },
        [done = std::move(done)](const QList<LyricLine>& lines) { done(lines); });
}

void netEase(const QString& title, const QString& artist, Done done) {
    // Two requests in a row: the search yields an id, and the lyric request is sent only when
    // there is one.
    UrlLoader::shared().get(
        providerRequest(netEaseSearch(title, artist)), nullptr,
        [title, artist](const UrlLoader::Response& r) {
            return r.ok ? netEaseMatch(r.body, title, artist) : std::nullopt;
        },
        [done = std::move(done)](std::optional<qint64> id) mutable {
            if (!id) {
                done({});
                return;
            }
            UrlLoader::shared().get(
                providerRequest(netEaseLyric(*id)), nullptr,
                [](const UrlLoader::Response& r) { return r.ok ? netEaseLines(r.body) : QList<LyricLine>{}; },
                [done = std::move(done)](const QList<LyricLine>& lines) { done(lines); });
        });
}

void fetch(const QString& title, const QString& artist, double duration, Done done) {
    // With the setting off, NetEase is not asked at all.
    if (!Defaults::shared().boolValue("lyrics.additional")) {
        lrclib(title, artist, duration, std::move(done));
        return;
    }
    netEase(title, artist, [title, artist, duration, done = std::move(done)](const QList<LyricLine>& lines) mutable {
        // Only a list with lines ends the search. After an empty one done moves on to lrclib(),
        // whose result is final even if it is empty too.
        if (!lines.isEmpty()) {
            done(lines);
            return;
        }
        lrclib(title, artist, duration, std::move(done));
    });
}

} // namespace Lyrics
