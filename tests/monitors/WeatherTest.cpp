// The weather model: codes, forecast times, the requests it sends and what it makes of replies.
#include "monitors/Weather.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"

#include "support/LoopbackHttpServer.h"
#include "support/OffMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A forecast reply as the service sends one; tests take members out or change them.
QJsonObject forecastReply() {
    // The first day matches the fixture's clock date, so it becomes "Today". Several figures sit
    // on or near a rounding edge, such as 12.5, 14.5, 4.49 and -0.5. The lists differ in length on
    // purpose of the checks below: six days but two sunrises, and seven hourly times with one code
    // fewer.
    return QJsonObject{
        {"utc_offset_seconds", 3600},
        {"current", QJsonObject{{"temperature_2m", 12.5}, {"weather_code", 3}, {"is_day", 1}}},
        {"daily",
         QJsonObject{
             {"time", QJsonArray{"2026-03-11", "2026-03-12", "2026-03-13", "2026-03-14", "2026-03-15", "2026-03-16"}},
             {"weather_code", QJsonArray{3, 61, 0, 2, 71, 95}},
             {"temperature_2m_max", QJsonArray{14.5, 9.4, -0.5, -2.5, 7, 8}},
             {"temperature_2m_min", QJsonArray{4.49, 2, -3, -6, 1, 2}},
             {"sunrise", QJsonArray{"2026-03-11T06:40", "2026-03-12T06:38"}},
             {"sunset", QJsonArray{"2026-03-11T18:10", "not a time"}},
         }},
        {"hourly",
         QJsonObject{
             {"time", QJsonArray{"2026-03-11T12:00", "2026-03-11T13:00", "2026-03-11T14:00", "2026-03-11T15:00",
                                 "2026-03-11T16:00", "2026-03-11T17:00", "2026-03-11T18:00"}},
             {"temperature_2m", QJsonArray{12.5, 13, 13.5, 13, 12, 11, 10}},
             {"weather_code", QJsonArray{3, 3, 2, 2, 1, 0}},
         }},
    };
}

// The compact form has no spaces, and QJsonObject writes its keys in sorted order. The text
// replacement in the test of unusable replies depends on both.
QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Works on its own copy and removes top-level members only; members of "daily" are removed through
// withDaily.
QJsonObject without(QJsonObject o, const QString& key) {
    o.remove(key);
    return o;
}

// An undefined value removes the member, which is how a test tells a missing list from an empty
// one.
QJsonObject withDaily(QJsonObject o, const QString& key, const QJsonValue& value) {
    QJsonObject daily = o.value("daily").toObject();
    if (value.isUndefined())
        daily.remove(key);
    else
        daily.insert(key, value);
    // toObject returned a copy, so the change takes effect only once it is put back.
    o.insert("daily", daily);
    return o;
}

QJsonObject withCurrent(QJsonObject o, const QString& key, const QJsonValue& value) {
    QJsonObject current = o.value("current").toObject();
    current.insert(key, value);
    o.insert("current", current);
    return o;
}

const QByteArray kBerlin = R"({"results":[{"id":2950159,"name":"Berlin","latitude":52.52437,"longitude":13.41053,)"
                           R"("country":"Germany"}],"generationtime_ms":0.5})";

// Gives a test its own settings, a loopback server in place of both hosts, a manual clock and a
// fixed locale. By default the search finds Berlin and the forecast is forecastReply; a test
// replaces a route to change the answer.
struct WeatherFixture : ::testing::Test {
    Defaults store{QString()};
    UrlLoader loader;
    LoopbackHttpServer server;
    // Noon UTC on a Wednesday. The clock decides what updated() returns and when an unknown city
    // may be asked for again, so tests advance it instead of waiting.
    ScopedManualClock clock{QDateTime(QDate(2026, 3, 11), QTime(12, 0), Qt::UTC)};
    // A default-constructed QLocale takes the default of that moment. As a member it is built
    // before SetUp changes the default, so it holds the one to restore.
    QLocale previous;

