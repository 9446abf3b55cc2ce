/*
 * Follows player properties through reportOf() and LineComposer::compose() to the JSON line, and
 * reads that line back to check its keys. reportOf() turns MPRIS values into those of the line,
 * such as microseconds into seconds. The composer remembers the title and artwork between lines,
 * so the artwork test sends all its steps through one composer, in order.
 */
#include "media_helper/NowPlayingLine.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

using namespace zorbel;

namespace {
// fromJson() gives an empty object for text it can't parse, so a broken line shows up as missing
// keys in the caller.
QJsonObject parse(const std::string& line) {
    EXPECT_EQ(line.back(), '\n');
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

// A player with every field of the line set except artwork; tests change single fields from here.
// Lengths and positions are in microseconds, so 180500000 must come out as 180.5 seconds.
PlayerProperties playing() {
    PlayerProperties p;
    p.uniqueName = ":1.7";
    p.status = PlaybackStatus::Playing;
    p.title = "Song";
    p.artists = std::vector<std::string>{"A", "B"};
    p.album = "Album";
    p.lengthMicros = 180500000;
    p.positionMicros = 42250000;
    p.rate = 1.25;
    p.readAt = 1700000000.5;
    return p;
}
} // namespace

TEST(NowPlayingLine, MapsMprisOntoTheLineKeys) {
    LineComposer c;
    // A null pointer stands for no player: the line is still written, with pid and playing at 0
    // and nothing else.
    const auto o = parse(c.compose(reportOf(nullptr, 0)));
    EXPECT_EQ(QJsonDocument(o).toJson(QJsonDocument::Compact), "{\"pid\":0,\"playing\":0}");

    PlayerProperties p = playing();
    const auto line = parse(c.compose(reportOf(&p, 4242)));
    EXPECT_EQ(line.value("pid").toInteger(), 4242);
    EXPECT_EQ(line.value("playing").toInteger(), 1);
    EXPECT_TRUE(line.value("playing").isDouble()) << "a number, never a JSON boolean";
    EXPECT_EQ(line.value("title").toString(), "Song");
    EXPECT_EQ(line.value("artist").toString(), "A, B");
    EXPECT_EQ(line.value("album").toString(), "Album");
    EXPECT_DOUBLE_EQ(line.value("duration").toDouble(), 180.5);
    EXPECT_DOUBLE_EQ(line.value("elapsed").toDouble(), 42.25);
    EXPECT_DOUBLE_EQ(line.value("rate").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(line.value("timestamp").toDouble(), 1700000000.5);
    EXPECT_FALSE(line.contains("artwork"));
}

TEST(NowPlayingLine, RateIsHowFastThePositionMoves) {
    struct Case {
        PlaybackStatus status;
        std::optional<double> rate;
        // Empty when the key must be absent.
        std::optional<double> expected;
    };
    // Anything but Playing gives 0 whatever rate the player claims, because its position stands
    // still; even a NaN is replaced. While playing, a missing or NaN rate is left out rather than
    // guessed as 1.
    const Case cases[] = {
        {PlaybackStatus::Playing, 1.0, 1.0},
        {PlaybackStatus::Playing, 2.0, 2.0},
        {PlaybackStatus::Playing, std::nullopt, std::nullopt},
        {PlaybackStatus::Playing, std::nan(""), std::nullopt},
        {PlaybackStatus::Paused, 1.0, 0.0},
        {PlaybackStatus::Other, std::nan(""), 0.0},
    };
    for (const auto& c : cases) {
        PlayerProperties p = playing();
        p.status = c.status;
        p.rate = c.rate;
        LineComposer composer;
        const auto o = parse(composer.compose(reportOf(&p, 1)));
        ASSERT_EQ(o.contains("rate"), c.expected.has_value());
        if (c.expected) { EXPECT_EQ(o.value("rate").toDouble(), *c.expected); }
        EXPECT_EQ(o.value("title").toString(), "Song") << "the rest of the line stays";
    }
}

TEST(NowPlayingLine, MissingOrOddValuesAreLeftOut) {
    PlayerProperties p;
    p.status = PlaybackStatus::Paused;
    // A list without artists must be treated like no list, or the line would carry an empty
    // artist.
    p.artists = std::vector<std::string>{};
    p.lengthMicros = -1;
    LineComposer c;
    const auto o = parse(c.compose(reportOf(&p, 9)));
    for (const char* key : {"title", "artist", "album", "duration", "elapsed", "timestamp"})
        EXPECT_FALSE(o.contains(key)) << key;
    // The status alone settles this one: paused means 0 although the player gave no rate.
    EXPECT_EQ(o.value("rate").toDouble(), 0.0);
}

// Artwork goes out when its bytes differ from the last sent, and again after every title change.
TEST(NowPlayingLine, ArtworkOnlyWhenItChangedOrTheTitleDid) {
    struct Step {
        std::optional<std::string> title;
        std::optional<std::string> art;
        bool sent;
    };
    // Order matters, as each row is judged against what the rows before it sent. The row without
    // artwork doesn't clear the memory: "BBB" right after it is still the last sent and stays out.
    // It goes out again under "Two" because the title differs, and both times without a title,
    // since two missing titles never match.
    const Step steps[] = {
        {"One", "AAA", true},         {"One", "AAA", false},                     // e.g. paused: same title, same bytes
        {"One", "BBB", true},                                                    // new bytes, same title
        {"One", std::nullopt, false}, {"One", "BBB", false},                     // back to what was last sent
        {"Two", "BBB", true},                                                    // same bytes, new title
        {std::nullopt, "BBB", true},                                             // no title never counts as the same
        {std::nullopt, "BBB", true},  {"Two", "BBB", true},  {"Two", "", false}, // empty bytes are no artwork
    };
    // A new composer for each step would have no memory and would send the artwork every time.
    LineComposer c;
    int i = 0;
    for (const auto& s : steps) {
        NowPlayingReport r;
        r.title = s.title;
        r.artwork = s.art;
        const auto o = parse(c.compose(r));
        EXPECT_EQ(o.contains("artwork"), s.sent) << "step " << i;
        if (s.sent) {
            // Reading *s.art is fine here because every row marked as sent has artwork.
            EXPECT_EQ(QByteArray::fromBase64(o.value("artwork").toString().toLatin1()).toStdString(), *s.art);
        }
        ++i;
    }
}
