#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Internet date-times as the coding agents write them: "2026-10-28T10:00:00.123Z" or with an offset
// "+00:00". With `requireFraction` a time without fractional seconds (1 to 9 digits) is refused, as
// the readers of transcripts need; without it the fraction may be there or not. Anything else is
// refused whole: no lenient guesses about a malformed stamp. The result is in UTC, to the
// millisecond (further digits are cut).
namespace Iso8601 {
std::optional<QDateTime> parse(QStringView text, bool requireFraction);
}
