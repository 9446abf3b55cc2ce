/*
 * Splits free text into tokens at spaces, quotes and similar marks, and takes at most one link
 * from each. find() looks for the first place in a token where a link can begin, trims its end and
 * adds a scheme where none was written; start and length still describe the text as written.
 * isMeetingHost() decides which scheme-less hosts count, and isMeetingLink() uses it again on
 * finished URLs.
 */
#include "calendar/LinkFinder.h"

namespace LinkFinder {

namespace {

// Characters that end a link in prose or in markup around it.
bool delimiter(QChar c) {
    // Round and square brackets are not listed, because links may contain them; trimmedEnd() deals
    // with those at the end.
    return c.isSpace() || c == '<' || c == '>' || c == '"' || c == '\'' || c == '`' || c == '|' || c == '\\' ||
           c == '{' || c == '}' || c == '^';
}

// Near the end of the text mid() returns fewer characters, which then fail to match, so callers
// need no length check.
bool startsWithNoCase(const QString& text, qsizetype at, QLatin1StringView prefix) {
    return text.mid(at, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The end of the token, without the sentence's closing punctuation or a bracket that opened before
// the link.
qsizetype trimmedEnd(const QString& text, qsizetype start, qsizetype end) {
    while (end > start) {
        const QChar c = text[end - 1];
        if (QStringLiteral(".,;:!?").contains(c)) {
            --end;
            continue;
        }
        if (c == ')' || c == ']') {
            const QChar open = c == ')' ? '(' : '[';
            const QStringView body(text.constData() + start, end - start);
            // In "(zoom.us/j/1)" the link has one ")" and no "(", so the bracket goes; a link
            // ending in "a_(b)" has one of each and keeps it. The count is taken anew as the end
            // moves.
            if (body.count(open) < body.count(c)) {
                --end;
                continue;
            }
        }
        break;
    }
    return end;
}

// The host part of a scheme-less token: letters, digits, dots and hyphens up to "/", ":", "?" or "#".
QString hostOf(QStringView token) {
    qsizetype i = 0;
    while (i < token.size() && (token[i].isLetterOrNumber() || token[i] == '.' || token[i] == '-')) ++i;
    // Another character right after the host, such as "@" or "_", means this is no host; the empty
    // result is refused by isMeetingHost().
    if (i < token.size() && !QStringLiteral("/:?#").contains(token[i])) return {};
    return token.left(i).toString().toLower();
}

} // namespace

const QStringList& meetingDomains() {
    static const QStringList domains{
        QStringLiteral("zoom.us"),        QStringLiteral("meet.google.com"), QStringLiteral("teams.microsoft.com"),
        QStringLiteral("teams.live.com"), QStringLiteral("webex.com"),       QStringLiteral("facetime.apple.com"),
    };
    return domains;
}

// The comparison is case-sensitive against lower-case domains, so callers lower the host first.
bool isMeetingHost(const QString& host) {
    if (host.isEmpty()) return false;
    for (const QString& d : meetingDomains())
        if (host == d || host.endsWith(QLatin1Char('.') + d)) return true;
    return false;
}

bool isMeetingLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           isMeetingHost(url.host().toLower());
}

QList<Link> find(const QString& text) {
    QList<Link> out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (delimiter(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !delimiter(text[end])) ++end;
        // A token may carry a link after leading punctuation: "(https://…" or "at:zoom.us/j/1".
        for (qsizetype at = i; at < end; ++at) {
            // In "at:zoom.us/j/1" the "a" begins no link, "t" follows a letter, ":" is no letter,
            // and "z" is where the link starts.
            const bool boundary = at == i || !text[at - 1].isLetterOrNumber();
            if (!boundary || !text[at].isLetter()) continue;
            // Stays empty when the text brings its own scheme.
            QString prefix;
            if (startsWithNoCase(text, at, QLatin1StringView("https://")) ||
                startsWithNoCase(text, at, QLatin1StringView("http://"))) {
            } else if (startsWithNoCase(text, at, QLatin1StringView("www."))) {
                prefix = QStringLiteral("http://");
            } else if (isMeetingHost(hostOf(QStringView(text).mid(at, end - at)))) {
                prefix = QStringLiteral("https://");
            } else {
                continue;
            }
            const qsizetype stop = trimmedEnd(text, at, end);
            const QString body = text.mid(at, stop - at);
            const QUrl url(prefix + body, QUrl::TolerantMode);
            if (url.isValid() && !url.host().isEmpty()) out << Link{url, at, stop - at};
            break;
        }
        i = end;
    }
    return out;
}

} // namespace LinkFinder
