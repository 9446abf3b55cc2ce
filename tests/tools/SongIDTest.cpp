// Song identification through the user's scripts in a temporary Shortcuts folder: which script is
// chosen, what its answer shows and links to, and the runs that answer nothing or never end.
#include "tools/SongID.h"
#include "app/ToolWiring.h"
#include "core/NotchModel.h"
#include "island/PillButton.h"
#include "platform/files/Defaults.h"
#include "platform/files/ShortcutScripts.h"
#include "support/OpenedUrls.h"
#include "support/TestFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets fresh temporary config and runtime folders, writes small shell scripts into the
// Shortcuts folder, starts an identification and reads the outcome from the shared HUD. Links that
// a HUD's action opens end up in `opened` instead of a browser. The HUD, the time limit and the
// URL handlers outlive a single test, so SetUp() puts them into a known state and TearDown() takes
// the handlers away.
struct SongScripts : ::testing::Test {
    QTemporaryDir config, runtime;
    QString folder;
    OpenedUrls opened;

    void SetUp() override {
        ASSERT_TRUE(config.isValid() && runtime.isValid());
        // Both variables are set before folder() is asked, so the scripts belong to this test's
        // temporary folder and not to the user's own configuration.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        folder = ShortcutScripts::folder();
        ToolWiring::install();
        // The limit is static, and the sleeper test lowers it to 800 ms; without this a later test
        // would inherit that.
        SongID::setTimeoutMs(SongID::kTimeoutMs);
        NotchModel::shared().setHUD(std::nullopt);
        QDesktopServices::setUrlHandler("https", &opened, "open");
        QDesktopServices::setUrlHandler("file", &opened, "open");
    }
    void TearDown() override {
        // The handlers point at `opened`, which is destroyed with the fixture.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
    }
    void script(const QString& name, const QByteArray& body) {
        writeFile(folder + '/' + name, "#!/bin/sh\n" + body + "\n");
        // The owner's execute bit lets the file be run as a program through its #! line.
        QFile::setPermissions(folder + '/' + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Gives an empty string both for no HUD and for a HUD without text.
    static QString hudText() {
        const auto& hud = NotchModel::shared().hud();
        return hud && hud->text ? *hud->text : QString();
    }
    // Starts an identification, sees "Listening…", and waits for its end.
    QString identified(int waitMs = 10000) {
        SongID::identify();
        // These are EXPECTs because ASSERT cannot be used in a function that returns a value. Both
        // are checked before the event loop turns, so even a script that ends at once cannot have
        // replaced the first message yet.
        EXPECT_TRUE(SongID::running());
        EXPECT_EQ(hudText(), "Listening…");
        EXPECT_TRUE(QTest::qWaitFor([] { return !SongID::running(); }, waitMs));
        return hudText();
    }
};

} // namespace

// List order decides, not how well a name fits: "Morning Song" beats the later "Shazam It". Case
// is ignored, and "Sonar" shows that a partial likeness is not enough.
TEST(SongIDChoice, TheFirstListedNameThatSpeaksOfSongsWins) {
    const struct {
        QStringList names;
        std::optional<QString> chosen;
    } cases[] = {
        {{"Morning Song", "Shazam It"}, "Morning Song"}, {{"Backup", "SHAZAM"}, "SHAZAM"},
        {{"Recognize Music"}, "Recognize Music"},        {{"song-id"}, "song-id"},
        {{"Backup", "Notes", "Sonar"}, std::nullopt},    {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(", ").toStdString());
        EXPECT_EQ(SongID::choose(c.names), c.chosen);
    }
}

// Characters with a meaning in a query are escaped, so "Salt & Pepper + 1=2" stays one term: &
// becomes %26, + becomes %2B and = becomes %3D. Of a custom host only scheme, name and port
// survive; its path, query and fragment give way to /search. A file or javascript address, or text
// that is no URL, falls back to the default site.
TEST(SongIDChoice, TheLinkCarriesTheWholeTermEncodedOnAWebSite) {
    const struct {
        QString text, host, link;
    } cases[] = {
        {"Glass Orchard – VELVETHARBOR", "",
         "https://music.apple.com/search?term=Glass%20Orchard%20%E2%80%93%20VELVETHARBOR"},
        {"Salt & Pepper + 1=2", "", "https://music.apple.com/search?term=Salt%20%26%20Pepper%20%2B%201%3D2"},
        {"Song", "https://music.example.org/", "https://music.example.org/search?term=Song"},
        {"Song", "http://localhost:8080/x?y#z", "http://localhost:8080/search?term=Song"},
        {"Song", "file:///etc/passwd", "https://music.apple.com/search?term=Song"},
        {"Song", "javascript:alert(1)", "https://music.apple.com/search?term=Song"},
        {"Song", "not a url", "https://music.apple.com/search?term=Song"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        // FullyEncoded matters: the default form of toString() would decode escapes such as %20
        // for display.
        EXPECT_EQ(SongID::searchLink(c.text, c.host).toString(QUrl::FullyEncoded), c.link);
    }
}

TEST_F(SongScripts, AScriptsPaddedAnswerShowsTrimmedAndLinksToTheSearch) {
    // A decoy that writes nothing: were it chosen, its name would show instead of the song.
    script("notes", "exit 0");
    // `$2` is the output path. The answer has two leading spaces and a trailing newline, and
    // neither may reach the HUD or the link.
    script("song-id", "printf '  Glass Orchard – VELVETHARBOR\\n' > \"$2\"");
    EXPECT_EQ(identified(), "Glass Orchard – VELVETHARBOR");
    const auto& hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud && hud->action);
    EXPECT_EQ(hud->icon, "shazam.logo");
    hud->action();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toString(QUrl::FullyEncoded),
              "https://music.apple.com/search?term=Glass%20Orchard%20%E2%80%93%20VELVETHARBOR");

