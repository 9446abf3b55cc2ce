#include "agents/ShownText.h"

#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral("…");

// A cut at `at` that does not split a surrogate pair: moved back over a high half.
qsizetype before(const QString& text, qsizetype at) {
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate()) --at;
    return at;
}

// The start of a tail of `count` characters that does not begin with a low half.
qsizetype after(const QString& text, qsizetype count) {
    qsizetype from = text.size() - count;
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate()) ++from;
    return from;
}

} // namespace

QString ShownText::head(const QString& text, qsizetype most) {
    most = std::max<qsizetype>(1, most);
    if (text.size() <= most) return text;
    return text.left(before(text, most - 1)) + kEllipsis;
}

QString ShownText::middle(const QString& text, qsizetype most) {
    most = std::max<qsizetype>(1, most);
    if (text.size() <= most) return text;
    const qsizetype keep = most - 1;
    const qsizetype front = keep - keep / 2;
    return text.left(before(text, front)) + kEllipsis + text.mid(after(text, keep / 2));
}

QString ShownText::tip(const QString& text) {
    if (text.size() <= kTipChars) return text;
    return head(text, kTipChars) +
           QStringLiteral("\n(%1 characters in all; the whole text is in the agent's terminal)").arg(text.size());
}
