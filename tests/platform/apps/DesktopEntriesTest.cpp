// Pinned applications by desktop-entry id: which ids are allowed, how Exec becomes arguments, and
// which entries count.
#include "platform/apps/DesktopEntries.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString apps() { return qEnvironmentVariable("XDG_DATA_HOME") + "/applications"; }

} // namespace

TEST(DesktopEntries, IdsAreNeverPathsOrCommands) {
    // A ".desktop" ending is accepted as part of an id, and so are "+", "-" and "_".
    for (const char* good : {"org.gnome.Calculator", "firefox-esr", "org.example.App.desktop", "c++ide", "a_b"})
        EXPECT_TRUE(DesktopEntries::validId(good)) << good;
    // Path separators of either kind, spaces, newlines and shell characters are refused anywhere
    // in the id. A leading dot is refused too, as ".hidden" and ".." show.
    for (const char* bad : {"", "/usr/bin/xterm", "../x", "..", ".hidden", "a/b", "xterm -e sh", "rm;ls", "$(id)",
                            "a\nb", "~/x", "C:\\x"})
        EXPECT_FALSE(DesktopEntries::validId(bad)) << bad;
    // A full path is no id even when it ends in a valid one, so find gives nothing for it.
    EXPECT_FALSE(DesktopEntries::find("/usr/share/applications/org.example.App.desktop"));
}

TEST(DesktopEntries, ExecToArguments) {
    // args is nullopt where the whole line is refused and not used in part: an open quote, an
    // unknown code such as %z, a single % at the end, or no program left once the codes are gone.
    struct Case {
        const char* exec;
        std::optional<QStringList> args;
    } cases[] = {
        {"gedit %U", QStringList{"gedit"}},
        {"app --new-window %u", QStringList{"app", "--new-window"}},
        {"\"/opt/My App/bin/app\" --x", QStringList{"/opt/My App/bin/app", "--x"}},
        {"sh -c \"echo \\\"hi\\\" \\$HOME\"", QStringList{"sh", "-c", "echo \"hi\" $HOME"}},
        {"app %i", QStringList{"app", "--icon", "app-icon"}},
        {"app --name=%c --file=%k 100%%", QStringList{"app", "--name=My App", "--file=/x/app.desktop", "100%"}},
        {"app \"%f\"", QStringList{"app", ""}},
        // The name and path never enter a quoted argument, where a shell would read them as code.
        {"sh -c \"notify %c; open %k\"", QStringList{"sh", "-c", "notify ; open "}},
        {"app \"--name=%c\" \"100%%\"", QStringList{"app", "--name=", "100%"}},
        {"app \"unbalanced", std::nullopt},
        {"app %z", std::nullopt},
        {"app 50%", std::nullopt},
        {"%U", std::nullopt},
        {"", std::nullopt},
    };
    // The three values stand in for %c, %i and %k. They are put in after the line is split, so
    // --name=%c becomes the single argument "--name=My App" despite the space. %i gives two
    // arguments, --icon and the icon's name. An unquoted %U disappears altogether, while a quoted
    // "%f" leaves an empty argument behind.
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntries::execArguments(c.exec, "My App", "app-icon", "/x/app.desktop"), c.args) << c.exec;
}