    void SetUp() override {
        // Makes the temperature unit and the weekday names independent of the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ASSERT_TRUE(server.listen());
        store.set("weather.geocodingHost", server.base());
        store.set("weather.forecastHost", server.base());
        server.route("/v1/search", LoopbackHttpServer::Reply::json(kBerlin));
        server.route("/v1/forecast", LoopbackHttpServer::Reply::json(json(forecastReply())));
    }
    // The default locale belongs to the whole process and would otherwise carry over into later
    // tests.
    void TearDown() override { QLocale::setDefault(previous); }
    // Leaves `location` unset, so these tests get their place from a typed city alone.
    Weather::Sources sources() {
        Weather::Sources s;
        s.defaults = &store;
        s.loader = &loader;
        return s;
    }
    // Waits until the model has handled that many replies.
    static void settle(Weather& w, int answers) {
        // The count runs over the model's whole life. A refresh with a known city adds two, the
        // search and the forecast, so successive refreshes wait for 2, 4, 6 and so on. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.answers() >= answers; }, 5000)) << w.answers();
    }
};

} // namespace

TEST(WeatherCodes, LabelsAndSymbols) {
    // Labels and symbols have different ranges: 58 to 60 have no label but still show the rain
    // symbol. Day and night differ only for codes 0 to 2 here. Thunderstorm has no upper end at
    // 99, as 100 still gets it, and negative codes get the fallback.
    const struct {
        int code;
        const char* label;
        const char* day;
        const char* night;
    } cases[] = {
        {0, "Clear Sky", "sun.max.fill", "moon.stars.fill"},
        {1, "Mainly Clear", "cloud.sun.fill", "cloud.moon.fill"},
        {2, "Partly Cloudy", "cloud.sun.fill", "cloud.moon.fill"},
        {3, "Overcast", "cloud.fill", "cloud.fill"},
        {4, "—", "cloud.fill", "cloud.fill"},
        {45, "Fog", "cloud.fog.fill", "cloud.fog.fill"},
        {48, "Fog", "cloud.fog.fill", "cloud.fog.fill"},
        {51, "Drizzle", "cloud.rain.fill", "cloud.rain.fill"},
        {57, "Drizzle", "cloud.rain.fill", "cloud.rain.fill"},
        {58, "—", "cloud.rain.fill", "cloud.rain.fill"},
        {59, "—", "cloud.rain.fill", "cloud.rain.fill"},
        {60, "—", "cloud.rain.fill", "cloud.rain.fill"},
        {61, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {66, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {67, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {68, "—", "cloud.fill", "cloud.fill"},
        {71, "Snow", "cloud.snow.fill", "cloud.snow.fill"},
        {77, "Snow", "cloud.snow.fill", "cloud.snow.fill"},
        {80, "Showers", "cloud.rain.fill", "cloud.rain.fill"},
        {82, "Showers", "cloud.rain.fill", "cloud.rain.fill"},
        {85, "Snow Showers", "cloud.snow.fill", "cloud.snow.fill"},
        {86, "Snow Showers", "cloud.snow.fill", "cloud.snow.fill"},
        {87, "—", "cloud.fill", "cloud.fill"},
        {94, "—", "cloud.fill", "cloud.fill"},
        {95, "Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {96, "Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {99, "Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {100, "Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {-1, "—", "cloud.fill", "cloud.fill"},
        {-95, "—", "cloud.fill", "cloud.fill"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Weather::label(c.code), QString::fromUtf8(c.label)) << c.code;
        EXPECT_EQ(Weather::symbol(c.code, true), c.day) << c.code;
        EXPECT_EQ(Weather::symbol(c.code, false), c.night) << c.code;
    }
}

TEST(WeatherTimes, ReadInTheForecastsOwnOffset) {
    // An offset of 19800 seconds is five and a half hours, so 06:12 there is 00:42 UTC.
    const QList<QDateTime> t = Weather::localTimes(QStringList{"2026-10-27T06:12"}, 19800);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].toSecsSinceEpoch(), 1793061720) << "00:42 UTC";
    EXPECT_EQ(Weather::localTimes(QStringList{"2026-10-27T06:12"}, std::nullopt)[0].toUTC().time(), QTime(6, 12))
        << "no offset reads as GMT";
    // Only the last text has the accepted form; "x" and the time with seconds are dropped. The
    // result can therefore be shorter than the input, and its indexes need not match.
    EXPECT_EQ(Weather::localTimes(QStringList{"x", "2026-10-27T06:12:00", "2026-10-27T07:00"}, 0).size(), 1);
    EXPECT_TRUE(Weather::localTimes(std::nullopt, 0).isEmpty());
}

TEST(WeatherNumbers, RoundingAndClamping) {
    // Halves round away from zero, so -2.5 gives -3, and results are held within 1000 either way,
    // even for infinity. NaN has to be caught and becomes 0, since converting it to an integer is
    // undefined in C++.
    const std::pair<double, int> cases[] = {
        {0.5, 1},      {-0.5, -1},      {2.4999, 2},  {-2.5, -3},        {14.5, 15},
        {1e999, 1000}, {-1e999, -1000}, {1e12, 1000}, {std::nan(""), 0},
    };
    for (const auto& [value, whole] : cases) EXPECT_EQ(Weather::degrees(value), whole) << value;
}

TEST(WeatherRequests, TheExactQueryTexts) {
    // The whole text is compared, so the order of the parameters and the unescaped commas count
    // too. Coordinates are cut to two decimals by rounding.
    const QUrl f = Weather::forecastUrl("https://api.open-meteo.com", 52.5244, 13.4105, false);
    EXPECT_EQ(f.toString(QUrl::FullyEncoded),
              "https://api.open-meteo.com/v1/forecast?latitude=52.52&longitude=13.41&current=temperature_2m,"
              "weather_code,is_day&daily=weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset&hourly="
              "temperature_2m,weather_code&forecast_hours=7&timezone=auto&forecast_days=6");
    // Negative coordinates round the same way, -33.8688 to -33.87, and this host ends in a slash,
    // unlike the one above.
    const QString us = Weather::forecastUrl("https://api.open-meteo.com/", -33.8688, 151.2093, true).query();
    EXPECT_TRUE(us.startsWith("latitude=-33.87&longitude=151.21&")) << us.toStdString();
    EXPECT_TRUE(us.endsWith("&forecast_days=6&temperature_unit=fahrenheit")) << "the unit comes last";

    EXPECT_EQ(Weather::geocodeUrl("https://geocoding-api.open-meteo.com", "Berlin").toString(QUrl::FullyEncoded),
              "https://geocoding-api.open-meteo.com/v1/search?name=Berlin&count=1");
    // An unescaped "&" would end the name and start a parameter x, and servers commonly read a
    // bare "+" as a space, so both must be encoded.
    EXPECT_EQ(Weather::geocodeUrl("https://g.example", "Stratford+upon Avon&x=1").query(QUrl::FullyEncoded),
              "name=Stratford%2Bupon%20Avon%26x%3D1&count=1");
    // A host that makes no valid address gives an empty QUrl.
    EXPECT_TRUE(Weather::geocodeUrl("not a host", "Berlin").isEmpty());
}

TEST(WeatherReplies, WhatMakesAReplyUnusable) {
    EXPECT_TRUE(Weather::decodeForecast(json(forecastReply())));
    // The hourly block, the offset and the sun times may be missing without spoiling the reply.
    EXPECT_TRUE(Weather::decodeForecast(json(without(forecastReply(), "hourly"))));
    EXPECT_TRUE(Weather::decodeForecast(json(without(forecastReply(), "utc_offset_seconds"))));
    EXPECT_TRUE(Weather::decodeForecast(json(withDaily(forecastReply(), "sunrise", QJsonValue::Undefined))));
    // "current", "daily" and the daily times are required. An optional member may be absent but
    // not of the wrong type: a reply without sunrise passes, while a sunrise of 5 spoils it.
    const QList<std::pair<const char*, QByteArray>> broken{
        {"no current", json(without(forecastReply(), "current"))},
        {"no daily", json(without(forecastReply(), "daily"))},
        {"no daily time", json(withDaily(forecastReply(), "time", QJsonValue::Undefined))},
        {"a code that is no integer", json(withCurrent(forecastReply(), "weather_code", 2.5))},
        {"a temperature that is text", json(withCurrent(forecastReply(), "temperature_2m", "warm"))},
        {"sunrise of another type", json(withDaily(forecastReply(), "sunrise", 5))},
        {"not JSON", "<html>502</html>"},
        {"a list", "[]"},
    };
    for (const auto& [what, body] : broken) EXPECT_FALSE(Weather::decodeForecast(body)) << what;

    // Beyond a double: whatever the parser makes of it, the model never holds an absurd figure.
    QByteArray huge = json(forecastReply());
    // The figure is put in as text because QJsonDocument cannot write infinity as a number.
    // Matching the key that follows keeps the replacement away from the 12.5 in the hourly list.
    huge.replace("12.5,\"weather_code\":3", "1e999,\"weather_code\":3");
    // A parser may refuse 1e999 altogether, so the clamping is checked only when the reply
    // decodes.
    if (const auto f = Weather::decodeForecast(huge)) EXPECT_EQ(Weather::degrees(f->temperature), 1000);

    const auto place = Weather::decodePlace(kBerlin);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->name, "Berlin");
    // No place comes from an empty result list, a missing one, or a result with its latitude as
    // text and no longitude.
    EXPECT_FALSE(Weather::decodePlace(R"({"results":[]})"));
    EXPECT_FALSE(Weather::decodePlace(R"({"generationtime_ms":0.4})"));
    EXPECT_FALSE(Weather::decodePlace(R"({"results":[{"name":"X","latitude":"52"}]})"));
    // The name is optional, unlike the coordinates; the model then falls back to the typed city.
    EXPECT_EQ(Weather::decodePlace(R"({"results":[{"latitude":1,"longitude":2}]})")->name, std::nullopt);
}

TEST_F(WeatherFixture, ACityIsGeocodedAndItsForecastHeld) {
    store.set("weather.city", "Berlin");
    Weather w(sources());
    EXPECT_EQ(w.status(), QString::fromUtf8("Locating…"));
    w.refresh();
    // The first answer is the search, the second the forecast sent with the coordinates it found.
    settle(w, 2);
    ASSERT_EQ(server.requestsFor("/v1/search").size(), 1);
    EXPECT_EQ(server.requestsFor("/v1/search")[0].value("name"), "Berlin");
    EXPECT_EQ(server.requestsFor("/v1/search")[0].value("count"), "1");
    ASSERT_EQ(server.requestsFor("/v1/forecast").size(), 1);
    const QByteArray sent = server.requestsFor("/v1/forecast")[0].target;
    EXPECT_TRUE(sent.startsWith("/v1/forecast?latitude=52.52&longitude=13.41&current=")) << sent.toStdString();
    EXPECT_FALSE(sent.contains("temperature_unit")) << "a British locale asks in Celsius";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.temp().has_value(); }, 5000));

    EXPECT_EQ(w.city(), "Berlin");
    // Exact equality is possible because the model takes the time from the manual clock.
    EXPECT_EQ(w.updated(), clock.clock.now());
    EXPECT_EQ(w.temp(), 13) << "12.5 rounds away from zero";
    EXPECT_EQ(w.code(), 3);
    EXPECT_TRUE(w.isDay());
    // Today's high and low come from the first daily entries: 14.5 rounds to 15 and 4.49 to 4.
    EXPECT_EQ(w.hi(), 15);
    EXPECT_EQ(w.lo(), 4);
    ASSERT_EQ(w.days().size(), 6);
    EXPECT_EQ(w.days()[0].name, "Today");
    EXPECT_EQ(w.days()[1].name, "Thu");
    // The third day's maximum of -0.5 rounds away from zero to -1.
    EXPECT_EQ(w.days()[2], (Weather::Day{"2026-03-13", "Fri", 0, -1}));
    EXPECT_EQ(w.days()[3].hi, -3);
    EXPECT_EQ(w.hours().size(), 6) << "seven times but six codes";
    // The reply's offset is 3600 seconds, so its 12:00 is 11:00 UTC; in the same way the sunrise
    // at 06:40 is 05:40 UTC.
    EXPECT_EQ(w.hours()[0].time.toUTC(), QDateTime(QDate(2026, 3, 11), QTime(11, 0), Qt::UTC));
    ASSERT_EQ(w.sunrise().size(), 2);
    EXPECT_EQ(w.sunrise()[0].toUTC(), QDateTime(QDate(2026, 3, 11), QTime(5, 40), Qt::UTC));
    EXPECT_EQ(w.sunset().size(), 1) << "a text that is no time is skipped";
    EXPECT_EQ(w.status(), QString::fromUtf8("Locating…")) << "a forecast leaves the status alone";
}

