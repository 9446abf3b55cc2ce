/*
 * Decides from a clip's text whether it reads as a web link or as a colour. Both tests work on a
 * trimmed copy and give none for a clip without text.
 */
#include "clipboard/Clip.h"

namespace {

// Line breaks are left in place, so "#fff" followed by one has five characters and fails the
// length test in color().
bool isSpaceNotBreak(QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; }

} // namespace

std::optional<QUrl> Clip::link() const {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    if (t.isEmpty() || t.contains(u' ') || t.contains(u'\n')) return std::nullopt;
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    // QUrl lower-cases the scheme; the link rule wants it written in lower case.
    if (!t.startsWith(QLatin1String("http"))) return std::nullopt;
    return url;
}

std::optional<QColor> Clip::color() const {
    if (!text) return std::nullopt;
    qsizetype from = 0, to = text->size();
    while (from < to && isSpaceNotBreak(text->at(from))) ++from;
    while (to > from && isSpaceNotBreak(text->at(to - 1))) --to;
    const QString t = text->mid(from, to - from);
    // The lengths count the "#".
    if (!t.startsWith(u'#') || (t.size() != 4 && t.size() != 7)) return std::nullopt;
    const QString digits = t.mid(1);
    for (QChar c : digits)
        if (!isxdigit(c.toLatin1()) || c.unicode() > 127) return std::nullopt;
    bool ok = false;
    const uint v = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // Each digit is scaled from 0–15 to 0–1: "#f80" gives 15/15, 8/15 and 0, the same colour as
    // "#ff8800".
    if (t.size() == 4) return QColor::fromRgbF(((v >> 8) & 15) / 15.0f, ((v >> 4) & 15) / 15.0f, (v & 15) / 15.0f);
    return QColor::fromRgb((v >> 16) & 255, (v >> 8) & 255, v & 255);
}
