#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class Defaults;
class GeoClue;
class UrlLoader;

// The forecast for "weather.city", or for the current location from GeoClue2, from the Open-Meteo
// geocoding and forecast services (hosts are settings). Replies are decoded on a worker; the model
// changes on the main thread only.
class Weather : public QObject {
    Q_OBJECT
public:
    struct Day {
        QString id;   // "yyyy-MM-dd" as the service sent it
        QString name; // "Today", a short weekday, or empty when the text is no day
        int code = 0;
        int hi = 0;
        bool operator==(const Day&) const = default;
    };
    struct Hour {
        QDateTime time;
        int code = 0;
        int temp = 0;
        bool operator==(const Hour&) const = default;
    };
    // The forecast reply's members this model reads.
    struct Forecast {
        double temperature = 0;
        int code = 0;
        int isDay = 0;
        QStringList dailyTime;
        QList<int> dailyCode;
        QList<double> dailyMax;
        QList<double> dailyMin;
        std::optional<QStringList> sunrise;
        std::optional<QStringList> sunset;
        struct Hourly {
            QStringList time;
            QList<double> temperature;
            QList<int> code;
        };
        std::optional<Hourly> hourly;
        std::optional<int> utcOffset;
    };
    struct Place {
        double latitude = 0;
        double longitude = 0;
        std::optional<QString> name;
    };
    struct Sources {
        UrlLoader* loader = nullptr;  // none: the shared one
        Defaults* defaults = nullptr; // none: the shared store
        GeoClue* location = nullptr;  // none: no location service
        static Sources standard();
    };

    static constexpr double kStaleSeconds = 1800;
    static const QString kLocationOff;

    static Weather& shared();
    explicit Weather(Sources sources, QObject* parent = nullptr);

    // Published; `changed` follows any change.
    std::optional<int> temp() const { return m_temp; }
    int code() const { return m_code; }
    bool isDay() const { return m_isDay; }
    int hi() const { return m_hi; }
    int lo() const { return m_lo; }
    QString city() const { return m_city; }
    const QList<Day>& days() const { return m_days; }
    const QList<Hour>& hours() const { return m_hours; }
    const QList<QDateTime>& sunrise() const { return m_sunrise; }
    const QList<QDateTime>& sunset() const { return m_sunset; }
    QString status() const { return m_status; }
    // Time of the last forecast request; none before the first.
    std::optional<QDateTime> updated() const { return m_updated; }
    // Replies handled so far, answered or not (geocoding and forecast alike).
    int answers() const { return m_answers; }

    // Finds the place and fetches the forecast in the background; returns at once.
    void refresh();

    // Texts "yyyy-MM-dd'T'HH:mm" at `offset` seconds east of UTC (0 when none); unreadable texts
    // are skipped.
    static QList<QDateTime> localTimes(const std::optional<QStringList>& texts, std::optional<int> offset);
    // The words and the symbol name of a WMO weather code.
    static QString label(int code);
    static QString symbol(int code, bool day);
    // The desktop widget's shorter words for a code, and its sky: top colour, then bottom colour.
    static QString condition(int code);
    static QList<QColor> sky(int code, bool day);

    // Whole degrees: halves away from zero; a number that is not finite or is beyond any weather
    // is clamped first.
    static int degrees(double value);
    static QUrl geocodeUrl(const QString& host, const QString& city);
    static QUrl forecastUrl(const QString& host, double latitude, double longitude, bool fahrenheit);
    static std::optional<Place> decodePlace(const QByteArray& body);
    static std::optional<Forecast> decodeForecast(const QByteArray& body);

signals:
    void changed();

private:
    void geocode(const QString& city);
    void fetch(double latitude, double longitude);
    void apply(const Forecast& forecast);
    void setStatus(const QString& status);
    Defaults& store() const;
    UrlLoader& loader() const;

    Sources m_sources;
    std::optional<int> m_temp;
    int m_code = 0;
    bool m_isDay = true;
    int m_hi = 0;
    int m_lo = 0;
    QString m_city;
    QList<Day> m_days;
    QList<Hour> m_hours;
    QList<QDateTime> m_sunrise;
    QList<QDateTime> m_sunset;
    QString m_status = QStringLiteral("Locating…");
    std::optional<QDateTime> m_updated;
    // A city the geocoder did not know, and when it said so.
    QString m_unknownCity;
    QDateTime m_unknownAt;
    int m_answers = 0;
};
