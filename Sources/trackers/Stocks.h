#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class Defaults;
class UrlLoader;
struct HUD;

// The stock watch list ("stocks.symbols"), each symbol's intraday quote from the quote service's
// chart answer (in memory only), the symbol search, and one price alert per symbol
// ("stocks.alerts") that fires once, with a sound and a message, when a fetched price crosses it.
// Everything but parsing runs on the main thread.
class Stocks : public QObject {
    Q_OBJECT
public:
    struct Quote {
        QString name;
        double price = 0;
        double previous = 0;
        QList<double> points; // closes at 5-minute steps, gaps left out
        QString currency = QStringLiteral("USD");
        // The day's change as a fraction; 0 without a previous close.
        double change() const { return previous > 0 ? (price - previous) / previous : 0; }
        bool operator==(const Quote&) const = default;
    };
    struct Match {
        QString symbol;
        QString name;
        QString kind;
        bool operator==(const Match&) const = default;
    };
    // Where an alert goes; tests replace them.
    struct Outlets {
        std::function<void(const QString& sound)> play;
        std::function<void(const HUD& hud, double seconds)> flash;
    };

    static constexpr const char* kQueryHostKey = "stocks.queryHost";
    static constexpr const char* kQuotePageKey = "stocks.quotePage";
    static constexpr const char* kQueryHostDefault = "https://query1.finance.yahoo.com";
    static constexpr const char* kQuotePageDefault = "https://finance.yahoo.com";
    // Bodies and series beyond these are no quote: no real answer comes near them.
    static constexpr qint64 kMaxBody = qint64(2) << 20;
    static constexpr int kMaxPoints = 1000;

    static Stocks& shared();
    Stocks(Defaults& defaults, UrlLoader& loader, Outlets outlets = {}, QObject* parent = nullptr);

    // The quote in a chart answer; none when it is unreadable, has no result or no price.
    static std::optional<Quote> parse(const QByteArray& body);
    // The hits of a search answer, in its order; none without a symbol.
    static QList<Match> parseSearch(const QByteArray& body);
    // The chart request's address: the symbol is one path segment, whatever it holds.
    static QUrl chartUrl(const QString& host, const QString& symbol);
    static QUrl searchUrl(const QString& host, const QString& query);
    // A price in the locale's currency style: 3 decimals below 10, else 2; "USD" without a code.
    static QString money(double value, const std::optional<QString>& currency = std::nullopt,
                         const QString& locale = QString());

    // Asks the service; `done` gets the hits on the main thread, unless a later search was asked
    // for meanwhile (then nothing). An empty query answers no hits at once and asks nothing.
    void search(const QString& query, QObject* context, std::function<void(const QList<Match>&)> done);

    QStringList symbols() const;
    const QHash<QString, Quote>& quotes() const { return m_quotes; }
    // The snapshot renderer's samples.
    void setQuote(const QString& symbol, const Quote& quote);
    // Upper-cased, moved to the end of the list, fetched.
    void add(const QString& symbol);
    void remove(const QString& symbol);
    // Fetches every symbol when the last refresh began more than maxAge seconds ago.
    void refreshIfStale(double maxAge);
    void setAlert(const QString& symbol, std::optional<double> price);
    std::optional<double> alert(const QString& symbol) const;
    // The address of the symbol's page at the quote service.
    QUrl quotePage(const QString& symbol) const;

signals:
    void changed();

private:
    void fetch(const QString& symbol);
    void check(const QString& symbol, double price);
    QVariantMap alerts() const;
    QString queryHost() const;

    Defaults& m_defaults;
    UrlLoader& m_loader;
    Outlets m_outlets;
    QHash<QString, Quote> m_quotes;
    std::optional<qint64> m_fetchedMs; // none: never, so the first refresh always runs
    quint64 m_searchGeneration = 0;
};
