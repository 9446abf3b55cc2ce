/*
 * Collects emoji by asking ICU about each code point in fixed ranges, filters them by name, and
 * edits the recents, which are kept as one comma-separated text. The functions hold no state apart
 * from the list that all() builds once; reading and storing the recents text is left to the
 * caller.
 */
#include "quicktools/emoji/Emoji.h"

#include <unicode/uchar.h>

namespace Emoji {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Pictographs, emoticons, transport, the supplemental and extended-A pictographs, then the older
// symbols and dingbats.
constexpr Range kRanges[] = {
    {0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}, {0x1F680, 0x1F6FF},
    {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x2600, 0x27BF},
};

QString unicodeName(char32_t c) {
    char buffer[128];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(c), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &error);
    // A name too long for the buffer sets a failure code and gives an empty text, which build()
    // skips.
    if (U_FAILURE(error) || length <= 0) return {};
    return QString::fromLatin1(buffer, length);
}

} // namespace

QList<Entry> build() {
    QList<Entry> out;
    for (const Range& r : kRanges) {
        for (char32_t c = r.first; c <= r.last; ++c) {
            if (!u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION)) continue;
            const QString name = unicodeName(c);
            if (name.isEmpty()) continue;
            out.push_back({QString::fromUcs4(&c, 1), name.toLower()});
        }
    }
    return out;
}

const QList<Entry>& all() {
    static const QList<Entry> entries = build();
    return entries;
}

QList<Entry> matching(const QList<Entry>& entries, const QString& query) {
    if (query.isEmpty()) return entries.mid(0, kShownWithoutQuery);
    const QString needle = query.toLower();
    QList<Entry> out;
    for (const Entry& e : entries)
        if (e.name.contains(needle)) out.push_back(e);
    return out;
}

QString defaultRecents() {
    // The heart is the one entry of two code points: U+2764 is drawn as text by default, and
    // U+FE0F asks for the emoji form.
    return QString::fromUtf8("\U0001F600,\U0001F44D,\U0001F389,\u2764\uFE0F,\U0001F525,\u2705");
}

QStringList recents(const QString& text) { return text.split(',', Qt::SkipEmptyParts); }

QString picked(const QString& text, const QString& emoji) {
    QStringList pieces = recents(text);
    // Removing first prevents a duplicate: picking C in "A,B,C" gives "C,A,B".
    pieces.removeAll(emoji);
    pieces.prepend(emoji);
    return pieces.mid(0, kRecentsLimit).join(',');
}

} // namespace Emoji