TEST_F(WeatherFixture, EdgeRepliesChangeOnlyWhatTheyHold) {
    store.set("weather.city", "Berlin");
    Weather w(sources());
    w.refresh();
    settle(w, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.temp().has_value(); }, 5000));
    // Kept for comparison after a reply that has no hourly block.
    const QList<Weather::Hour> hours = w.hours();

    // No "hourly": the hours stay; empty daily lists: 0 and no days; no offset: GMT.
    QJsonObject reply = without(without(forecastReply(), "hourly"), "utc_offset_seconds");
    // The lists are emptied, not removed, because a reply without daily times would be refused as
    // a whole.
    for (const char* key : {"time", "weather_code", "temperature_2m_max", "temperature_2m_min"})
        reply = withDaily(reply, key, QJsonArray());
    // -7.5 rounds to -8, a value the first reply did not give, so waiting for it shows that the
    // second reply was applied.
    reply = withCurrent(reply, "temperature_2m", -7.5);
    server.route("/v1/forecast", LoopbackHttpServer::Reply::json(json(reply)));
    // The clock has not moved, so after a successful search a refresh asks again at once.
    w.refresh();
    settle(w, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.temp() == -8; }, 5000));
    EXPECT_EQ(w.hours(), hours);
    // An empty list resets the high and low to 0 instead of keeping the earlier 15 and 4, whereas
    // a missing hourly block keeps its old values.
    EXPECT_EQ(w.hi(), 0);
    EXPECT_EQ(w.lo(), 0);
    EXPECT_TRUE(w.days().isEmpty());
    // Without an offset the sunrise at 06:40 is taken as UTC; with the first reply's offset it was
    // 05:40.
    EXPECT_EQ(w.sunrise()[0].toUTC().time(), QTime(6, 40));

    // Shorter code and maximum lists than the times: the days stop at the shortest.
    reply = withDaily(forecastReply(), "weather_code", QJsonArray{1, 2});
    server.route("/v1/forecast", LoopbackHttpServer::Reply::json(json(reply)));
    w.refresh();
    settle(w, 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.days().size() == 2; }, 5000));

    // An unusable reply and an error change nothing.
    server.route("/v1/forecast", LoopbackHttpServer::Reply::json(json(without(forecastReply(), "current"))));
    w.refresh();
    // This reply changes nothing that could be seen, so the answer count is the only sign that it
    // has been handled.
    settle(w, 8);
    server.route("/v1/forecast", LoopbackHttpServer::Reply::withStatus(503, "busy"));
    w.refresh();
    // An HTTP error counts as an answer too. The refresh was not held back either, so the waiting
    // interval does not apply after a failed forecast.
    settle(w, 10);
    EXPECT_EQ(w.days().size(), 2);
    // Still the 12.5 of the last usable reply, the one with two daily codes.
    EXPECT_EQ(w.temp(), 13);
}

