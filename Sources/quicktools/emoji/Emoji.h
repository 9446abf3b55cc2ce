#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The emoji the Unicode tables know by name: every scalar of six pictograph and symbol blocks that is
// drawn as an emoji by default, with its name in lower case.
namespace Emoji {

struct Entry {
    QString character; // one scalar
    QString name;      // "grinning face"
    bool operator==(const Entry&) const = default;
};

// Built on the first call and kept; safe from any thread. The first call walks the Unicode tables, so
// views make it on a worker (see load).
const QList<Entry>& all();
// The walk itself, in block order.
QList<Entry> build();

// The entries a query shows: with a query, those whose name contains it in lower case, in list
// order; without one, the first kShownWithoutQuery.
inline constexpr int kShownWithoutQuery = 400;
QList<Entry> matching(const QList<Entry>& entries, const QString& query);

// "emoji.recents": the recent emoji, most recent first.
inline constexpr char kRecentsKey[] = "emoji.recents";
inline constexpr int kRecentsLimit = 12;
QString defaultRecents();
// The stored text split at its commas, empty pieces dropped.
QStringList recents(const QString& text);
// The text after picking the emoji: it moves to the front, at most kRecentsLimit kept.
QString picked(const QString& text, const QString& emoji);

} // namespace Emoji
