// Internet date-times as the agents' logs write them: what is read, to what instant, and what is
// refused whole.
#include "core/Iso8601.h"

#include <QTimeZone>
#include <gtest/gtest.h>

TEST(Iso8601, ReadsStampsToTheirInstant) {
    // Expected instants are built in UTC with the milliseconds given apart, so a fraction of ".5"
    // has to come out as 500 and not as 5.
    const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    };
    // The offset is taken off to reach UTC: 18:00 at -02:30 is 20:30, and 01:00 on 1 January at
    // +02:00 is 23:00 on the last day of the year before. Up to nine fraction digits are read, but
    // the result holds only milliseconds.
    struct Case {
        const char* text;
        bool requireFraction;
        std::optional<QDateTime> when;
    } cases[] = {
        {"2026-10-28T10:00:00.000Z", true, utc(2026, 10, 28, 10, 0, 0, 0)},
        {"2026-10-28T10:00:00.5Z", true, utc(2026, 10, 28, 10, 0, 0, 500)},
        {"2026-10-27T18:00:00.123456+00:00", true, utc(2026, 10, 27, 18, 0, 0, 123)},
        {"2026-10-27T18:00:00.123456789-02:30", true, utc(2026, 10, 27, 20, 30, 0, 123)},
        {"2026-01-01T01:00:00.9+02:00", true, utc(2025, 12, 31, 23, 0, 0, 900)},
        {"2026-10-28T10:00:00Z", true, std::nullopt}, // the transcripts' reader wants the fraction
        {"2026-10-28T10:00:00Z", false, utc(2026, 10, 28, 10, 0, 0, 0)},
        {"2026-10-28T10:00:00.25Z", false, utc(2026, 10, 28, 10, 0, 0, 250)},
        {"2026-10-28T10:00:00.1234567890Z", true, std::nullopt}, // ten fraction digits
        {"2026-10-28T10:00:00.Z", true, std::nullopt},
        {"2026-10-28T10:00:00.000", true, std::nullopt}, // no zone
        {"2026-10-28 10:00:00.000Z", true, std::nullopt},
        {"2026-02-30T10:00:00.000Z", true, std::nullopt},
        {"2026-10-28T24:00:00.000Z", true, std::nullopt},
        {"2026-10-28T10:00:60.000Z", true, std::nullopt},
        {"2026-10-28T10:00:00.000+24:00", true, std::nullopt},
        {"2026-10-28T10:00:00.000+0100", true, std::nullopt},
        {"2026-10-28T10:00:00.000Zjunk", true, std::nullopt},
        {"2026-1-28T10:00:00.000Z", true, std::nullopt},
        {"", false, std::nullopt},
        {"٢٠٢٦-10-28T10:00:00.000Z", true, std::nullopt}, // ASCII digits only
    };
    for (const Case& c : cases) {
        // Decoded as UTF-8 so that the row with non-ASCII digits reaches the parser as real digit
        // characters.
        const auto got = Iso8601::parse(QString::fromUtf8(c.text), c.requireFraction);
        EXPECT_EQ(got.has_value(), c.when.has_value()) << c.text;
        // Compared as milliseconds since the epoch, so the zone in which the parser returns its
        // result does not matter. The guard is needed because a failed EXPECT does not stop the
        // loop.
        if (got && c.when) EXPECT_EQ(got->toMSecsSinceEpoch(), c.when->toMSecsSinceEpoch()) << c.text;
    }
}