TEST_F(WeatherFixture, FahrenheitUnderTheUSSystem) {
    // Replaces the British locale from SetUp before the model exists; TearDown still restores the
    // one from before the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The server answers with Berlin whatever the name, which does not matter here because only
    // the unit is checked.
    store.set("weather.city", "Austin");
    Weather w(sources());
    w.refresh();
    settle(w, 2);
    ASSERT_EQ(server.requestsFor("/v1/forecast").size(), 1);
    EXPECT_TRUE(server.requestsFor("/v1/forecast")[0].target.endsWith("&forecast_days=6&temperature_unit=fahrenheit"));
}

TEST_F(WeatherFixture, AFirstResultWithoutANameKeepsTheTypedCity) {
    server.route("/v1/search", LoopbackHttpServer::Reply::json(R"({"results":[{"latitude":48.85,"longitude":2.35}]})"));
    store.set("weather.city", "paris+");
    Weather w(sources());
    w.refresh();
    settle(w, 2);
    EXPECT_EQ(w.city(), "paris+");
    ASSERT_EQ(server.requestsFor("/v1/search").size(), 1);
    // value() gives the decoded name, while the check of the raw target below shows that the plus
    // travelled as %2B.
    EXPECT_EQ(server.requestsFor("/v1/search")[0].value("name"), "paris+") << "the plus is the city's, not a space";
    EXPECT_TRUE(server.requestsFor("/v1/search")[0].target.contains("name=paris%2B&count=1"));
}

