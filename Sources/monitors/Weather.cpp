/*
 * Fetches the weather for a place and publishes it as rounded figures. refresh() takes the city
 * from the settings, or else asks for the location; geocode() turns a city into coordinates, and
 * both ways end in fetch(), whose answer goes through decodeForecast() to apply(). The decoders
 * check the whole answer before a field is touched, so a failed or malformed one leaves the
 * earlier weather standing. `changed` is emitted for a new name, a new status and each applied
 * forecast.
 */
#include "monitors/Weather.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "platform/session/GeoClue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kGeocodingDefault = QStringLiteral("https://geocoding-api.open-meteo.com");
const QString kForecastDefault = QStringLiteral("https://api.open-meteo.com");
constexpr double kTimeout = 15;
constexpr qint64 kMaxBody = qint64(1) << 20;
// Far beyond any temperature on Earth, in either unit.
constexpr double kDegreeLimit = 1000;

// Gives an empty URL for a setting that cannot serve as a base. "example.com" without a scheme
// parses as a path, has no host and is refused.
QUrl base(const QString& setting) {
    QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()) return {};
    // Trailing slashes go because endpoint() appends a path that starts with one: "/api//" and
    // "/v1/search" become "/api/v1/search".
    QString path = url.path();
    while (path.endsWith(u'/')) path.chop(1);
    url.setPath(path);
    return url;
}

QUrl endpoint(const QString& host, const QString& path, const QString& query) {
    QUrl url = base(host);
    // The empty URL is the sign for geocode() and fetch() to send nothing.
    if (url.isEmpty()) return {};
    url.setPath(url.path() + path);
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// JSON has a single number type, so whole values are picked out here: 3.0 gives 3, while 3.5 gives
// nothing. The range is checked before the cast, as converting a double that does not fit an int
// is undefined.
std::optional<int> integer(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

std::optional<double> number(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    return v.toDouble();
}

// All or nothing, as in the two list readers below: these lists are matched by position, and
// dropping one item would pair the later ones with the wrong day or hour. A single null therefore
// rejects the list.
std::optional<QStringList> texts(const QJsonValue& v) {
    if (!v.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isString()) return std::nullopt;
        out << item.toString();
    }
    return out;
}

std::optional<QList<double>> numbers(const QJsonValue& v) {
    if (!v.isArray()) return std::nullopt;
    QList<double> out;
    for (const QJsonValue& item : v.toArray()) {
        const auto n = number(item);
        if (!n) return std::nullopt;
        out << *n;
    }
    return out;
}

std::optional<QList<int>> integers(const QJsonValue& v) {
    if (!v.isArray()) return std::nullopt;
    QList<int> out;
    for (const QJsonValue& item : v.toArray()) {
        const auto n = integer(item);
        if (!n) return std::nullopt;
        out << *n;
    }
    return out;
}

UrlLoader::Request request(const QUrl& url) {
    UrlLoader::Request r;
    r.url = url;
    r.timeout = kTimeout;
    r.maxBytes = kMaxBody;
    return r;
}

} // namespace

const QString Weather::kLocationOff = QStringLiteral("Location off — set a city in Settings › Home");

Weather::Sources Weather::Sources::standard() {
    Sources s;
    s.location = &GeoClue::shared();
    return s;
}

Weather& Weather::shared() {
    // Never deleted, so no destructor runs at exit.
    static Weather* instance = new Weather(Sources::standard());
    return *instance;
}

Weather::Weather(Sources sources, QObject* parent) : QObject(parent), m_sources(sources) {
    // Without a location source nothing is connected, and refresh() sets the status itself.
    if (GeoClue* location = m_sources.location) {
        connect(location, &GeoClue::located, this, [this](double latitude, double longitude) {
            // The name is cleared right after the request goes out, so a city shown earlier does
            // not label the weather of the located place.
            fetch(latitude, longitude);
            // There is no reverse geocoder here: a place found by location has no name.
            if (!m_city.isEmpty()) {
                m_city.clear();
                emit changed();
            }
        });
        connect(location, &GeoClue::failed, this, [this](GeoClue::Failure why) {
            setStatus(why == GeoClue::Failure::Off ? kLocationOff : QStringLiteral("Weather unavailable"));
        });
    }
}