// An Exec or TryExec that is not the text it seems is no command: a NUL would cut an argument
// where the program starts, a broken UTF-8 sequence would become U+FFFD.
TEST(DesktopEntries, EntriesWhoseCommandIsNotCleanTextAreRefused) {
    // Complete but for the command: each case's lines are appended to this text, which is why it
    // must end in a newline.
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=App\n";
    // The cases with a NUL are joined from pieces, because a QByteArray made from a plain C string
    // would end at the first NUL. Only the command that is used gets judged: a spoilt second Exec
    // or a spoilt Comment leaves the entry valid.
    const struct {
        const char* what;
        QByteArray lines;
        std::optional<QStringList> command;
    } cases[] = {
        {"a clean command", "Exec=prog --a --b\n", QStringList{"prog", "--a", "--b"}},
        {"a NUL inside an argument", QByteArray("Exec=prog --a") + '\0' + "--b\n", std::nullopt},
        {"a NUL at the end", QByteArray("Exec=prog") + '\0' + "\n", std::nullopt},
        {"a byte that is no UTF-8", "Exec=pr\xffog\n", std::nullopt},
        {"a cut sequence", "Exec=prog \xc3\n", std::nullopt},
        {"an overlong slash", "Exec=prog \xc0\xaf\n", std::nullopt},
        {"an encoded surrogate", "Exec=prog \xed\xa0\x80\n", std::nullopt},
        {"real UTF-8 stays", "Exec=prog --title=\xc3\xa9t\xc3\xa9\n", QStringList{"prog", "--title=\u00e9t\u00e9"}},
        {"only the first Exec counts", "Exec=prog\nExec=pr\xffog\n", QStringList{"prog"}},
        {"a broken comment is no command", "Comment=\xff\nExec=prog\n", QStringList{"prog"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entry = DesktopEntries::parse("app", "/x/app.desktop", head + c.lines, "C");
        // A mismatch ends the whole test, so the cases after it do not run. The trace set above
        // tells which case it was.
        ASSERT_EQ(entry.has_value(), c.command.has_value());
        if (entry) EXPECT_EQ(entry->command, *c.command);
    }
}

TEST(DesktopEntries, FoundInTheUsersFolderFirst) {
    // The action group has a Name and an Exec of its own, which must not replace those read from
    // [Desktop Entry].
    writeFile(apps() + "/org.example.Editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Editor\nIcon=accessories-text-editor\nExec=editor --new %F\n"
              "[Desktop Action Other]\nName=Ignored\nExec=other\n");
    writeFile(apps() + "/vendor/tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
    writeFile(apps() + "/org.example.Hidden.desktop",
              "[Desktop Entry]\nType=Application\nName=H\nExec=h\nHidden=true\n");
    writeFile(apps() + "/org.example.Link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=http://x\n");
    // TryExec names a program that does not exist, so the entry counts as not installed although
    // its Exec line is sound.
    writeFile(apps() + "/org.example.Missing.desktop",
              "[Desktop Entry]\nType=Application\nName=M\nExec=m\nTryExec=/nonexistent/lumbra-m\n");

    const auto editor = DesktopEntries::find("org.example.Editor.desktop");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->id, "org.example.Editor");
    EXPECT_EQ(editor->name, "Editor");
    EXPECT_EQ(editor->icon, "accessories-text-editor");
    EXPECT_EQ(editor->command, (QStringList{"editor", "--new"}));
    // The file lies at vendor/tool.desktop. A "-" in an id may stand for a folder, so a lookup by
    // file name in the top folder alone would miss it.
    const auto tool = DesktopEntries::find("vendor-tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->command, QStringList{"tool"});
    for (const char* none : {"org.example.Hidden", "org.example.Link", "org.example.Missing", "org.example.Nothing"})
        EXPECT_FALSE(DesktopEntries::find(none)) << none;
}

TEST(DesktopEntries, NameInTheMessagesLocale) {
    const QByteArray text = "[Desktop Entry]\nType=Application\nExec=calc\nName=Calculator\nName[de]=Rechner\n"
                            "Name[de_AT]=Taschenrechner\nName[sr@latin]=Kalkulator\nName[fr]=\n";
    // The encoding plays no part, and the closest key wins. de_AT has a key of its own, whereas
    // de_DE has none and falls back to [de]. For sr_RS with the modifier latin there is no key
    // with the country, so [sr@latin] serves. When nothing matches, the plain Name is used.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "Rechner"},
        {"de_AT.UTF-8", "Taschenrechner"},
        {"de", "Rechner"},
        {"sr_RS.UTF-8@latin", "Kalkulator"},
        {"fr_FR.UTF-8", "Calculator"}, // an empty translation is none
        {"C", "Calculator"},
        {"", "Calculator"},
        {"en_US.UTF-8", "Calculator"},
    };
    for (const auto& [locale, name] : cases) {
        const auto e = DesktopEntries::parse("calc", "/x/calc.desktop", text, locale);
        ASSERT_TRUE(e) << locale;
        EXPECT_EQ(e->name, name) << locale;
    }
}

TEST(DesktopEntries, AllListsEachIdOnceTheUsersCopyFirst) {
    QTemporaryDir system;
    // The old value is kept because the variable belongs to the whole process and later tests
    // would otherwise look into a deleted folder.
    const QByteArray before = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", system.path().toUtf8());
    const QString sys = system.path() + "/applications";
    writeFile(apps() + "/org.example.Player.desktop", "[Desktop Entry]\nType=Application\nName=My Player\nExec=p\n");
    writeFile(sys + "/org.example.Player.desktop", "[Desktop Entry]\nType=Application\nName=Player\nExec=p\n");
    writeFile(apps() + "/org.example.Gone.desktop", "[Desktop Entry]\nType=Application\nName=G\nExec=g\nHidden=true\n");
    writeFile(sys + "/org.example.Gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nExec=g\n");
    writeFile(sys + "/kde/konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\nExec=konsole\n");
    writeFile(sys + "/org.example.Helper.desktop",
              "[Desktop Entry]\nType=Application\nName=Helper\nExec=h\nNoDisplay=true\n");
    writeFile(sys + "/notes.txt", "not an entry");

    QMap<QString, QString> byId;
    bool helperHidden = false;
    for (const DesktopEntries::Entry& e : DesktopEntries::all()) {
        // Asked before the insert, since QMap::insert replaces an existing value and a repeated id
        // would go unnoticed.
        EXPECT_FALSE(byId.contains(e.id)) << e.id.toStdString();
        byId.insert(e.id, e.name);
        // An entry with NoDisplay is still listed and only carries the mark, so a caller that
        // shows a list has to filter it. A Hidden entry is not listed at all.
        if (e.id == "org.example.Helper") helperHidden = e.noDisplay;
    }
    // The results are already copied into byId, so the variable can be put back before the
    // remaining checks.
    qputenv("XDG_DATA_DIRS", before);
    EXPECT_EQ(byId.value("org.example.Player"), "My Player");
    EXPECT_FALSE(byId.contains("org.example.Gone")); // the user's hidden copy hides the system's
    EXPECT_EQ(byId.value("kde-konsole"), "Konsole");
    EXPECT_TRUE(helperHidden);
}
