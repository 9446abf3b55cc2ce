// The 30-day battery history: its stored form, the trim and what a missing battery records.
#include "monitors/Battery.h"

#include "app/Services.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks how battery samples are decoded, trimmed, recorded and written back under one settings
// key. Most tests put bytes into the shared Defaults, let a Battery load them, call recordSample
// and compare both the model's list and the stored bytes. Because Defaults is shared by the tests,
// each one that records sets or removes the key first or compares only counts. A manual clock
// fixes the sample times wherever exact dates are compared.
const QString kKey = QStringLiteral("battery.history");
// A fixed UTC instant, so sample dates compare exactly whatever the machine's time zone.
const QDateTime kNow(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC);

QString fixture(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/") + name; }

// A model that has read a battery at 47 %.
std::unique_ptr<Battery> readBattery() {
    auto b = std::make_unique<Battery>(fixture("discharging"));
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->available(); }, 3000));
    return b;
}

} // namespace

TEST(BatteryHistory, AStoredHistoryDecodes) {
    // As the store keeps it: dates in seconds since 2001, keys in any order.
    QFile f(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/battery-history.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<Battery::Sample> samples = Battery::decodeHistory(f.readAll());
    const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    ASSERT_EQ(samples.size(), 3);
    // The stored date has a fraction: 763646400.5 s must come back as 763646400500 ms, not rounded
    // to a second.
    EXPECT_EQ(samples[0], (Battery::Sample{epoch.addMSecs(763646400500), 88}));
    EXPECT_EQ(samples[1], (Battery::Sample{epoch.addSecs(763646700), 87}));
    EXPECT_EQ(samples[2], (Battery::Sample{epoch.addSecs(763647000), 85}));
    // And it encodes back to the same samples.
    EXPECT_EQ(Battery::decodeHistory(Battery::encodeHistory(samples)), samples);
    // A round trip alone would pass if both directions shared a mistake, so the written JSON is
    // looked at directly as well.
    const QJsonArray written = QJsonDocument::fromJson(Battery::encodeHistory(samples)).array();
    EXPECT_EQ(written[0].toObject().keys(), (QStringList{"date", "percent"}));
    EXPECT_DOUBLE_EQ(written[0].toObject().value("date").toDouble(), 763646400.5);
}

TEST(BatteryHistory, WhatDoesNotDecodeIsNoHistory) {
    // One bad element empties the whole list, as the last case shows: a good sample followed by 7
    // gives nothing. Missing or extra keys, a date as text, a fractional percent, a percent over
    // 100 and a date too large to hold are refused likewise.
    const QVariant cases[] = {
        QVariant(),
        QVariant(QStringLiteral("[]")), // text, not data
        QVariant(42),
        QByteArray("not json"),
        QByteArray("{\"date\": 1, \"percent\": 2}"),
        QByteArray("[{\"date\": 1}]"),
        QByteArray("[{\"date\": 1, \"percent\": 2, \"more\": 3}]"),
        QByteArray("[{\"date\": \"1\", \"percent\": 2}]"),
        QByteArray("[{\"date\": 1, \"percent\": 2.5}]"),
        QByteArray("[{\"date\": 1, \"percent\": 101}]"),
        QByteArray("[{\"date\": 1e300, \"percent\": 2}]"),
        QByteArray("[{\"date\": 1, \"percent\": 2}, 7]"),
    };
    for (const QVariant& v : cases) EXPECT_TRUE(Battery::decodeHistory(v).isEmpty()) << v.toString().toStdString();
    EXPECT_EQ(Battery::decodeHistory(QByteArray("[]")).size(), 0);
    // A negative date is valid, here one second before the start of 2001, and the order of the
    // keys does not matter.
    EXPECT_EQ(Battery::decodeHistory(QByteArray("[{\"percent\": 2, \"date\": -1}]")).size(), 1);
}

TEST(BatteryHistory, ThirtyDaysAreKeptAndASecondMoreIsDropped) {
    registerSettingDefaults();
    ScopedManualClock clock(kNow);
    // 30 days are 2592000 s. The sample exactly that old is kept, and the one a second older goes.
    const QList<Battery::Sample> stored{
        {kNow.addSecs(-2592001), 10}, {kNow.addSecs(-2592000), 20}, {kNow.addSecs(-60), 30}};
    Defaults::shared().set(kKey, Battery::encodeHistory(stored));
    auto b = readBattery();
    // Loading does not trim: the sample that is too old is still there until the next record.
    EXPECT_EQ(b->history(), stored) << "loaded as it was";
    b->recordSample();
    const QList<Battery::Sample> expected{{kNow.addSecs(-2592000), 20}, {kNow.addSecs(-60), 30}, {kNow, 47}};
    EXPECT_EQ(b->history(), expected);
    EXPECT_EQ(Battery::decodeHistory(Defaults::shared().object(kKey)), expected) << "stored after the record";
    // A second launch five minutes later keeps the first run's samples (less the one that has
    // grown too old meanwhile).
    clock.clock.advance(300);
    // The limit has moved on by 300 s, so the 20 % sample is now 2592300 s old and is dropped.
    auto again = readBattery();
    again->recordSample();
    EXPECT_EQ(again->history(), (QList<Battery::Sample>{{kNow.addSecs(-60), 30}, {kNow, 47}, {kNow.addSecs(300), 47}}));
}

TEST(BatteryHistory, CorruptDataStartsEmptyThenHoldsOneSample) {
    registerSettingDefaults();
    ScopedManualClock clock(kNow);
    Defaults::shared().set(kKey, QByteArray("\x89garbage"));
    auto b = readBattery();
    EXPECT_TRUE(b->history().isEmpty());
    b->recordSample();
    EXPECT_EQ(b->history(), (QList<Battery::Sample>{{kNow, 47}}));
    EXPECT_EQ(Battery::decodeHistory(Defaults::shared().object(kKey)).size(), 1);
}

TEST(BatteryHistory, NothingIsRecordedWithoutABattery) {
    registerSettingDefaults();
    // With the key removed first, its presence at the end could only come from the record.
    Defaults::shared().remove(kKey);
    Battery desktop(fixture("desktop"));
    // Reads answer in order: once another model's first read has, the desktop's has too.
    readBattery();
    desktop.recordSample();
    EXPECT_TRUE(desktop.history().isEmpty());
    EXPECT_FALSE(Defaults::shared().contains(kKey));
}

TEST(BatteryHistory, ItsRewriteRunsNoSettingsPass) {
    registerSettingDefaults();
    QStringList ran;
    Services::Sources sources;
    sources.run = [&](const Services::Step& step) { ran << step.name; };
    sources.systemWidgetShown = [] { return false; };
    sources.writeLoginItem = [](bool) { return true; };
    sources.capsLock = [] { return std::optional<bool>(); };
    Services hub(sources);
    hub.start();
    // Lets what start() queued run before the count is taken, so that start-up work is not
    // mistaken for a pass caused by the sample.
    QCoreApplication::processEvents();
    const int before = hub.passes();
    auto b = readBattery();
    b->recordSample();
    QCoreApplication::processEvents();
    EXPECT_EQ(hub.passes(), before) << "the five-minute sample ran the settings hub";
    // With another key in the same turn the pass runs as ever.
    b->recordSample();
    // The counterpart to the check above: it shows that the hub does listen, and that a history
    // write does not hide another key changed in the same turn.
    Defaults::shared().set("hud.capsLock", false);
    QCoreApplication::processEvents();
    EXPECT_EQ(hub.passes(), before + 1);
}