// Null sources mean the shared instances; tests or other callers can put their own in.
Defaults& Weather::store() const { return m_sources.defaults ? *m_sources.defaults : Defaults::shared(); }
UrlLoader& Weather::loader() const { return m_sources.loader ? *m_sources.loader : UrlLoader::shared(); }

void Weather::setStatus(const QString& status) {
    if (status == m_status) return;
    m_status = status;
    emit changed();
}

void Weather::refresh() {
    const std::optional<QString> city = store().string("weather.city");
    // A city in the settings wins over the location. The wait holds only for the very text that
    // was not found, so an edited city is looked up at once.
    if (city && !city->isEmpty()) {
        // A city the service did not know is asked again only after the forecast's own interval.
        if (*city == m_unknownCity && m_unknownAt.isValid() && m_unknownAt.secsTo(now()) < kStaleSeconds) return;
        geocode(*city);
        return;
    }
    if (!m_sources.location) {
        setStatus(kLocationOff);
        return;
    }
    // The answer comes through the signals connected in the constructor, which either fetch or set
    // the status.
    m_sources.location->locate();
}

// --- geocoding ---

QUrl Weather::geocodeUrl(const QString& host, const QString& city) {
    // Encoded in full: a raw "+" would reach the service as a space.
    return endpoint(host, QStringLiteral("/v1/search"),
                    QStringLiteral("name=") + QString::fromLatin1(QUrl::toPercentEncoding(city)) +
                        QStringLiteral("&count=1"));
}

// Only the first result counts. Coordinates are required and must be finite; the name may be
// missing, and geocode() then uses the text of the setting.
std::optional<Weather::Place> Weather::decodePlace(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return std::nullopt;
    const QJsonValue results = doc.object().value(QStringLiteral("results"));
    if (!results.isArray() || results.toArray().isEmpty()) return std::nullopt;
    const QJsonValue first = results.toArray().first();
    if (!first.isObject()) return std::nullopt;
    const QJsonObject o = first.toObject();
    const auto lat = number(o.value(QStringLiteral("latitude")));
    const auto lon = number(o.value(QStringLiteral("longitude")));
    if (!lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon)) return std::nullopt;
    Place p{*lat, *lon, std::nullopt};
    if (const QJsonValue name = o.value(QStringLiteral("name")); name.isString()) p.name = name.toString();
    return p;
}

void Weather::geocode(const QString& city) {
    const QUrl url = geocodeUrl(store().stringOr("weather.geocodingHost", kGeocodingDefault), city);
    if (url.isEmpty()) return;
    // The nested optional keeps three outcomes apart: outer empty, the request failed; outer set
    // but inner empty, the service answered without a usable place; both set, a place was found.
    loader().get(
        request(url), this,
        [](const UrlLoader::Response& r) {
            // Without a body there is nothing to learn; the city may well exist.
            if (!r.ok) return std::optional<std::optional<Place>>();
            return std::optional<std::optional<Place>>(decodePlace(r.body));
        },
        [this, city](const std::optional<std::optional<Place>>& answer) {
            // Counts answers of each kind, failures included.
            ++m_answers;
            // The city is not marked unknown after a failed request, so the next refresh() asks
            // again without waiting.
            if (!answer) return;
            if (!*answer) {
                m_unknownCity = city;
                m_unknownAt = now();
                return;
            }
            m_unknownCity.clear();
            const Place& place = **answer;
            const QString name = place.name.value_or(city);
            // The name is published ahead of the forecast, which brings its own `changed` when it
            // is applied.
            if (name != m_city) {
                m_city = name;
                emit changed();
            }
            fetch(place.latitude, place.longitude);
        });
}

// --- forecast ---

