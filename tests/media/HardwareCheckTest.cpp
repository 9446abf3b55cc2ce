/*
 * Checks the hardware report at three levels: how a float is written, how a filled or empty set of
 * facts becomes seven lines of text, and what the probes find on a running X server and sound
 * server. The first two need no server and pin the text exactly; the last fixes only the parts
 * that the session determines.
 */
#include "media/HardwareCheck.h"
#include "platform/audio/PulseAudio.h"
#include "support/PulseSession.h"
#include "support/XvfbSession.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>

TEST(HardwareCheck, FloatsReadBackShortest) {
    // Whole values keep a decimal point, and small ones use an exponent of at least two digits.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"}, {1.0f, "1.0"},   {0.42f, "0.42"}, {1e-05f, "1e-05"},
        {0.5f, "0.5"}, {0.75f, "0.75"}, {2.0f, "2.0"},   {0.1f, "0.1"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(HardwareCheck::floatText(value), text) << text;
    // Every text reads back to the same float.
    for (float v : {0.1234567f, 3.3333333f, 1e-7f, 0.999f}) { EXPECT_EQ(HardwareCheck::floatText(v).toFloat(), v); }
}

TEST(HardwareCheck, SevenLinesInOrder) {
    HardwareCheck::Facts f;
    f.tapRunning = true;
    f.loudest = 0.42f;
    f.accessibility = true;
    f.inputMonitoring = false;
    f.keyTap = true;
    f.output = "Speakers";
    // The four characters are packed one byte each, the first highest: 0x62, 0x6C, 0x74, 0x6E make
    // 0x626C746E, printed in decimal as 1651274862.
    f.transport = PulseAudio::fourCC("bltn");
    f.muteMain = "none";
    f.muteLeft = "settable";
    f.muteRight = "settable";
    f.volume = 0.5f;
    f.muted = true;
    EXPECT_EQ(HardwareCheck::format(f).toStdString(), "audio tap: running, loudest band: 0.42\n"
                                                      "accessibility: true\n"
                                                      "input monitoring: false\n"
                                                      "key tap: ok\n"
                                                      "output: Speakers (transport 1651274862)\n"
                                                      "mute main: none, left: settable, right: settable\n"
                                                      "volume: 0.5, muted: true\n");
    // Nothing probed at all still makes the seven lines.
    EXPECT_EQ(HardwareCheck::format({}).count('\n'), 7);
    // Unset numbers and flags print as 0.0 and false instead of leaving gaps.
    EXPECT_TRUE(HardwareCheck::format({}).endsWith("volume: 0.0, muted: false\n"));
}

// A real X server and sound server, with a tone playing: every probe finds its piece.
TEST(PeerHardwareCheck, ProbesTheRealServers) {
    // Locals are destroyed in reverse order, so the client goes before the sound session, and the
    // session before the X server.
    XvfbSession x;
    LUMBRA_REQUIRE_XVFB(x);
    PulseSession session;
    LUMBRA_REQUIRE_PULSE(session);
    auto tone = session.playTone("one", 440, 30, 0.5);
    ASSERT_TRUE(tone);
    PulseAudio pulse;
    pulse.start();
    // Being connected is not enough: the snapshot must also list the tone as playback before the
    // probes run.
    ASSERT_TRUE(waitUntil([&] {
        const PulseSnapshot s = pulse.snapshot();
        return s.connected && !s.playback.isEmpty();
    })) << "the tone never reached the server";
    // The null sink delivers only after its first idle period (up to 2 s): wait until it does.
    std::atomic<bool> heard{false};
    // The callback sets the flag on the first sample that is not zero, since a sink with nothing
    // to play yields plain zeros.
    auto probe = pulse.record("one.monitor", "probe", 1, 0, [&](const float* s, size_t n, int) {
        for (size_t i = 0; i < n; ++i)
            if (s[i] != 0) heard = true;
    });
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(waitUntil([&] { return heard.load(); }, 8000)) << "the sink never played the tone";

    const QString report = HardwareCheck::report(pulse, {});
    const QStringList lines = report.split('\n');
    ASSERT_EQ(lines.size(), 8) << report.toStdString(); // seven lines and the final line feed
    EXPECT_EQ(lines.last(), "");
    // The number may be plain or have an exponent such as 1e-05, hence the e and the minus sign in
    // the class.
    const QRegularExpression tap("^audio tap: running, loudest band: ([0-9.e-]+)$");
    const auto m = tap.match(lines[0]);
    ASSERT_TRUE(m.hasMatch()) << report.toStdString();
    EXPECT_GT(m.captured(1).toDouble(), 0.0);
    EXPECT_EQ(lines[1], "accessibility: true");
    EXPECT_EQ(lines[2], "input monitoring: true");
    EXPECT_EQ(lines[3], "key tap: ok");
    EXPECT_TRUE(lines[4].startsWith("output: ")) << lines[4].toStdString();
    EXPECT_FALSE(lines[4].startsWith("output: Output (")) << lines[4].toStdString();
    // The reverse of the sample facts above: here the main mute can be set and the two sides have
    // none.
    EXPECT_EQ(lines[5], "mute main: settable, left: none, right: none");
    // Only the ending is compared, so the volume itself is left open.
    EXPECT_TRUE(lines[6].endsWith(", muted: false")) << lines[6].toStdString();
}
