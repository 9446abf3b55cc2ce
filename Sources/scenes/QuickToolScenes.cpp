// Sample contents of the quick-tool tabs for their snapshot scenes: the Shortcuts of a sample
// folder, three pinned applications with their icons, a few pending updates, and the emoji list
// built before the capture.
#include "scenes/SceneLists.h"

#include "core/NamedColor.h"
#include "diagnostics/SnapshotWindow.h"
#include "home/HomeControls.h"
#include "home/HomeControlsTab.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "quicktools/emoji/EmojiTab.h"
#include "quicktools/launcher/Launcher.h"
#include "quicktools/launcher/LauncherTab.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "quicktools/shortcuts/ShortcutsTab.h"
#include "quicktools/updates/Updates.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace Snapshot {

namespace {

// Made on the first call and shared by all the samples. Being static, it lasts until the program
// ends, so the paths handed to the launcher and the shortcuts runner stay valid between scenes.
QTemporaryDir& sampleDir() {
    static QTemporaryDir dir;
    return dir;
}

void write(const QString& path, const QByteArray& text, bool executable = false) {
    if (executable)
        SaveFile::writeWithMode(path, text, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    else
        SaveFile::write(path, text);
}

// Writes an icon and a desktop entry that points to it, and returns the entry's path. The id names
// both files, "player" giving player.png and player.desktop, so two entries need different ids.
QString sampleEntry(const QString& id, const QString& name, NamedColor color) {
    const QString folder = sampleDir().path();
    const QString icon = folder + '/' + id + ".png";
    QImage image(88, 88, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this the corners outside the rounded square
    // would show them.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(NamedColors::color(color));
    // 80 of the 88 pixels, which leaves a clear margin of 4 on every side.
    p.drawRoundedRect(QRectF(4, 4, 80, 80), 20, 20);
    // The painter is still in scope, so it is ended by hand before the image is saved.
    p.end();
    image.save(icon);
    const QString path = folder + '/' + id + ".desktop";
    // Icon holds a full path, so no icon theme is needed, and Exec names the command that does
    // nothing and succeeds.
    write(path, ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\nIcon=" + icon + "\n").toUtf8());
    return path;
}

} // namespace

// Tabs without a case need no sample and are left alone. Shortcuts and HomeKit point the same
// shared runner at different folders, so the later call wins: prepare a tab right before its own
// scene.
void prepareQuickToolTab(Tab tab) {
    switch (tab) {
    case Tab::Apps:
        Updates::shared().showSample({
            {"ffmpeg", "6.1.1", "7.0", false, Updates::Source::Homebrew, "ffmpeg"},
            {"libreoffice-core", "4:7.4.7-1", "4:7.4.7-1+deb12u2", false, Updates::Source::PackageKit,
             "libreoffice-core;4:7.4.7-1+deb12u2;amd64;debian-security"},
            {"org.gimp.GIMP", "2.10.36", "2.10.38", true, Updates::Source::Flatpak, "org.gimp.GIMP"},
        });
        break;
    case Tab::Shortcuts: {
        const QString folder = sampleDir().path() + "/Shortcuts";
        // mkpath also succeeds when the folder exists, so a tab can be prepared more than once.
        QDir().mkpath(folder);
        for (const char* name : {"Backup Notes", "Dim Lights", "Start Stream", "Tidy Downloads"})
            write(folder + '/' + name, "#!/bin/sh\nexit 0\n", true);
        // The folder is captured by value, since the runner may ask for it after this function has
        // returned.
        ShortcutsRunner::shared().setFolder([folder] { return folder; });
        break;
    }
    case Tab::HomeKit: {
        const QString folder = sampleDir().path() + "/HomeScenes";
        QDir().mkpath(folder);
        for (const char* name : {"Living Room Lights", "Good Night", "Movie Time TV", "Front Door", "Morning Blinds"})
            write(folder + '/' + name, "#!/bin/sh\nexit 0\n", true);
        ShortcutsRunner::shared().setFolder([folder] { return folder; });
        // One name per line, matching the five scripts written above; a name changed in one place
        // must change in the other.
        Defaults::shared().set(HomeControls::kKey, QStringLiteral("Living Room Lights\nGood Night\nMovie Time "
                                                                  "TV\nFront Door\nMorning Blinds"));
        break;
    }
    case Tab::Launcher:
        Launcher::shared().setApps({sampleEntry("player", "Music Player", NamedColor::Pink),
                                    sampleEntry("notes", "Text Editor", NamedColor::Yellow),
                                    sampleEntry("calendar", "Calendar", NamedColor::Red),
                                    sampleEntry("browser", "Web Browser", NamedColor::Blue)});
        break;
    default: break;
    }
}

// Meant to be asked repeatedly: a tab view that doesn't exist yet counts as not loaded, while tabs
// without a case count as loaded at once.
bool quickToolTabLoaded(Tab tab, const SnapshotWindow& window) {
    switch (tab) {
    case Tab::Emoji: {
        const auto* t = window.findChild<EmojiTab*>();
        return t && t->loaded();
    }
    case Tab::Shortcuts: {
        const auto* t = window.findChild<ShortcutsTab*>();
        // The tiles themselves are the sign, so with an empty folder this would stay false.
        return t && !t->tiles().isEmpty();
    }
    case Tab::HomeKit: {
        const auto* t = window.findChild<HomeControlsTab*>();
        return t && !t->tiles().isEmpty();
    }
    case Tab::Launcher: {
        const auto* t = window.findChild<LauncherTab*>();
        return t && t->detailsLoaded();
    }
    default: return true;
    }
}

} // namespace Snapshot