QUrl Weather::forecastUrl(const QString& host, double latitude, double longitude, bool fahrenheit) {
    // asprintf writes a decimal point whatever the locale; a comma would spoil the query. Two
    // decimals turn 52.51703 into 52.52.
    QString query = QString::asprintf("latitude=%.2f&longitude=%.2f", latitude, longitude);
    query += QStringLiteral("&current=temperature_2m,weather_code,is_day&daily=weather_code,temperature_2m_max,"
                            "temperature_2m_min,sunrise,sunset");
    query += QStringLiteral("&hourly=temperature_2m,weather_code&forecast_hours=7&timezone=auto&forecast_days=6");
    // Without this parameter the service answers in Celsius. No later step converts, so the unit
    // of the shown figures is settled here.
    if (fahrenheit) query += QStringLiteral("&temperature_unit=fahrenheit");
    return endpoint(host, QStringLiteral("/v1/forecast"), query);
}

// Builds the forecast completely or not at all. The current conditions and the four daily lists
// are required; sun times, hourly values and the UTC offset may be missing or null, but one of the
// wrong type rejects the whole answer.
std::optional<Weather::Forecast> Weather::decodeForecast(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    const QJsonValue currentValue = root.value(QStringLiteral("current"));
    const QJsonValue dailyValue = root.value(QStringLiteral("daily"));
    if (!currentValue.isObject() || !dailyValue.isObject()) return std::nullopt;
    const QJsonObject current = currentValue.toObject();
    const QJsonObject daily = dailyValue.toObject();

    Forecast f;
    const auto temperature = number(current.value(QStringLiteral("temperature_2m")));
    const auto code = integer(current.value(QStringLiteral("weather_code")));
    const auto isDay = integer(current.value(QStringLiteral("is_day")));
    if (!temperature || !code || !isDay) return std::nullopt;
    f.temperature = *temperature;
    f.code = *code;
    f.isDay = *isDay;

    const auto time = texts(daily.value(QStringLiteral("time")));
    const auto dailyCode = integers(daily.value(QStringLiteral("weather_code")));
    const auto max = numbers(daily.value(QStringLiteral("temperature_2m_max")));
    const auto min = numbers(daily.value(QStringLiteral("temperature_2m_min")));
    if (!time || !dailyCode || !max || !min) return std::nullopt;
    f.dailyTime = *time;
    f.dailyCode = *dailyCode;
    f.dailyMax = *max;
    f.dailyMin = *min;
    // Optional members must still have their type when they are there.
    const std::pair<QString, std::optional<QStringList>*> sunTimes[] = {{QStringLiteral("sunrise"), &f.sunrise},
                                                                        {QStringLiteral("sunset"), &f.sunset}};
    for (const auto& [key, target] : sunTimes) {
        const QJsonValue v = daily.value(key);
        if (v.isUndefined() || v.isNull()) continue;
        *target = texts(v);
        if (!*target) return std::nullopt;
    }

    const QJsonValue hourlyValue = root.value(QStringLiteral("hourly"));
    if (!hourlyValue.isUndefined() && !hourlyValue.isNull()) {
        if (!hourlyValue.isObject()) return std::nullopt;
        const QJsonObject hourly = hourlyValue.toObject();
        const auto hTime = texts(hourly.value(QStringLiteral("time")));
        const auto hTemp = numbers(hourly.value(QStringLiteral("temperature_2m")));
        const auto hCode = integers(hourly.value(QStringLiteral("weather_code")));
        if (!hTime || !hTemp || !hCode) return std::nullopt;
        f.hourly = Forecast::Hourly{*hTime, *hTemp, *hCode};
    }
    const QJsonValue offset = root.value(QStringLiteral("utc_offset_seconds"));
    // A missing offset stays empty, and localTimes() then reads the times as UTC.
    if (!offset.isUndefined() && !offset.isNull()) {
        f.utcOffset = integer(offset);
        if (!f.utcOffset) return std::nullopt;
    }
    return f;
}

int Weather::degrees(double value) {
    // Clamping leaves NaN as it is, and casting it to int is undefined, so it is caught first. The
    // clamp keeps the cast in range; halves round away from zero, so 21.5 gives 22 and -2.5 gives
    // -3.
    if (std::isnan(value)) return 0;
    return int(std::round(std::clamp(value, -kDegreeLimit, kDegreeLimit)));
}

