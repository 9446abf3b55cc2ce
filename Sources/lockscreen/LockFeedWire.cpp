#include "lockscreen/LockFeedWire.h"

#include "platform/files/Defaults.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace LockFeedWire {

namespace {

QJsonValue time(const QDateTime& t) { return t.isValid() ? QJsonValue(double(t.toMSecsSinceEpoch())) : QJsonValue(); }

QDateTime timeOf(const QJsonValue& v) {
    // Years 1 to 9999 are all a clock can mean.
    constexpr double kLimit = 253402300799000.0;
    if (!v.isDouble()) return {};
    const double ms = v.toDouble();
    if (!std::isfinite(ms) || std::abs(ms) > kLimit) return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

QString text(const QJsonValue& v) { return v.toString().left(kMaxText); }

double number(const QJsonValue& v, double low, double high) {
    const double d = v.toDouble();
    return std::isfinite(d) ? std::clamp(d, low, high) : 0;
}

int whole(const QJsonValue& v, int low, int high) { return int(std::lround(number(v, low, high))); }

QJsonArray times(const QList<QDateTime>& list) {
    QJsonArray out;
    for (const QDateTime& t : list) out << time(t);
    return out;
}

QList<QDateTime> timesOf(const QJsonValue& v) {
    QList<QDateTime> out;
    for (const QJsonValue& item : v.toArray())
        if (const QDateTime t = timeOf(item); t.isValid() && out.size() < kMaxItems) out << t;
    return out;
}

QByteArray png(const QImage& image) {
    if (image.isNull()) return {};
    const QImage small = image.width() > kArtworkSide || image.height() > kArtworkSide
                             ? image.scaled(kArtworkSide, kArtworkSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    return bytes.toBase64();
}

QImage imageOf(const QJsonValue& v) {
    const QByteArray bytes = QByteArray::fromBase64(v.toString().toLatin1());
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "PNG");
    // A picture claiming to be large is refused before it is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kArtworkSide || size.height() > kArtworkSide) return {};
    return reader.read();
}

QJsonValue setting(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return v.toDouble();
    default: return v.toString().left(kMaxText);
    }
}

} // namespace

bool isSetting(const QString& key) {
    return key.startsWith(QLatin1String("lockScreen.")) || key == QLatin1String("worldClock.zones");
}

