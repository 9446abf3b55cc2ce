/*
 * Turns the quote service's JSON into quotes and search hits, and keeps the watch list and its
 * alerts in the settings. A fetch builds the address, has the loader run parse() on the body,
 * stores the quote, emits changed() and then lets check() compare the price with the symbol's
 * alert. The list and alerts are read from the settings at each use, while quotes live in
 * m_quotes, so a symbol can be listed with no quote. Parsing is strict: one member of the wrong
 * type rejects the whole answer, and a rejected chart answer leaves the earlier quote in place.
 */
#include "trackers/Stocks.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "core/Tab.h"
#include "platform/audio/Sounds.h"
#include "platform/base/Clock.h"
#include "platform/base/MoneyFormat.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <cmath>

namespace {

constexpr double kTimeout = 60;
const QByteArray kAgent = "Mozilla/5.0";

// A member that must be of one JSON type when it is there: none when absent or null, false when
// it holds another type (the whole answer is then unreadable).
struct Member {
    // False rejects the answer, so callers test this before looking at value.
    bool ok = true;
    std::optional<QJsonValue> value;
};
// Keeps "not there" apart from "wrong type". For "chart", a null gives ok with no value, while an
// array where an object is wanted gives ok = false. The caller decides whether a missing member
// matters.
Member member(const QJsonObject& o, const char* key, QJsonValue::Type type) {
    const QJsonValue v = o.value(QLatin1String(key));
    // QJsonObject::value() gives Undefined for a missing key, so absent and null end up the same.
    if (v.isUndefined() || v.isNull()) return {true, std::nullopt};
    if (v.type() != type) return {false, std::nullopt};
    if (type == QJsonValue::Double && !std::isfinite(v.toDouble())) return {false, std::nullopt};
    return {true, v};
}

// Shared by chart and search requests. The loader gets the same size limit that both parsers test
// again, so the parsers also hold when called directly with a body.
UrlLoader::Request request(const QUrl& url) {
    UrlLoader::Request r;
    r.url = url;
    r.timeout = kTimeout;
    r.maxBytes = Stocks::kMaxBody;
    r.headers = {{"User-Agent", kAgent}};
    return r;
}

} // namespace

// Created on first use and not deleted, so it takes no part in the order of destruction at exit.
Stocks& Stocks::shared() {
    static Stocks* instance = new Stocks(Defaults::shared(), UrlLoader::shared());
    return *instance;
}

