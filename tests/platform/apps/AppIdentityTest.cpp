/*
 * Checks the mapping between Linux application names and bundle identifiers, the splitting of Exec
 * lines, and launching through desktop entries. The mapping and splitting tests need no files. The
 * launch test points the system data folder at a temporary one, writes entries there and into the
 * user's applications folder, and proves the launch by a marker file that the started command
 * creates.
 */
#include "platform/apps/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fatal assertion returns from this helper only, so the calling test runs on, already marked as
// failed.
void writeEntry(const QString& folder, const QString& id, const QByteArray& body) {
    QDir().mkpath(folder);
    QFile f(folder + '/' + id + ".desktop");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
}

// Desktop entries only from the test's own data folders.
struct DataFolders {
    // Members are built before this body runs, so system.path() exists by now. The user's folder
    // is taken as QStandardPaths gives it, not redirected, and entries written there outlive this
    // object.
    DataFolders() {
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
        user = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    }
    ~DataFolders() { qunsetenv("XDG_DATA_DIRS"); }
    QTemporaryDir system;
    QString user;
};

} // namespace

TEST(AppIdentity, LinuxNamesMapToBundleIdentifiers) {
    struct Case {
        const char* name;
        std::optional<const char*> bundle;
    };
    // Case and a ".desktop" ending do not matter, but the ending alone names nothing, and
    // "spotifyd" shows that sharing a prefix is not enough.
    const Case cases[] = {
        {"spotify", "com.spotify.client"},
        {"spotify.desktop", "com.spotify.client"},
        {"com.spotify.Client", "com.spotify.client"}, // Flatpak
        {"Spotify", "com.spotify.client"},            // WM_CLASS
        {"spotify_spotify.desktop", "com.spotify.client"},
        {"com.spotify.client", "com.spotify.client"},
        {"google-chrome", "com.google.Chrome"},
        {"crx_cinhimbnkkaeohfgghhklpknlkffjgod", "com.google.Chrome.app.cinhimbnkkaeohfgghhklpknlkffjgod"},
        {"com.apple.Music", std::nullopt}, // no Linux counterpart
        {"spotifyd", std::nullopt},
        {"", std::nullopt},
        {".desktop", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto bundle = AppIdentity::bundleID(QString::fromLatin1(c.name));
        ASSERT_EQ(bundle.has_value(), c.bundle.has_value()) << c.name;
        if (bundle) { EXPECT_EQ(*bundle, QString::fromLatin1(*c.bundle)) << c.name; }
    }
    EXPECT_TRUE(AppIdentity::linuxNames("com.apple.Music").isEmpty());
    EXPECT_EQ(AppIdentity::linuxNames("com.spotify.client").first(), "spotify");

    // Every alias names one application only.
    QStringList seen;
    // Walks the whole table, so a new row is checked without touching this test. An alias found in
    // two rows, even in another case, would leave the way back to a bundle identifier ambiguous.
    for (const auto& e : AppIdentity::table()) {
        for (const QString& n : AppIdentity::linuxNames(e.bundleID)) {
            EXPECT_FALSE(seen.contains(n, Qt::CaseInsensitive)) << n.toStdString();
            EXPECT_EQ(AppIdentity::bundleID(n), e.bundleID) << n.toStdString();
            seen << n;
        }
    }
}

TEST(AppIdentity, ExecLinesSplitWithoutAShell) {
    struct Case {
        const char* exec;
        std::optional<QStringList> args;
    };
    // Quotes hold words together, and a backslash inside them yields the next character as it
    // stands: \$c becomes $c. An empty pair of quotes is still an argument, while %U vanishes, so
    // "%U" alone leaves no program to run and gives nullopt.
    const Case cases[] = {
        {"spotify %U", QStringList{"spotify"}},
        {"/usr/bin/google-chrome-stable --app-id=abc %U", QStringList{"/usr/bin/google-chrome-stable", "--app-id=abc"}},
        {R"("/opt/My App/run"  --x  "a \"b\" \$c \\ d")", QStringList{"/opt/My App/run", "--x", R"(a "b" $c \ d)"}},
        {"run 100%% ; rm -rf ~", QStringList{"run", "100%", ";", "rm", "-rf", "~"}}, // no shell: plain words
        {"run $(whoami) `id`", QStringList{"run", "$(whoami)", "`id`"}},
        {R"(run "")", QStringList{"run", ""}},
        {R"("unterminated)", std::nullopt},
        {"%U", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AppIdentity::splitExec(QString::fromUtf8(c.exec)), c.args) << c.exec;
}

TEST(AppIdentity, LaunchesFromTheFirstVisibleDesktopEntry) {
    DataFolders folders;
    QTemporaryDir out;
    const QString marker = out.path() + "/launched";

    EXPECT_FALSE(AppIdentity::desktopEntry("com.spotify.client"));
    EXPECT_FALSE(AppIdentity::launch("com.spotify.client"));
    EXPECT_FALSE(AppIdentity::launch("com.apple.Music"));

    // The user's hidden "spotify" entry hides the system one; the Flatpak entry is next.
    writeEntry(folders.user, "spotify", "[Desktop Entry]\nType=Application\nHidden=true\nExec=false\n");
    writeEntry(folders.system.path() + "/applications", "spotify", "[Desktop Entry]\nExec=false\n");
    // The action group comes first with its own Exec=false. Taking the first Exec of the file
    // instead of the one under [Desktop Entry] would never create the marker.
    writeEntry(folders.system.path() + "/applications", "com.spotify.Client",
               "[Desktop Action x]\nExec=false\n[Desktop Entry]\nName=Spotify\nExec=/bin/sh -c \"echo up > '" +
                   QFile::encodeName(marker) + "'\" %U\n");
    const auto entry = AppIdentity::desktopEntry("com.spotify.client");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->endsWith("/com.spotify.Client.desktop")) << entry->toStdString();
    ASSERT_TRUE(AppIdentity::launch("com.spotify.client"));
    // The command runs in a process of its own, so its marker is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 3000));
}