TEST_F(WeatherFixture, AnUnknownCityIsAskedAgainOnlyAfterTheInterval) {
    server.route("/v1/search", LoopbackHttpServer::Reply::json(R"({"results":[]})"));
    store.set("weather.city", "Atlantis");
    Weather w(sources());
    w.refresh();
    // One answer only: with no place found, no forecast is requested.
    settle(w, 1);
    EXPECT_FALSE(w.updated());
    // The minute ticks that follow ask nothing.
    for (int minute = 1; minute <= 29; ++minute) {
        // The loop advances 29 times 60, or 1740 seconds. The extra minute after it makes 1800,
        // and the city is asked for again at exactly thirty minutes.
        clock.clock.advance(60);
        w.refresh();
    }
    settle(w, 1);
    EXPECT_EQ(server.requestsFor("/v1/search").size(), 1);
    clock.clock.advance(60);
    w.refresh();
    settle(w, 2);
    EXPECT_EQ(server.requestsFor("/v1/search").size(), 2);
    // Another city is tried at once.
    server.route("/v1/search", LoopbackHttpServer::Reply::json(kBerlin));
    store.set("weather.city", "Berlin");
    // The clock still stands at Atlantis's second failure, so the wait applies to the city that
    // was not found, not to searches in general.
    w.refresh();
    // Two answers for Atlantis, then the search and the forecast for Berlin.
    settle(w, 4);
    EXPECT_EQ(w.city(), "Berlin");
    // The one forecast is Berlin's; neither search for Atlantis led to one.
    EXPECT_EQ(server.requestsFor("/v1/forecast").size(), 1);
    EXPECT_FALSE(w.status().startsWith("Location off"));
}

TEST_F(WeatherFixture, WithoutACityOrALocationServiceTheStatusSaysSo) {
    Weather w(sources());
    w.refresh();
    // Checked without waiting, since refresh sets this status before it returns.
    EXPECT_EQ(w.status(), Weather::kLocationOff);
    // Compares the literal text as well, so a changed constant does not go unnoticed.
    EXPECT_EQ(w.status(), QString::fromUtf8("Location off — set a city in Settings › Home"));
    // A city of blanks is still a city.
    store.set("weather.city", "  ");
    QSignalSpy changed(&w, &Weather::changed);
    w.refresh();
    // Waits for the search alone. Its default reply is Berlin, so a forecast request may follow,
    // which this test does not look at.
    settle(w, 1);
    EXPECT_EQ(server.requestsFor("/v1/search").size(), 1);
}
