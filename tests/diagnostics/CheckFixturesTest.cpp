/*
 * Checks the helpers behind the diagnostic checks: quoting and shortening text, writing numbers,
 * drawing grayscale pages, putting settings back and running a hook script in a throwaway home.
 * The text, number and page tests compare results with fixed values or with each other. The hook
 * tests share one path: temporaryHome() supplies the folder, writeScript() puts a shell body where
 * hookScriptPath() points, and runHook() returns the script's output or a failure text. The
 * settings test writes to the shared Defaults object, so it first sets the state it expects back.
 */
#include "diagnostics/CheckFixtures.h"

#include "platform/files/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace CheckFixtures;

TEST(CheckFixtures, QuotedEscapesWhatWouldBreakTheLine) {
    EXPECT_EQ(quoted(""), "\"\"");
    EXPECT_EQ(quoted("a\"b\\c\td\re\nf"), "\"a\\\"b\\\\c\\td\\re\\nf\"");
    EXPECT_EQ(quoted("zorbel-42 ✓"), "\"zorbel-42 ✓\"");
    // Other control characters would reach the terminal that shows the line.
    EXPECT_EQ(quoted(QString("a\x1b[0m") + QChar(0) + "\x7f"), "\"a\\u{1b}[0m\\0\\u{7f}\"");
}

TEST(CheckFixtures, LeadingCountsWhatTheReaderSeesAsOneCharacter) {
    EXPECT_EQ(leading("abcdef", 3), "abc");
    EXPECT_EQ(leading("ab", 80), "ab");
    EXPECT_EQ(leading("", 3), "");
    // An emoji outside the basic plane and a letter with a combining accent stay whole.
    EXPECT_EQ(leading("🎵e\u0301x", 2), "🎵e\u0301");
    // The thumb and its skin tone are two code points, four UTF-16 units in a QString, yet a limit
    // of 1 must return both.
    EXPECT_EQ(leading("👍🏽ok", 1), "👍🏽");
}

TEST(CheckFixtures, MeasuredNumbersAreWrittenShortAndReadBack) {
    EXPECT_EQ(decimal(52.0), "52.0");
    EXPECT_EQ(decimal(50.5), "50.5");
    EXPECT_EQ(decimal(1.0f), "1.0");
    EXPECT_EQ(decimal(0.50125f), "0.50125");
    // Widened to double, 0.1f is 0.10000000149011612, so a shortest form taken after widening
    // would show all those digits.
    EXPECT_EQ(decimal(0.1f), "0.1") << "the float's own shortest form, not its double's";
    EXPECT_EQ(decimal(-3.0), "-3.0");
    EXPECT_EQ(decimal(1e-5f), "1e-05");
}

TEST(CheckFixtures, PagesRepeatEvery251RowsAndShiftByTheirOffset) {
    const QImage a = page(0, 600);
    const QImage b = page(40, 300);
    ASSERT_EQ(a.size(), QSize(120, 600));
    EXPECT_EQ(a.format(), QImage::Format_Grayscale8);
    EXPECT_FALSE(a.hasAlphaChannel());
    // The last pair compared is row 299 of b with row 339 of a, well inside a's 600 rows.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(0, memcmp(b.constScanLine(i), a.constScanLine(i + 40), 120)) << "row " << i;
    EXPECT_EQ(0, memcmp(a.constScanLine(3), a.constScanLine(3 + 251), 120));
    // Neighbouring rows differ, so a shift is visible.
    EXPECT_NE(a.pixelColor(0, 0), a.pixelColor(0, 1));
    EXPECT_EQ(qGray(a.pixel(0, 0)), 0);
    // Adding 125, half of 251 rounded down, makes the integer division round to nearest: 9560 /
    // 251 gives 38, where 9435 / 251 would give 37.
    EXPECT_EQ(qGray(a.pixel(119, 1)), (37 * 255 + 125) / 251);
}

TEST(CheckFixtures, KeptSettingsComeBackAndAbsentOnesStayAbsent) {
    Defaults& d = Defaults::shared();
    d.set("watermark.text", "mine");
    d.remove("watermark.size");
    {
        // Must be built before the two writes, and the braces end its life before the expectations
        // read the settings again.
        KeptSettings kept({"watermark.text", "watermark.size"});
        d.set("watermark.text", "ZORBEL");
        d.set("watermark.size", 20.0);
    }
    EXPECT_EQ(d.string("watermark.text"), QString("mine"));
    EXPECT_FALSE(d.hasStored("watermark.size"));
}

namespace {
void writeScript(const QString& home, const QByteArray& body) {
    const QString path = hookScriptPath(home);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT leaves only this helper; the calling test records the failure and goes on.
    // On success the file is closed on return, so the script is complete before runHook() starts
    // it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
}
} // namespace

TEST(CheckFixtures, HookRunsWithOnlyHomeAndPathAndTheInputOnStdin) {
    const auto home = temporaryHome();
    ASSERT_TRUE(home->isValid());
    EXPECT_TRUE(QFileInfo(home->path()).fileName().startsWith("checkhome-"));
    writeScript(home->path(), "read line; printf '%s|%s|%s|' \"$line\" \"$HOME\" \"$PATH\"; env | wc -l\n");
    const QString out = runHook("{\"tool_name\":\"Bash\"}\n", home->path());
    // env lists HOME, PATH and the variables the shell sets itself (PWD, maybe SHLVL), never ours.
    EXPECT_TRUE(out.startsWith("{\"tool_name\":\"Bash\"}|" + home->path() + "|/usr/bin:/bin|")) << out.toStdString();
    EXPECT_LE(out.section('|', 3).trimmed().toInt(), 4) << out.toStdString();
}

TEST(CheckFixtures, HookFailuresNameTheirStatusAndDropTheOutput) {
    const auto home = temporaryHome();
    ASSERT_TRUE(home->isValid());
    writeScript(home->path(), "echo partial; exit 3\n");
    // The script prints before it fails, so this also shows that partial output is not mixed into
    // the status text.
    EXPECT_EQ(runHook("{}", home->path()).toStdString(), "exit 3");
    // No script in the home: the shell cannot open it (dash says 2, bash 127).
    const auto empty = temporaryHome();
    const QString missing = runHook("{}", empty->path());
    EXPECT_TRUE(missing.startsWith("exit ") && missing != "exit 0") << missing.toStdString();
}

TEST(CheckFixtures, TemporaryHomeGoesWithEverythingInIt) {
    QString path;
    {
        const auto home = temporaryHome();
        // Copied out because the home object is gone by the time the path is looked up again.
        path = home->path();
        writeScript(path, "exit 0\n");
        EXPECT_EQ(runHook("{}", path).toStdString(), "");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}
