/*
 * Tests how lyrics are fetched from two providers and how their answers are read. The fixture
 * points both provider hosts at a loopback server through the shared settings; fetch starts a
 * request and settle waits until its single delivery has come back on the main thread. With the
 * additional provider on, NetEase is searched first and LRCLIB is asked when that yields no lines.
 * The LyricsAnswers tests need no server and pass bodies straight to the parsers.
 */
#include "media/Lyrics.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/LoopbackHttpServer.h"
#include "support/OffMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

using Reply = LoopbackHttpServer::Reply;

namespace {

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The id is a QJsonValue rather than a number so that cases can also pass a fraction or a string,
// which the matcher must refuse.
QJsonObject song(const QJsonValue& id, const QString& name, const QStringList& artists) {
    QJsonArray a;
    for (const QString& n : artists) a.append(QJsonObject{{"name", n}});
    return {{"id", id}, {"name", name}, {"artists", a}};
}

QByteArray search(const QJsonArray& songs) { return json({{"result", QJsonObject{{"songs", songs}}}}); }

// The two providers answer with different texts, so the text of a delivered line tells which of
// them it came from.
const QString kLrc = QStringLiteral("[00:01.00]First\n[00:04.00]Second");
const QString kLrcSyncedOther = QStringLiteral("[00:02.00]From LRCLIB");

// Both providers on one loopback server: LRCLIB at the root, NetEase under "/ne".
class LyricsProviders : public ::testing::Test {
protected:
    // The settings are shared by the whole process and tests change them, so each test starts by
    // writing all three again. Setting the hosts here also keeps the requests on this machine.
    void SetUp() override {
        registerSettingDefaults();
        ASSERT_TRUE(server.listen());
        Defaults::shared().set("lyrics.additional", false);
        Defaults::shared().set("lyrics.lrclibHost", server.base());
        Defaults::shared().set("lyrics.netEaseHost", server.base() + "/ne");
        server.route("/api/get", Reply::json(json({{"syncedLyrics", kLrcSyncedOther}})));
    }

    // Held by shared_ptr because the callback keeps its own copy: a late delivery then still has
    // somewhere to write after the test has let go. onMain is sticky, so one call on another
    // thread leaves it false.
    struct Delivery {
        int calls = 0;
        QList<LyricLine> lines;
        bool onMain = true;
    };
    std::shared_ptr<Delivery> fetch(const QString& title, const QString& artist, double duration) {
        auto d = std::make_shared<Delivery>();
        Lyrics::fetch(title, artist, duration, [d](const QList<LyricLine>& lines) {
            ++d->calls;
            d->lines = lines;
            d->onMain = d->onMain && QThread::currentThread() == qApp->thread();
        });
        return d;
    }
    // The wait runs the event loop, which a delivery to the main thread needs. A failed ASSERT
    // here leaves just this helper, so the calling test goes on; callers therefore check the
    // number of lines before they index into them.
    void settle(const std::shared_ptr<Delivery>& d) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->calls > 0; }, 5000));
        // Each step waits for its answer, so after the delivery only work handed back could still
        // come; once that has run, nothing more arrives.
        settleWorkers();
        EXPECT_EQ(d->calls, 1);
        EXPECT_TRUE(d->onMain);
    }

    LoopbackHttpServer server;
};

} // namespace

TEST_F(LyricsProviders, LrclibRequestEncodesEveryValue) {
    const auto d = fetch("AC+DC & Friends = 100%", "Ann & Bo", 215.9);
    settle(d);
    ASSERT_EQ(server.requestsFor("/api/get").size(), 1);
    const auto request = server.requestsFor("/api/get").first();
    // Read the way servers read queries, "+" included.
    EXPECT_EQ(request.value("track_name"), "AC+DC & Friends = 100%");
    EXPECT_EQ(request.value("artist_name"), "Ann & Bo");
    // Fractions of a second are cut, not rounded: 215.9 is sent as 215.
    EXPECT_EQ(request.value("duration"), "215");
    // The raw target is checked too, because a bare "+" in a query is commonly read as a space and
    // the title would arrive as "AC DC".
    EXPECT_TRUE(request.target.contains("AC%2BDC")) << request.target.toStdString();
    ASSERT_EQ(d->lines.size(), 1);
    EXPECT_EQ(d->lines[0].text, "From LRCLIB");
    EXPECT_TRUE(server.requestsFor("/ne/api/search/get").isEmpty()); // additional provider off

    // A duration that is no number is left out rather than sent as garbage.
    EXPECT_FALSE(QUrlQuery(Lyrics::lrclibRequest("t", "a", qQNaN())).hasQueryItem("duration"));
    EXPECT_EQ(QUrlQuery(Lyrics::lrclibRequest("t", "a", 59.99)).queryItemValue("duration"), "59");
}