// The texts carry no zone of their own: "06:12" with an offset of 7200 is 06:12 at UTC+2, or 04:12
// UTC. Texts that do not parse are left out, so the result can be shorter than the input.
QList<QDateTime> Weather::localTimes(const std::optional<QStringList>& texts, std::optional<int> offset) {
    QList<QDateTime> out;
    if (!texts) return out;
    QTimeZone zone(offset.value_or(0));
    // An offset outside the range QTimeZone accepts gives an invalid zone; the computer's own is
    // used then.
    if (!zone.isValid()) zone = QTimeZone::systemTimeZone();
    for (const QString& text : *texts) {
        const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
        if (!parsed.isValid()) continue;
        // Only the date and time of the parsed value are kept: fromString() has put it in the
        // computer's zone, not the place's.
        out << QDateTime(parsed.date(), parsed.time(), zone);
    }
    return out;
}

void Weather::fetch(double latitude, double longitude) {
    // Taken when the request is made, not when it is answered, so a failed forecast moves it too.
    m_updated = now();
    // Only the US system asks for Fahrenheit; a locale with UK imperial units stays with Celsius.
    const bool fahrenheit = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    const QUrl url =
        forecastUrl(store().stringOr("weather.forecastHost", kForecastDefault), latitude, longitude, fahrenheit);
    if (url.isEmpty()) return;
    loader().get(
        request(url), this,
        [](const UrlLoader::Response& r) {
            if (!r.ok) return std::optional<Forecast>();
            return decodeForecast(r.body);
        },
        [this](const std::optional<Forecast>& forecast) {
            ++m_answers;
            // After a failure apply() is not run, and the earlier figures stay on show.
            if (forecast) apply(*forecast);
        });
}

void Weather::apply(const Forecast& f) {
    m_temp = degrees(f.temperature);
    m_code = f.code;
    m_isDay = f.isDay == 1;
    // An empty list passes the decoder, so first() needs this guard; the figure is 0 then.
    m_hi = f.dailyMax.isEmpty() ? 0 : degrees(f.dailyMax.first());
    m_lo = f.dailyMin.isEmpty() ? 0 : degrees(f.dailyMin.first());
    m_sunrise = localTimes(f.sunrise, f.utcOffset);
    m_sunset = localTimes(f.sunset, f.utcOffset);
    // A forecast without an hourly part leaves the earlier hours in place.
    if (f.hourly) {
        // Times that do not read are dropped before pairing, as the lists are paired by position.
        const QList<QDateTime> times = localTimes(f.hourly->time, f.utcOffset);
        // The decoder does not compare lengths, so the shortest list sets the count: 7 times, 7
        // codes and 6 temperatures make 6 hours.
        const qsizetype n = std::min({times.size(), f.hourly->code.size(), f.hourly->temperature.size()});
        QList<Hour> hours;
        for (qsizetype i = 0; i < n; ++i) hours << Hour{times[i], f.hourly->code[i], degrees(f.hourly->temperature[i])};
        m_hours = hours;
    }
    // Days past the end of a shorter code or maximum list are left out.
    const qsizetype n = std::min({f.dailyTime.size(), f.dailyCode.size(), f.dailyMax.size()});
    // The minimum list has no say in the count, as a day shows only its maximum; the lowest figure
    // is used for the first day alone.
    QList<Day> days;
    for (qsizetype i = 0; i < n; ++i) {
        Day d;
        d.id = f.dailyTime[i];
        // The first entry is taken as today by its position, without comparing its date.
        if (i == 0) {
            d.name = QStringLiteral("Today");
        } else {
            const QDate date = QDate::fromString(d.id, QStringLiteral("yyyy-MM-dd"));
            // A date that does not parse leaves the name empty, but the day stays in the list with
            // its code and maximum.
            if (date.isValid()) d.name = QLocale().toString(date, QStringLiteral("ddd"));
        }
        d.code = f.dailyCode[i];
        d.hi = degrees(f.dailyMax[i]);
        days << d;
    }
    m_days = days;
    // Emitted for each applied forecast, even one with the same figures, unlike in setStatus().
    emit changed();
}
