#include "selftest/CheckLists.h"

#include "calendar/CalendarMenu.h"
#include "diagnostics/CheckFixtures.h"
#include "home/Displays.h"
#include "home/HomeControls.h"
#include "media/AudioLevels.h"
#include "media/Lyrics.h"
#include "monitors/BatteryDevices.h"
#include "notifications/BannerMirror.h"
#include "platform/base/Clock.h"
#include "tools/MarkupModel.h"
#include "widgets/WorldClockWidget.h"

#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace Checks {

namespace {

bool translationsPairByTime() {
    const QList<LyricLine> lines{LyricLine::plain(0, "作词 : someone"), LyricLine::plain(1.5, "我想你"),
                                 LyricLine::plain(4.0, "la la")};
    const QList<LyricLine> translations{LyricLine::plain(1.5, "I miss you"), LyricLine::plain(4.0, "")};
    const QList<LyricLine> merged = Lyrics::merge(lines, translations);
    QStringList texts;
    for (const LyricLine& l : merged) texts << l.text;
    // The credit line goes; an empty translation is no translation.
    return texts == QStringList{"我想你", "la la"} && merged[0].translation == QString("I miss you") &&
           !merged[1].translation.has_value();
}

// The spectrum of a 47 Hz hum: 512 bins at 48 kHz, 46.875 Hz each, so bin 1 lies in the lowest band
// and the highest gets nothing.
constexpr int kBins = 512;
constexpr double kSampleRate = 48000;

QString levelList(const std::array<float, AudioLevels::kBands>& levels) {
    QStringList parts;
    for (const float l : levels) parts << CheckFixtures::decimal(l);
    return '[' + parts.join(QStringLiteral(", ")) + ']';
}

// The Bluetooth profiler's reply: earphones with two buds and a case, a keyboard, a speaker without
// a battery.
const char* const kProfilerReply = R"({"SPBluetoothDataType": [{"device_connected": [
    {"AirPods Pro": {"device_batteryLevelLeft": "80%", "device_batteryLevelRight": "74%",
                     "device_batteryLevelCase": "40%", "device_minorType": "Headphones"}},
    {"Desk Keyboard": {"device_batteryLevelMain": "55%", "device_minorType": "Keyboard"}},
    {"Speaker": {"device_minorType": "Speaker"}}]}]})";

bool bluetoothLevels() {
    const QList<BatteryDevices::Device> devices = BatteryDevices::parse(kProfilerReply);
    QList<int> percents;
    for (const BatteryDevices::Device& d : devices) percents << d.percent;
    return percents == QList<int>{74, 55} &&
           BatteryDevices::symbol(devices.first().kind, devices.first().name) == QStringLiteral("airpodspro");
}

// A banner as its texts and description read: a plain one, a message, one told by its description
// alone.
bool plainBanner() {
    const auto b = BannerMirror::parse({"Lumbra test", "Subtitle here", "Body text here"},
                                       "Memo Deck, Lumbra test, Subtitle here, Body text here");
    return b && b->app == "Memo Deck" && b->title == "Lumbra test" && b->body == "Subtitle here\nBody text here";
}

bool messageBanner() {
    const auto b = BannerMirror::parse({"Quillo", "hey there"}, "Messages, Quillo, hey there");
    return b && b->isMessage() && b->title == "Quillo" && b->body == "hey there";
}

bool descriptionBanner() {
    const auto b = BannerMirror::parse({}, "Huddlebox, #general, ship it");
    return b && b->body == "ship it" && !BannerMirror::parse({}, QString());
}

} // namespace

// A white 400 × 200 picture with one redaction burnt in: black inside it, white outside.
static void markupRenders(Recorder& r) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("markup.png"));
    QImage white(400, 200, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    white.save(path, "PNG");
    std::unique_ptr<MarkupModel> model = dir.isValid() ? MarkupModel::open(path) : nullptr;
    if (!model) {
        r.check(false, QStringLiteral("markup opens a PNG"));
        return;
    }
    model->setMarks({Mark::make(MarkupTool::Redact, Qt::red, {{10, 10}, {100, 60}})});
    const std::optional<QImage> out = model->render();
    r.check(out && out->width() == 400 && out->pixelColor(50, 30).valueF() < 0.1 &&
                out->pixelColor(300, 150).valueF() > 0.9,
            QStringLiteral("markup renders at full size with the redaction in place"));
}

QList<Check> accessoryChecks() {
    // The menu-bar labels count from one moment.
    const QDateTime t = now();
    // The two bar checks share the shown levels, as the visualizer does from one block to the next.
    auto levels = std::make_shared<std::array<float, AudioLevels::kBands>>();
    const auto hum = [levels](float magnitude) {
        std::array<float, kBins> mags{};
        mags[1] = magnitude;
        AudioLevels::bands(mags.data(), kBins, kSampleRate, levels->data());
    };
    return {
        Check::that("Bluetooth battery levels (lower bud, no case)", bluetoothLevels),
        Check::that(
            "world clock offset for here",
            [] { return WorldClockWidget::offset(QTimeZone::systemTimeZone()).startsWith(QLatin1String("Today")); }),
        Check::that("banner text parse", plainBanner),
        Check::that("iMessage banner parse", messageBanner),
        Check::that("banner from its description alone", descriptionBanner),
        // 1499 s is 24.98 minutes, which the label rounds up.
        Check::that("menu bar meeting label",
                    [t] {
                        return CalendarMenu::label(CalendarMenu::Next{"Standup", t.addSecs(1499)}, t, true) ==
                               QString::fromUtf8(" Standup · in 25m");
                    }),
        // Thirteen hours ahead lies beyond the label's twelve.
        Check::that("menu bar countdown",
                    [t] {
                        return CalendarMenu::label(CalendarMenu::Next{"Standup", t.addSecs(7500)}, t, false) ==
                                   " in 2h 5m" &&
                               CalendarMenu::label(std::nullopt, t, true).isEmpty() &&
                               CalendarMenu::label(CalendarMenu::Next{"Late", t.addSecs(46800)}, t, true).isEmpty();
                    }),
        {"markup renders at full size with the redaction in place", markupRenders},
        Check::that("DDC brightness packet",
                    [] {
                        return Displays::setPacket(Displays::kBrightness, 50) ==
                               std::array<quint8, 6>{0x84, 0x03, 0x10, 0x00, 0x32, 0x9A};
                    }),
        Check::that("lyric translations pair by time", translationsPairByTime),
        Check::that("Home tile icons",
                    [] {
                        return HomeControls::look(QStringLiteral("Living Room Lights")).icon == "lightbulb.fill" &&
                               HomeControls::look(QStringLiteral("Good Night")).icon == "moon.fill";
                    }),
        {"audio bars: bass up, treble down",
         [levels, hum](Recorder& r) {
             // Peaks left by an earlier meter would change what loud means.
             AudioLevels::resetPeaks();
             levels->fill(0);
             hum(4.0f);
             r.check((*levels)[0] > 0.5f && (*levels)[4] < 0.05f,
                     "audio bars: bass up, treble down (got " + levelList(*levels) + ")");
         }},
        // 40 dB quieter than the peak is below the bars' 20 dB: the bar falls halfway.
        {"audio bars: drop back between hits",
         [levels, hum](Recorder& r) {
             hum(0.04f);
             r.check((*levels)[0] < 0.6f,
                     "audio bars: drop back between hits (got " + CheckFixtures::decimal((*levels)[0]) + ")");
         }},
    };
}

} // namespace Checks
