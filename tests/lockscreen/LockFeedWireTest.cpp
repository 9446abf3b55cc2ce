// The lock feed as a saver in another process reads it: everything the cards show survives the
// trip, titles go out only while the cards may show them, and a hostile answer gives nothing or
// bounded, finite values.
#include "lockscreen/LockFeedWire.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Fills the parts of a reading with values that differ from the defaults, so a lost field shows.
// The times hang on a fixed second and not on the present, so two calls give equal snapshots and
// one can be compared with the decoded copy of the other. The flag titles sets
// lockScreen.showTitles, which decides whether titles are sent.
LockFeedWire::Snapshot sample(bool titles) {
    LockFeedWire::Snapshot s;
    LockFeed::Reading& r = s.reading;
    // Larger than what is sent: 300 × 200 scaled to 128 wide is 85.3 high, which arrives as 85.
    QImage art(300, 200, QImage::Format_ARGB32);
    art.fill(qRgb(200, 30, 40));
    r.music = {QString("Player"), "Song", "Band", true, art};
    r.timer = {true, false, 90, 0.25};
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    r.next = LockFeed::Event{"Dentist", start, start.addSecs(1800), false};
    // One reminder with a due time and one without, so the missing one must come back missing and
    // not as some default date.
    r.reminders = {{"Call mum", start.addSecs(3600)}, {"Post", std::nullopt}};
    r.focus = LockFeed::Focus{"Work", "briefcase.fill"};
    r.weather = {21, "sun.max.fill", {start.addSecs(-3600)}, {start.addSecs(36000)}};
    r.battery = {true, 64, true, "battery.75"};
    r.accessories = {{"Mouse", 40, "computermouse"}};
    r.stocks = {"ACME"};
    r.quotes.insert("ACME", {12.5, 12.0});
    r.mm = 12345;
    s.rings = {0.5, 0.25, 1.0};
    s.notch = {200, 32};
    s.screen = {1920, 0, 1280, 800};
    s.settings = {{"lockScreen.showTitles", titles},
                  {"lockScreen.vPos", 40.0},
                  {"lockScreen.layout", "Cards"},
                  {"worldClock.zones", "Europe/Paris"}};
    s.version = 7;
    return s;
}

// Swaps one top-level key of an otherwise good answer; insert() replaces a key that is already
// there. Whatever the decoder then does differently is down to that one value.
QByteArray with(const char* key, const QJsonValue& value) {
    QJsonObject o = QJsonDocument::fromJson(LockFeedWire::encode(sample(true))).object();
    o.insert(key, value);
    return QJsonDocument(o).toJson();
}

} // namespace

TEST(LockFeedWire, TheReadingSurvivesTheTrip) {
    const std::optional<LockFeedWire::Snapshot> back = LockFeedWire::decode(LockFeedWire::encode(sample(true)));
    ASSERT_TRUE(back);
    const LockFeed::Reading& r = back->reading;
    const LockFeed::Reading want = sample(true).reading;
    EXPECT_EQ(r.music.app, want.music.app);
    EXPECT_EQ(r.music.title, "Song");
    EXPECT_TRUE(r.music.playing);
    // Artwork is sent small, its look kept.
    EXPECT_EQ(r.music.artwork.size(), QSize(128, 85));
    // A picture of one colour keeps that colour when scaled, so a pixel near the middle can be
    // compared exactly.
    EXPECT_EQ(QColor(r.music.artwork.pixel(64, 40)), QColor(200, 30, 40));
    EXPECT_EQ(r.timer.remaining, 90);
    // 0.25 has an exact binary form, so comparing with == is sound; the rings use such values for
    // the same reason.
    EXPECT_EQ(r.timer.progress, 0.25);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->title, "Dentist");
    EXPECT_EQ(r.next->start, want.next->start);
    EXPECT_EQ(r.next->end, want.next->end);
    ASSERT_EQ(r.reminders.size(), 2);
    EXPECT_EQ(r.reminders[0].due, want.reminders[0].due);
    EXPECT_FALSE(r.reminders[1].due);
    ASSERT_TRUE(r.focus);
    EXPECT_EQ(r.focus->symbol, "briefcase.fill");
    EXPECT_EQ(r.weather.temp, 21);
    EXPECT_EQ(r.weather.sunset, want.weather.sunset);
    EXPECT_EQ(r.battery.percent, 64);
    EXPECT_TRUE(r.battery.plugged);
    ASSERT_EQ(r.accessories.size(), 1);
    EXPECT_EQ(r.accessories[0].name, "Mouse");
    EXPECT_EQ(r.stocks, QStringList{"ACME"});
    EXPECT_EQ(r.quotes.value("ACME").previous, 12.0);
    EXPECT_EQ(r.mm, 12345);
    EXPECT_EQ(back->rings, (std::array<double, 3>{0.5, 0.25, 1.0}));
    EXPECT_EQ(back->notch, QSizeF(200, 32));
    EXPECT_EQ(back->screen, QRect(1920, 0, 1280, 800));
    EXPECT_EQ(back->settings.value("lockScreen.vPos").toDouble(), 40);
    EXPECT_EQ(back->settings.value("worldClock.zones").toString(), "Europe/Paris");
    EXPECT_EQ(back->version, 7u);
}