TEST_F(LyricsProviders, NetEaseFirstThenLrclib) {
    Defaults::shared().set("lyrics.additional", true);
    struct Case {
        const char* name;
        QByteArray search;
        QByteArray lyric;
        bool fallsThrough;
        bool translated;
    };
    // Differs from the request in case and credits one unknown artist besides "bo". It still
    // matches "Paper Boat" by "Ann & Bo", since one credited name found in ours is enough.
    const QByteArray matching = search({song(7, "paper boat", {"Someone", "bo"})});
    const Case cases[] = {
        {"match with translation", matching,
         json({{"lrc", QJsonObject{{"lyric", kLrc}}}, {"tlyric", QJsonObject{{"lyric", "[00:01.00]Erste"}}}}), false,
         true},
        {"lrc only", matching, json({{"lrc", QJsonObject{{"lyric", kLrc}}}}), false, false},
        {"neither", matching, json({{"code", 200}}), true, false},
        {"no match", search({song(8, "Paper Boat", {"Cy"})}), {}, true, false},
        {"id not an integer", search({song(7.5, "Paper Boat", {"Bo"})}), {}, true, false},
        {"search garbage", "<html>", {}, true, false},
    };
    // A new server per case starts the request counts at zero, so the checks for exactly one
    // search, and for one or no LRCLIB request, concern this case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer local;
        ASSERT_TRUE(local.listen());
        Defaults::shared().set("lyrics.lrclibHost", local.base());
        Defaults::shared().set("lyrics.netEaseHost", local.base() + "/ne");
        local.route("/api/get", Reply::json(json({{"syncedLyrics", kLrcSyncedOther}})));
        local.route("/ne/api/search/get", Reply::json(c.search));
        local.route("/ne/api/song/lyric", Reply::json(c.lyric));

        const auto d = fetch("Paper Boat", "Ann & Bo", 200);
        settle(d);
        const auto searches = local.requestsFor("/ne/api/search/get");
        ASSERT_EQ(searches.size(), 1);
        EXPECT_EQ(searches[0].value("s"), "Paper Boat Ann & Bo");
        EXPECT_EQ(searches[0].value("type"), "1");
        EXPECT_EQ(searches[0].value("limit"), "5");
        EXPECT_EQ(local.requestsFor("/api/get").size(), c.fallsThrough ? 1 : 0);
        if (c.fallsThrough) {
            ASSERT_EQ(d->lines.size(), 1);
            EXPECT_EQ(d->lines[0].text, "From LRCLIB");
            continue;
        }
        const auto lyric = local.requestsFor("/ne/api/song/lyric");
        ASSERT_EQ(lyric.size(), 1);
        // The id 7 comes from the search answer, which shows that the second request is built from
        // the first one's result.
        EXPECT_EQ(lyric[0].target, "/ne/api/song/lyric?id=7&lv=1&tv=1");
        ASSERT_EQ(d->lines.size(), 2);
        EXPECT_EQ(d->lines[0].text, "First");
        EXPECT_EQ(d->lines[0].translation.has_value(), c.translated);
        if (c.translated) { EXPECT_EQ(*d->lines[0].translation, "Erste"); }
    }
}

TEST_F(LyricsProviders, AHangingNetEaseFallsThroughAtItsDeadline) {
    ScopedManualClock clock;
    Defaults::shared().set("lyrics.additional", true);
    server.route("/ne/api/search/get", Reply::hanging());
    const auto d = fetch("Paper Boat", "Bo", 200);
    // The request must have reached the server before the clock moves; otherwise the test would
    // not show that a search already under way is given up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsFor("/ne/api/search/get").isEmpty(); }, 5000));
    settleWorkers(); // the answer never comes and the deadline is not due, so nothing may follow yet
    EXPECT_EQ(d->calls, 0);
    EXPECT_TRUE(server.requestsFor("/api/get").isEmpty());
    // Just past the deadline. Time stands still until this call, so the wait costs no real seconds
    // and cannot run out early on a slow machine.
    clock.clock.advance(Lyrics::kTimeout + 0.1);
    settle(d);
    ASSERT_EQ(d->lines.size(), 1);
    EXPECT_EQ(d->lines[0].text, "From LRCLIB");
}

