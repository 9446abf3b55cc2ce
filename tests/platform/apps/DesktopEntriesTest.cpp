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
    for (const char* good : {"org.gnome.Calculator", "firefox-esr", "org.example.App.desktop", "c++ide", "a_b"})
        EXPECT_TRUE(DesktopEntries::validId(good)) << good;
    for (const char* bad : {"", "/usr/bin/xterm", "../x", "..", ".hidden", "a/b", "xterm -e sh", "rm;ls", "$(id)",
                            "a\nb", "~/x", "C:\\x"})
        EXPECT_FALSE(DesktopEntries::validId(bad)) << bad;
    EXPECT_FALSE(DesktopEntries::find("/usr/share/applications/org.example.App.desktop"));
}

TEST(DesktopEntries, ExecToArguments) {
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
        {"app \"unbalanced", std::nullopt},
        {"app %z", std::nullopt},
        {"app 50%", std::nullopt},
        {"%U", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntries::execArguments(c.exec, "My App", "app-icon", "/x/app.desktop"), c.args) << c.exec;
}

TEST(DesktopEntries, FoundInTheUsersFolderFirst) {
    writeFile(apps() + "/org.example.Editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Editor\nIcon=accessories-text-editor\nExec=editor --new %F\n"
              "[Desktop Action Other]\nName=Ignored\nExec=other\n");
    writeFile(apps() + "/vendor/tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
    writeFile(apps() + "/org.example.Hidden.desktop",
              "[Desktop Entry]\nType=Application\nName=H\nExec=h\nHidden=true\n");
    writeFile(apps() + "/org.example.Link.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=http://x\n");
    writeFile(apps() + "/org.example.Missing.desktop",
              "[Desktop Entry]\nType=Application\nName=M\nExec=m\nTryExec=/nonexistent/lumbra-m\n");

    const auto editor = DesktopEntries::find("org.example.Editor.desktop");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->id, "org.example.Editor");
    EXPECT_EQ(editor->name, "Editor");
    EXPECT_EQ(editor->icon, "accessories-text-editor");
    EXPECT_EQ(editor->command, (QStringList{"editor", "--new"}));
    const auto tool = DesktopEntries::find("vendor-tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->command, QStringList{"tool"});
    for (const char* none : {"org.example.Hidden", "org.example.Link", "org.example.Missing", "org.example.Nothing"})
        EXPECT_FALSE(DesktopEntries::find(none)) << none;
}

TEST(DesktopEntries, NameInTheMessagesLocale) {
    const QByteArray text = "[Desktop Entry]\nType=Application\nExec=calc\nName=Calculator\nName[de]=Rechner\n"
                            "Name[de_AT]=Taschenrechner\nName[sr@latin]=Kalkulator\nName[fr]=\n";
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
        EXPECT_FALSE(byId.contains(e.id)) << e.id.toStdString();
        byId.insert(e.id, e.name);
        if (e.id == "org.example.Helper") helperHidden = e.noDisplay;
    }
    qputenv("XDG_DATA_DIRS", before);
    EXPECT_EQ(byId.value("org.example.Player"), "My Player");
    EXPECT_FALSE(byId.contains("org.example.Gone")); // the user's hidden copy hides the system's
    EXPECT_EQ(byId.value("kde-konsole"), "Konsole");
    EXPECT_TRUE(helperHidden);
}