TEST(LockFeedWire, TitlesStayHomeWhileTheCardsHideThem) {
    const QByteArray bytes = LockFeedWire::encode(sample(false));
    // The raw bytes are searched, not the decoded snapshot: a title dropped only on decoding would
    // still have left the process.
    EXPECT_FALSE(bytes.contains("Dentist"));
    EXPECT_FALSE(bytes.contains("Call mum"));
    const std::optional<LockFeedWire::Snapshot> back = LockFeedWire::decode(bytes);
    ASSERT_TRUE(back && back->reading.next);
    // The event itself is still sent, with an empty title, so its times can be shown.
    EXPECT_TRUE(back->reading.next->title.isEmpty());
    EXPECT_EQ(back->reading.reminders.size(), 2) << "the count and due times still show";
    // Stored as text, as the settings file gives it back.
    LockFeedWire::Snapshot stored = sample(false);
    // A text that isn't empty must not pass for "on" here: "false" hides the titles just as the
    // flag does.
    stored.settings["lockScreen.showTitles"] = "false";
    EXPECT_FALSE(LockFeedWire::encode(stored).contains("Dentist"));
    // Other settings never go out.
    stored.settings["faceUnlock.password"] = "secret";
    EXPECT_FALSE(LockFeedWire::encode(stored).contains("secret"));
}

TEST(LockFeedWire, HostileAnswersGiveNothingOrBoundedValues) {
    const QByteArray good = LockFeedWire::encode(sample(true));
    QByteArray invalidUtf8 = good;
    // Four bytes that UTF-8 never uses take the place of four letters, so length and JSON
    // structure stay as they were and only the encoding is wrong.
    invalidUtf8.replace("Song", "\xff\xfe\xfd\xfc");
    // None at all.
    const QList<QPair<const char*, QByteArray>> refused{
        {"empty", ""},
        {"truncated", good.left(good.size() / 2)},
        {"an array", "[1,2,3]"},
        {"over the size limit", "{\"pad\":\"" + QByteArray(LockFeedWire::kMaxBytes, 'x') + "\"}"},
        {"not UTF-8", invalidUtf8},
    };
    // The oversized answer is well-formed JSON of kMaxBytes + 10 bytes, so its size is the only
    // ground for refusing it.
    for (const auto& [what, bytes] : refused) EXPECT_FALSE(LockFeedWire::decode(bytes)) << what;

    // A refused answer becomes a default Snapshot, which lets the checks below read fields without
    // testing an optional each time.
    const auto read = [](const QByteArray& bytes) {
        const auto s = LockFeedWire::decode(bytes);
        return s ? *s : LockFeedWire::Snapshot{};
    };
    // 1e300 fits no integer type, so it has to be bounded while still a double; converting it
    // first would be undefined behaviour.
    QJsonObject battery{{"available", true}, {"percent", 1e300}, {"plugged", "yes"}, {"symbol", 5}};
    LockFeedWire::Snapshot s = read(with("battery", battery));
    EXPECT_EQ(s.reading.battery.percent, 100);
    EXPECT_FALSE(s.reading.battery.plugged) << "a text is no flag";
    EXPECT_TRUE(s.reading.battery.symbol.isEmpty());

    // Values of the right type but out of range are pulled to the nearest bound: -5 seconds to 0,
    // progress 7 to 1.
    s = read(with("timer", QJsonObject{{"running", true}, {"remaining", -5}, {"progress", 7}}));
    EXPECT_EQ(s.reading.timer.remaining, 0);
    EXPECT_EQ(s.reading.timer.progress, 1);

    // 1e30 is far beyond a 64-bit integer, which ends near 9.2e18. There is no sensible nearest
    // time, so the whole event goes instead of being clamped.
    s = read(with("next", QJsonObject{{"title", "x"}, {"start", 1e30}, {"end", 0}}));
    EXPECT_FALSE(s.reading.next) << "a time no clock can mean drops the event";

    QJsonArray many;
    for (int i = 0; i < 100; ++i) many << QJsonObject{{"title", QString(400, 'r')}};
    s = read(with("reminders", many));
    // Too many items and too long a text are cut to their limits; the answer as a whole is still
    // taken.
    EXPECT_EQ(s.reading.reminders.size(), LockFeedWire::kMaxItems);
    EXPECT_EQ(s.reading.reminders[0].title.size(), LockFeedWire::kMaxText);

    s = read(with("notch", QJsonArray{1e9, -4}));
    EXPECT_EQ(s.notch, QSizeF(4000, 0));
    // Positions are held to the signed 16-bit range and sizes to the unsigned one, so -5 becomes a
    // width of 0 and 70000 a height of 65535.
    s = read(with("screen", QJsonArray{-1e9, 1e9, -5, 70000}));
    EXPECT_EQ(s.screen, QRect(-32768, 32767, 0, 65535));
    // A text, a null and a negative number each count as an empty ring, and the array keeps its
    // three places.
    s = read(with("rings", QJsonArray{"a", QJsonValue(), -1}));
    EXPECT_EQ(s.rings, (std::array<double, 3>{0, 0, 0}));

    // A picture that claims to be huge is not decoded.
    QImage big(4000, 4000, QImage::Format_RGB32);
    // One colour packs into a small PNG, yet 4000 × 4000 pixels of four bytes would unpack to 64
    // million bytes. The length of the text therefore says little about the memory a picture
    // needs.
    big.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    s = read(with("music", QJsonObject{{"title", "t"}, {"artwork", QString::fromLatin1(png.toBase64())}}));
    EXPECT_TRUE(s.reading.music.artwork.isNull());

    s = read(with(
        "settings",
        QJsonObject{{"lockScreen.vPos", "50"}, {"faceUnlock.enabled", true}, {"lockScreen.widgets", QJsonArray{1}}}));
    // A number stored as text stays text; the decoder doesn't convert it.
    EXPECT_EQ(s.settings.value("lockScreen.vPos").toString(), "50");
    EXPECT_FALSE(s.settings.contains("faceUnlock.enabled")) << "only the lock screen's settings are taken";
    EXPECT_FALSE(s.settings.contains("lockScreen.widgets")) << "a list is no setting value";
}