TEST_F(LyricsProviders, HostsMustBeHttpsOrLoopback) {
    // Four separate reasons to refuse: plain http to a remote host, a scheme other than http or
    // https even on loopback, text that is no URL, and a host that carries a query. A refused host
    // still gives one delivery, with an empty list, so a caller is not left waiting.
    for (const char* host : {"http://lrclib.net", "ftp://127.0.0.1", "not a url", "https://lrclib.net?x=1"}) {
        SCOPED_TRACE(host);
        Defaults::shared().set("lyrics.lrclibHost", QString::fromLatin1(host));
        const auto d = fetch("Title", "Artist", 100);
        settle(d);
        EXPECT_TRUE(d->lines.isEmpty());
    }
    EXPECT_TRUE(server.requests().isEmpty());

    // Removing the stored values brings the registered defaults back. The URLs below are only
    // built and compared, not requested.
    Defaults::shared().remove("lyrics.lrclibHost");
    Defaults::shared().remove("lyrics.netEaseHost");
    EXPECT_EQ(Lyrics::lrclibRequest("a", "b", 1).toString(QUrl::FullyEncoded),
              "https://lrclib.net/api/get?track_name=a&artist_name=b&duration=1");
    EXPECT_EQ(Lyrics::netEaseLyric(5).toString(QUrl::FullyEncoded),
              "https://music.163.com/api/song/lyric?id=5&lv=1&tv=1");
}

TEST_F(LyricsProviders, OversizedAnswersGiveNoLines) {
    QByteArray big = "{\"syncedLyrics\":\"";
    big += QByteArray(Lyrics::kMaxBody, 'a');
    big += "\"}";
    server.route("/api/get", Reply::json(big));
    const auto d = fetch("Title", "Artist", 100);
    settle(d);
    EXPECT_TRUE(d->lines.isEmpty());
}

TEST(LyricsAnswers, LrclibBodies) {
    struct Case {
        QByteArray body;
        int lines;
    };
    // In the raw strings "\n" stays a JSON escape, and the JSON parser turns it into the line
    // break that makes two lines of the first body. The other bodies give an empty list, whether a
    // field is missing, mistyped or the text is no JSON.
    const Case cases[] = {
        {R"({"syncedLyrics":"[00:01.00]a\n[00:02.00]b"})", 2},
        {R"({"plainLyrics":"a\nb"})", 0}, // plain lyrics only
        {R"({"syncedLyrics":null})", 0},
        {R"({"syncedLyrics":5})", 0},
        {R"(["[00:01.00]a"])", 0},
        {"", 0},
        {"not json", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Lyrics::lrclibLines(c.body).size(), c.lines) << c.body.toStdString();
}

TEST(LyricsAnswers, NetEaseMatchesTitleAndACreditedArtist) {
    struct Case {
        const char* name;
        QByteArray body;
        std::optional<qint64> id;
    };
    // Title and artist choose the song before its id is looked at, so the string id "9" ends the
    // search although song 10 would fit. An empty artist name needs its own rule because an empty
    // string is contained in any string. The large id, 2 to the 40th, does not fit 32 bits but is
    // exact in a double.
    const Case cases[] = {
        {"artists absent from ours are skipped for a later match",
         search({song(1, "Paper Boat", {"Cy", "Di"}), song(2, "PAPER BOAT", {"ANN"})}), 2},
        {"containment ignores case", search({song(3, "paper boat", {"bo"})}), 3},
        {"title must be equal, not contained", search({song(4, "Paper Boat (Live)", {"Bo"})}), std::nullopt},
        {"no artists", search({QJsonObject{{"id", 5}, {"name", "Paper Boat"}}}), std::nullopt},
        {"an empty artist name credits no one", search({song(6, "Paper Boat", {""})}), std::nullopt},
        {"the first match decides: no integer id, no lines",
         search({song("9", "Paper Boat", {"Bo"}), song(10, "Paper Boat", {"Bo"})}), std::nullopt},
        {"a large id", search({song(double(1LL << 40), "Paper Boat", {"Bo"})}), 1LL << 40},
        {"songs mistyped", json({{"result", QJsonObject{{"songs", 3}}}}), std::nullopt},
        {"no result", "{}", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Lyrics::netEaseMatch(c.body, "Paper Boat", "Ann & Bo"), c.id) << c.name;
}