    // Changed between two runs without installing the wiring again, so the new host has to be
    // picked up by the next identification.
    Defaults::shared().set("songID.host", "https://music.example.org");
    EXPECT_EQ(identified(), "Glass Orchard – VELVETHARBOR");
    NotchModel::shared().hud()->action();
    // The first run's link is still in the list, so the newest one is read.
    EXPECT_EQ(opened.urls.last().host(), "music.example.org");
}

TEST_F(SongScripts, TheOutputFileIsPrivateNamedTwiceAndGoneAfterwards) {
    // The answer describes where it was asked to write.
    script("Recognize", "[ \"$1\" = --output-path ] && [ \"$2\" = \"$LUMBRA_OUTPUT_PATH\" ] || exit 1\n"
                        "d=$(dirname \"$2\"); printf '%s %s' \"$(stat -c %a \"$d\")\" \"$d\" > \"$2\"");
    const QString answer = identified();
    // The script answers with the folder's mode and path, such as "700 /path", so a temporary path
    // containing a space would break this split.
    const QStringList parts = answer.split(' ');
    ASSERT_EQ(parts.size(), 2) << answer.toStdString();
    EXPECT_EQ(parts[0], "700");
    EXPECT_TRUE(parts[1].startsWith(runtime.path() + "/")) << parts[1].toStdString();
    // identified() returns only once the run is over, so the folder must already be gone by now.
    EXPECT_FALSE(QFileInfo::exists(parts[1])) << "the private folder is removed";
}

TEST_F(SongScripts, AScriptThatWritesNothingSaysItRan) {
    script("Song Finder", "exit 0");
    EXPECT_EQ(identified(), "Ran “Song Finder”");
    // With no answer there is no term to search for, so the message has nothing to open.
    EXPECT_FALSE(NotchModel::shared().hud()->action);
}

TEST_F(SongScripts, WithoutAMatchingScriptTheHintOpensTheFolder) {
    // The script would leave a marker file beside itself if it were ever run.
    script("Backup", "touch \"$0.ran\"");
    // identified() also expects "Listening…" here, so the missing script is reported only after
    // the run has started.
    EXPECT_EQ(identified(), "Add a song-recognition script to the Shortcuts folder — click to open it");
    EXPECT_FALSE(QFile::exists(folder + "/Backup.ran")) << "no other script runs";
    // Removing the folder first shows that the click itself creates it again before opening it.
    QDir(folder).removeRecursively();
    NotchModel::shared().hud()->action();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "made again for the click";
}

TEST_F(SongScripts, ASecondClickWhileRunningChangesNothingAndTheSleeperEndsAtTheLimit) {
    // The script writes its answer before it hangs, so a result file exists when the limit
    // strikes. `exec` puts sleep in the shell's place, leaving one process to end. Its 30 seconds
    // outlast the 10-second wait below, so only the 800 ms limit can let the test pass.
    script("song sleeper", "echo late > \"$2\"; exec sleep 30");
    SongID::setTimeoutMs(800);
    SongID::identify();
    const QUuid listening = NotchModel::shared().hud()->id;
    SongID::identify();
    // An unchanged id shows that the same message still stands; equal text alone would not tell it
    // from a new "Listening…".
    EXPECT_EQ(NotchModel::shared().hud()->id, listening) << "the second click posts nothing";
    EXPECT_TRUE(QTest::qWaitFor([] { return !SongID::running(); }, 10000));
    EXPECT_EQ(hudText(), "Ran “song sleeper”") << "a run cut off shows no half answer";
}

TEST_F(SongScripts, TheHeaderButtonIdentifies) {
    // Reads the path from the environment instead of `$2`, so a script may use either one.
    script("song-id", "echo 'Glass Orchard – VELVETHARBOR' > \"$LUMBRA_OUTPUT_PATH\"");
    // Starts from the button's action instead of calling SongID::identify() directly, which covers
    // the link between the two.
    PillButtons::run(PillButton::IdentifySong);
    EXPECT_EQ(hudText(), "Listening…");
    ASSERT_TRUE(QTest::qWaitFor([] { return !SongID::running(); }, 10000));
    EXPECT_EQ(hudText(), "Glass Orchard – VELVETHARBOR");
}
