#include "platform/audio/Sounds.h"
#include "support/RecordingSounds.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// The names the sound rows offer, "None" aside.
const QStringList kSoundNames = {"Basso", "Blow", "Bottle", "Frog", "Funk",   "Glass",     "Hero",
                                 "Morse", "Ping", "Pop",    "Purr", "Sosumi", "Submarine", "Tink"};
const QString kThemeFolder = "/usr/share/sounds/freedesktop/stereo";

using Recorder = RecordingSounds;
} // namespace

TEST(Sounds, EveryOfferedNameHasItsOwnThemeEvent) {
    if (!QFileInfo(kThemeFolder).isDir()) GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    QSet<QString> seen;
    for (const QString& name : kSoundNames) {
        const auto event = Sounds::eventFor(name);
        ASSERT_TRUE(event.has_value()) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(kThemeFolder + "/" + *event + ".oga")) << event->toStdString();
        seen.insert(*event);
    }
    EXPECT_EQ(seen.size(), kSoundNames.size());
}

TEST(Sounds, SilenceDefaultAndNamesThatAreNotKeys) {
    EXPECT_EQ(Sounds::eventFor("Default"), Sounds::eventFor("Tink"));
    const QStringList silent = {"None",
                                "",
                                "tink",
                                "TINK",
                                " Tink",
                                "Tink ",
                                "message",
                                "bell",
                                "/usr/share/sounds/freedesktop/stereo/bell.oga",
                                "../stereo/bell",
                                "Glass/../Tink",
                                "file:///tmp/x.oga"};
    for (const QString& name : silent) EXPECT_FALSE(Sounds::eventFor(name).has_value()) << name.toStdString();
}

TEST(Sounds, PlayHandsTheMappedEventToThePlayer) {
    Recorder rec;
    Sounds::play("None");
    Sounds::play("Unknown");
    Sounds::play("Default");
    Sounds::play("Glass");
    EXPECT_EQ(rec.played, QStringList({"message", "complete"}));
}

TEST(Sounds, RealPlayReturnsAtOnceWithoutASoundServer) {
    // A server that is not there: libcanberra must fail quietly on its own thread.
    qputenv("PULSE_SERVER", "unix:/nonexistent/lumbra-test-pulse");
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 20; ++i) Sounds::play("Tink");
    EXPECT_LT(t.elapsed(), 200);
}
