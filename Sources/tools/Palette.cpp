#include "tools/Palette.h"

#include <algorithm>

namespace Palette {

namespace {

// Blank within a line: spaces, tabs and the other horizontal spaces, never a line break.
bool horizontalBlank(QChar c) {
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case 0x85:
    case 0x2028:
    case 0x2029: return false;
    default: return c.isSpace();
    }
}

QString trimmedLine(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && horizontalBlank(text[begin])) ++begin;
    while (end > begin && horizontalBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

} // namespace

void show() {}

QList<PaletteItem> filter(const QList<PaletteItem>& items, const QString& query) {
    const QString q = trimmedLine(query.toLower());
    if (q.isEmpty()) return items;
    const QStringList words = q.split(' ', Qt::SkipEmptyParts);

    struct Ranked {
        int rank;
        const PaletteItem* item;
    };
    std::vector<Ranked> kept;
    for (const auto& item : items) {
        const QString title = item.title.toLower();
        if (!std::all_of(words.begin(), words.end(), [&](const QString& w) { return title.contains(w); })) continue;
        int rank = 2;
        if (title.startsWith(q)) {
            rank = 0;
        } else {
            const QStringList titleWords = title.split(' ', Qt::SkipEmptyParts);
            if (std::any_of(titleWords.begin(), titleWords.end(),
                            [&](const QString& t) { return t.startsWith(words.first()); }))
                rank = 1;
        }
        kept.push_back({rank, &item});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
    QList<PaletteItem> out;
    out.reserve(qsizetype(kept.size()));
    for (const auto& k : kept) out << *k.item;
    return out;
}

} // namespace Palette