QByteArray encode(const Snapshot& s) {
    const LockFeed::Reading& r = s.reading;
    const bool titles = Defaults::toBool(s.settings.value(QStringLiteral("lockScreen.showTitles")));
    QJsonObject music{{"title", r.music.title},
                      {"artist", r.music.artist},
                      {"playing", r.music.playing},
                      {"artwork", QString::fromLatin1(png(r.music.artwork))}};
    if (r.music.app) music.insert("app", *r.music.app);
    QJsonObject o;
    o.insert("music", music);
    o.insert("timer", QJsonObject{{"running", r.timer.running},
                                  {"paused", r.timer.paused},
                                  {"remaining", r.timer.remaining},
                                  {"progress", r.timer.progress}});
    if (r.next)
        o.insert("next", QJsonObject{{"title", titles ? r.next->title : QString()},
                                     {"start", time(r.next->start)},
                                     {"end", time(r.next->end)},
                                     {"allDay", r.next->allDay}});
    QJsonArray reminders;
    for (const LockFeed::Reminder& m : r.reminders)
        reminders << QJsonObject{{"title", titles ? m.title : QString()}, {"due", m.due ? time(*m.due) : QJsonValue()}};
    o.insert("reminders", reminders);
    if (r.focus) o.insert("focus", QJsonObject{{"name", r.focus->name}, {"symbol", r.focus->symbol}});
    QJsonObject weather{
        {"symbol", r.weather.symbol}, {"sunrise", times(r.weather.sunrise)}, {"sunset", times(r.weather.sunset)}};
    if (r.weather.temp) weather.insert("temp", *r.weather.temp);
    o.insert("weather", weather);
    o.insert("battery", QJsonObject{{"available", r.battery.available},
                                    {"percent", r.battery.percent},
                                    {"plugged", r.battery.plugged},
                                    {"symbol", r.battery.symbol}});
    QJsonArray accessories;
    for (const LockFeed::Accessory& a : r.accessories)
        accessories << QJsonObject{{"name", a.name}, {"percent", a.percent}, {"symbol", a.symbol}};
    o.insert("accessories", accessories);
    o.insert("stocks", QJsonArray::fromStringList(r.stocks));
    QJsonObject quotes;
    for (auto it = r.quotes.cbegin(); it != r.quotes.cend(); ++it)
        quotes.insert(it.key(), QJsonObject{{"price", it->price}, {"previous", it->previous}});
    o.insert("quotes", quotes);
    o.insert("mm", r.mm);
    o.insert("rings", QJsonArray{s.rings[0], s.rings[1], s.rings[2]});
    o.insert("notch", QJsonArray{s.notch.width(), s.notch.height()});
    if (s.screen.isValid())
        o.insert("screen", QJsonArray{s.screen.x(), s.screen.y(), s.screen.width(), s.screen.height()});
    QJsonObject settings;
    for (auto it = s.settings.cbegin(); it != s.settings.cend(); ++it)
        if (isSetting(it.key())) settings.insert(it.key(), setting(it.value()));
    o.insert("settings", settings);
    // As text: a JSON number loses whole numbers beyond 2^53.
    o.insert("version", QString::number(s.version));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Snapshot> decode(const QByteArray& bytes) {
    if (bytes.size() > kMaxBytes) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    Snapshot s;
    LockFeed::Reading& r = s.reading;
    constexpr double kHuge = 1e12;

    const QJsonObject music = o.value("music").toObject();
    if (music.value("app").isString()) r.music.app = text(music.value("app"));
    r.music.title = text(music.value("title"));
    r.music.artist = text(music.value("artist"));
    r.music.playing = music.value("playing").toBool();
    r.music.artwork = imageOf(music.value("artwork"));

    const QJsonObject timer = o.value("timer").toObject();
    r.timer = {timer.value("running").toBool(), timer.value("paused").toBool(),
               number(timer.value("remaining"), 0, kHuge), number(timer.value("progress"), 0, 1)};

    if (o.value("next").isObject()) {
        const QJsonObject e = o.value("next").toObject();
        const QDateTime start = timeOf(e.value("start")), end = timeOf(e.value("end"));
        if (start.isValid() && end.isValid())
            r.next = LockFeed::Event{text(e.value("title")), start, end, e.value("allDay").toBool()};
    }
    for (const QJsonValue& v : o.value("reminders").toArray()) {
        if (r.reminders.size() >= kMaxItems) break;
        const QJsonObject m = v.toObject();
        LockFeed::Reminder reminder{text(m.value("title")), std::nullopt};
        if (const QDateTime due = timeOf(m.value("due")); due.isValid()) reminder.due = due;
        r.reminders << reminder;
    }
    if (o.value("focus").isObject()) {
        const QJsonObject f = o.value("focus").toObject();
        r.focus = LockFeed::Focus{text(f.value("name")), text(f.value("symbol"))};
    }
    const QJsonObject weather = o.value("weather").toObject();
    if (weather.value("temp").isDouble()) r.weather.temp = whole(weather.value("temp"), -200, 200);
    r.weather.symbol = text(weather.value("symbol"));
    r.weather.sunrise = timesOf(weather.value("sunrise"));
    r.weather.sunset = timesOf(weather.value("sunset"));

    const QJsonObject battery = o.value("battery").toObject();
    r.battery = {battery.value("available").toBool(), whole(battery.value("percent"), 0, 100),
                 battery.value("plugged").toBool(), text(battery.value("symbol"))};
    for (const QJsonValue& v : o.value("accessories").toArray()) {
        if (r.accessories.size() >= kMaxItems) break;
        const QJsonObject a = v.toObject();
        r.accessories << LockFeed::Accessory{text(a.value("name")), whole(a.value("percent"), 0, 100),
                                             text(a.value("symbol"))};
    }
    for (const QJsonValue& v : o.value("stocks").toArray())
        if (v.isString() && r.stocks.size() < kMaxItems) r.stocks << text(v);
    const QJsonObject quotes = o.value("quotes").toObject();
    for (auto it = quotes.constBegin(); it != quotes.constEnd() && r.quotes.size() < kMaxItems; ++it) {
        const QJsonObject q = it.value().toObject();
        r.quotes.insert(it.key().left(kMaxText),
                        {number(q.value("price"), 0, kHuge), number(q.value("previous"), 0, kHuge)});
    }
    r.mm = number(o.value("mm"), 0, kHuge);

    const QJsonArray rings = o.value("rings").toArray();
    for (int i = 0; i < 3 && i < rings.size(); ++i) s.rings[i] = number(rings.at(i), 0, 100);
    const QJsonArray notch = o.value("notch").toArray();
    if (notch.size() == 2) s.notch = QSizeF(number(notch.at(0), 0, 4000), number(notch.at(1), 0, 400));
    // X coordinates are 16 bits.
    const QJsonArray screen = o.value("screen").toArray();
    if (screen.size() == 4)
        s.screen = QRect(whole(screen.at(0), -32768, 32767), whole(screen.at(1), -32768, 32767),
                         whole(screen.at(2), 0, 65535), whole(screen.at(3), 0, 65535));

    const QJsonObject settings = o.value("settings").toObject();
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        if (!isSetting(it.key()) || s.settings.size() >= 4 * kMaxItems) continue;
        const QJsonValue v = it.value();
        if (v.isBool())
            s.settings.insert(it.key(), v.toBool());
        else if (v.isDouble() && std::isfinite(v.toDouble()))
            s.settings.insert(it.key(), v.toDouble());
        else if (v.isString())
            s.settings.insert(it.key(), text(v));
    }
    s.version = o.value("version").toString().toULongLong();
    return s;
}

} // namespace LockFeedWire