Stocks::Stocks(Defaults& defaults, UrlLoader& loader, Outlets outlets, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_loader(loader), m_outlets(std::move(outlets)) {
    // Each outlet is filled in on its own, so a caller may replace one and keep the other. From
    // here on both can be called without a test.
    if (!m_outlets.play) m_outlets.play = [](const QString& sound) { Sounds::play(sound); };
    if (!m_outlets.flash)
        m_outlets.flash = [](const HUD& hud, double seconds) { NotchModel::shared().flash(hud, seconds); };
    // The list is also written by the settings rows: a symbol shows (with "—" until its quote
    // arrives, if ever) as soon as it is listed.
    connect(&m_defaults, &Defaults::changed, this, [this](const QString& key) {
        // Alerts have another key and are not announced here, which is why setAlert() and check()
        // emit changed() themselves. add() has no emit for the list and relies on this one.
        if (key == QLatin1String("stocks.symbols")) emit changed();
    });
}

// Walks chart, result, meta and indicators in turn. It is static and touches no member, so it can
// run away from the object's thread.
std::optional<Stocks::Quote> Stocks::parse(const QByteArray& body) {
    if (body.size() > kMaxBody) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Malformed JSON gives a null document, which is no object and ends here too.
    if (!doc.isObject()) return std::nullopt;
    const Member chart = member(doc.object(), "chart", QJsonValue::Object);
    if (!chart.ok || !chart.value) return std::nullopt;
    const Member results = member(chart.value->toObject(), "result", QJsonValue::Array);
    if (!results.ok || !results.value) return std::nullopt;

    // Every result must read, though only the first is used.
    std::optional<Quote> first;
    // An empty array skips the loop and leaves first unset, so the answer counts as having no
    // quote.
    for (const QJsonValue& entry : results.value->toArray()) {
        if (!entry.isObject()) return std::nullopt;
        const Member meta = member(entry.toObject(), "meta", QJsonValue::Object);
        if (!meta.ok || !meta.value) return std::nullopt;
        const QJsonObject m = meta.value->toObject();
        const Member price = member(m, "regularMarketPrice", QJsonValue::Double);
        const Member chartPrevious = member(m, "chartPreviousClose", QJsonValue::Double);
        const Member previous = member(m, "previousClose", QJsonValue::Double);
        const Member shortName = member(m, "shortName", QJsonValue::String);
        const Member longName = member(m, "longName", QJsonValue::String);
        const Member currency = member(m, "currency", QJsonValue::String);
        for (const Member* x : {&price, &chartPrevious, &previous, &shortName, &longName, &currency})
            if (!x->ok) return std::nullopt;

        // Missing indicators or closes are no error: the quote then has a price and an empty line.
        QList<double> points;
        const Member indicators = member(entry.toObject(), "indicators", QJsonValue::Object);
        if (!indicators.ok) return std::nullopt;
        if (indicators.value) {
            const Member series = member(indicators.value->toObject(), "quote", QJsonValue::Array);
            if (!series.ok) return std::nullopt;
            // Closes are taken from the first series; later ones are still checked for type.
            bool firstSeries = true;
            for (const QJsonValue& q : series.value ? series.value->toArray() : QJsonArray{}) {
                if (!q.isObject()) return std::nullopt;
                const Member close = member(q.toObject(), "close", QJsonValue::Array);
                if (!close.ok) return std::nullopt;
                for (const QJsonValue& c : close.value ? close.value->toArray() : QJsonArray{}) {
                    // A gap is dropped, not filled, so later closes move up: 10, null, 11 becomes
                    // 10, 11.
                    if (c.isNull()) continue;
                    if (!c.isDouble() || !std::isfinite(c.toDouble())) return std::nullopt;
                    // Closes past the limit are left out but still have to be finite numbers.
                    if (firstSeries && points.size() < kMaxPoints) points << c.toDouble();
                }
                firstSeries = false;
            }
        }
        // Later results have had their types checked by now; unlike the first, they may lack a
        // price.
        if (first) continue;
        if (!price.value) return std::nullopt; // no quote without a price
        Quote quote;
        quote.price = price.value->toDouble();
        // With neither close the price stands in for it, which makes change() 0. With a price of
        // 110 and a chart close of 100, change() is 0.1.
        quote.previous = chartPrevious.value ? chartPrevious.value->toDouble()
                         : previous.value    ? previous.value->toDouble()
                                             : quote.price;
        // The short name wins here, while parseSearch() prefers the long one.
        quote.name = shortName.value  ? shortName.value->toString()
                     : longName.value ? longName.value->toString()
                                      : QString();
        quote.points = points;
        quote.currency = currency.value ? currency.value->toString() : QStringLiteral("USD");
        first = quote;
    }
    return first;
}

// A hit of the wrong shape empties the whole result, including hits already read, but a hit that
// merely lacks a symbol is passed over.
QList<Stocks::Match> Stocks::parseSearch(const QByteArray& body) {
    if (body.size() > kMaxBody) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return {};
    const Member quotes = member(doc.object(), "quotes", QJsonValue::Array);
    if (!quotes.ok || !quotes.value) return {};
    QList<Match> out;
    for (const QJsonValue& hit : quotes.value->toArray()) {
        if (!hit.isObject()) return {};
        const QJsonObject h = hit.toObject();
        const Member symbol = member(h, "symbol", QJsonValue::String);
        const Member shortName = member(h, "shortname", QJsonValue::String);
        const Member longName = member(h, "longname", QJsonValue::String);
        const Member kind = member(h, "typeDisp", QJsonValue::String);
        for (const Member* x : {&symbol, &shortName, &longName, &kind})
            if (!x->ok) return {};
        if (!symbol.value) continue;
        out << Match{symbol.value->toString(),
                     longName.value    ? longName.value->toString()
                     : shortName.value ? shortName.value->toString()
                                       : QString(),
                     kind.value ? kind.value->toString() : QString()};
    }
    return out;
}

QUrl Stocks::chartUrl(const QString& host, const QString& symbol) {
    // One segment: "/", "?" and "#" in a symbol are encoded, so it cannot reach another path.
    const QByteArray text =
        host.toUtf8() + "/v8/finance/chart/" + QUrl::toPercentEncoding(symbol) + "?range=1d&interval=5m";
    // The text is already percent-encoded, hence fromEncoded(): "^GSPC" went in as "%5EGSPC". A
    // host setting without a scheme is read as a relative path with no host and gives an empty
    // address, on which fetch() asks nothing.
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

// Encoding also covers "&", so "AT&T" is sent as "AT%26T" and does not start another parameter.
QUrl Stocks::searchUrl(const QString& host, const QString& query) {
    const QByteArray text =
        host.toUtf8() + "/v1/finance/search?q=" + QUrl::toPercentEncoding(query) + "&quotesCount=8&newsCount=0";
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QString Stocks::money(double value, const std::optional<QString>& currency, const QString& locale) {
    // The value is tested before rounding, so 9.9999 still gets three decimals.
    return MoneyFormat::format(value, currency.value_or(QStringLiteral("USD")), value < 10 ? 3 : 2, locale);
}

QString Stocks::queryHost() const { return m_defaults.stringOr(kQueryHostKey, QString::fromLatin1(kQueryHostDefault)); }

QUrl Stocks::quotePage(const QString& symbol) const {
    const QString base = m_defaults.stringOr(kQuotePageKey, QString::fromLatin1(kQuotePageDefault));
    return QUrl::fromEncoded(base.toUtf8() + "/quote/" + QUrl::toPercentEncoding(symbol), QUrl::StrictMode);
}

void Stocks::search(const QString& query, QObject* context, std::function<void(const QList<Match>&)> done) {
    // Each search outdates the ones before it: a late answer never replaces newer hits.
    const quint64 generation = ++m_searchGeneration;
    const QUrl url = query.isEmpty() ? QUrl() : searchUrl(queryHost(), query);
    // Here done runs before search() returns, so callers must be ready for an answer during the
    // call. The generation has already moved on, which makes an empty query a way to cancel a
    // running search.
    if (!url.isValid()) {
        done({});
        return;
    }
    QPointer<Stocks> self(this);
    m_loader.get(
        request(url), context, [](const UrlLoader::Response& r) { return r.ok ? parseSearch(r.body) : QList<Match>{}; },
        [self, generation, done = std::move(done)](const QList<Match>& hits) {
            // If "AP" is search 4 and "APP" is search 5, the answer to 4 finds the counter at 5
            // and is dropped.
            if (self && generation == self->m_searchGeneration) done(hits);
        });
}

QStringList Stocks::symbols() const { return m_defaults.commaList(QStringLiteral("stocks.symbols")); }

// Does not go through check(), so a quote set this way fires no alert.
void Stocks::setQuote(const QString& symbol, const Quote& quote) {
    m_quotes.insert(symbol, quote);
    emit changed();
}

// Removing before appending keeps a symbol from being listed twice: adding "aapl" to AAPL, TSLA
// gives TSLA, AAPL.
void Stocks::add(const QString& symbol) {
    const QString upper = symbol.toUpper();
    QStringList list = symbols();
    list.removeAll(upper);
    list << upper;
    m_defaults.set(QStringLiteral("stocks.symbols"), list.join(u','));
    // Asked for at once, because refreshIfStale() may still count the last refresh as fresh. The
    // refresh time is left as it was.
    fetch(upper);
}

void Stocks::remove(const QString& symbol) {
    QStringList list = symbols();
    list.removeAll(symbol);
    m_defaults.set(QStringLiteral("stocks.symbols"), list.join(u','));
    QVariantMap all = alerts();
    // The alert goes with the symbol, so adding the symbol again later does not bring it back.
    all.remove(symbol);
    m_defaults.set(QStringLiteral("stocks.alerts"), all);
    emit changed();
    m_quotes.remove(symbol);
}

void Stocks::refreshIfStale(double maxAge) {
    const qint64 now = Clock::current().msecsSinceEpoch();
    // With maxAge 30, a refresh begun 20 s ago gives 20000 <= 30000 and nothing is asked. One time
    // covers the whole list, not each symbol.
    if (m_fetchedMs && double(now - *m_fetchedMs) <= maxAge * 1000) return;
    m_fetchedMs = now; // before any answer: a failed refresh waits its age again
    for (const QString& symbol : symbols()) fetch(symbol);
}

// One entry that is no map makes the whole store read as empty, so callers can call toMap() on the
// entries without testing them.
QVariantMap Stocks::alerts() const {
    const QVariant raw = m_defaults.object(QStringLiteral("stocks.alerts"));
    if (raw.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap all = raw.toMap();
    for (const QVariant& v : all)
        if (v.typeId() != QMetaType::QVariantMap) return {};
    return all;
}

// Stores the side the price must come from along with the target. At a current price of 190, a
// target of 200 is stored with above = true and one of 180 with above = false. No price removes
// the alert.
void Stocks::setAlert(const QString& symbol, std::optional<double> price) {
    QVariantMap all = alerts();
    if (!price) {
        all.remove(symbol);
    } else {
        const auto it = m_quotes.constFind(symbol);
        // Without a quote the current price counts as 0, so a positive target is stored as rising.
        const double current = it == m_quotes.cend() ? 0 : it->price;
        all.insert(symbol, QVariantMap{{QStringLiteral("price"), *price}, {QStringLiteral("above"), current < *price}});
    }
    m_defaults.set(QStringLiteral("stocks.alerts"), all);
    emit changed();
}

std::optional<double> Stocks::alert(const QString& symbol) const {
    const QVariant price = alerts().value(symbol).toMap().value(QStringLiteral("price"));
    bool ok = false;
    const double v = price.toDouble(&ok);
    // QVariant would also convert a text such as "190", so text is ruled out by type. check()
    // applies the same test, which keeps the shown alerts and the firing ones alike.
    if (!price.isValid() || !ok || price.typeId() == QMetaType::QString) return std::nullopt;
    return v;
}

void Stocks::fetch(const QString& symbol) {
    const QUrl url = chartUrl(queryHost(), symbol);
    if (!url.isValid()) return;
    QPointer<Stocks> self(this);
    m_loader.get(
        request(url), this,
        [](const UrlLoader::Response& r) { return r.body.isEmpty() ? std::nullopt : parse(r.body); },
        [self, symbol](const std::optional<Quote>& quote) {
            if (!self || !quote) return; // the quote from before stays
            // Stored before check() runs, since check() takes the message's currency from
            // m_quotes.
            self->m_quotes.insert(symbol, *quote);
            emit self->changed();
            self->check(symbol, quote->price);
        });
}

// Runs after each quote that fetch() stores, and leaves an entry with a missing or wrongly typed
// member alone.
void Stocks::check(const QString& symbol, double price) {
    QVariantMap all = alerts();
    const QVariantMap entry = all.value(symbol).toMap();
    const QVariant target = entry.value(QStringLiteral("price"));
    const QVariant above = entry.value(QStringLiteral("above"));
    bool numeric = false;
    const double at = target.toDouble(&numeric);
    if (!target.isValid() || !numeric || target.typeId() == QMetaType::QString || above.typeId() != QMetaType::Bool)
        return;
    const bool rising = above.toBool();
    // Reaching the target is enough: a rising alert at 200 fires at exactly 200.
    if (!(rising ? price >= at : price <= at)) return;
    // Taken out before the sound and message, so the next fetch past the target finds no alert and
    // stays quiet.
    all.remove(symbol);
    m_defaults.set(QStringLiteral("stocks.alerts"), all);
    emit changed();
    // Whether the key exists picks the fallback: "None" when it is set, "Glass" when it is not.
    m_outlets.play(m_defaults.contains(QStringLiteral("sound.other"))
                       ? m_defaults.stringOr(QStringLiteral("sound.other"), QStringLiteral("None"))
                       : QStringLiteral("Glass"));
    const QString currency = m_quotes.value(symbol).currency;
    HUD hud = HUD::message(
        rising ? QStringLiteral("chart.line.uptrend.xyaxis") : QStringLiteral("chart.line.downtrend.xyaxis"),
        symbol + (rising ? QStringLiteral(" rose above ") : QStringLiteral(" fell below ")) + money(at, currency),
        NamedColors::color(rising ? NamedColor::Green : NamedColor::Red));
    hud.action = [] { NotchModel::shared().open(Tab::Stocks, false); };
    m_outlets.flash(hud, 8);
}
