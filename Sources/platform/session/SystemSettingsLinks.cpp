/*
 * Turns a macOS-style settings link into the command of a Linux settings program. A static table
 * maps each pane to candidates in a fixed order; commandFor looks the link up, asks the finder
 * which programs are installed and prefers the one whose desktop is running. open resolves the
 * link against the real environment and starts the result detached. A link with no table entry or
 * no installed program yields no command, and open then returns false.
 */
#include "platform/session/SystemSettingsLinks.h"

#include "platform/process/Shell.h"

#include <QHash>
#include <QStandardPaths>

namespace SystemSettingsLinks {

namespace {

struct Candidate {
    QString desktop; // as it appears in $XDG_CURRENT_DESKTOP
    Command command;
};

Candidate gnome(const QStringList& args) { return {"GNOME", {"gnome-control-center", args}}; }
Candidate kde(const QStringList& args) { return {"KDE", {"systemsettings", args}}; }
Candidate xfce(const QString& program) { return {"XFCE", {program, {}}}; }

// Panes that only have a meaning under macOS privacy rules (accessibility, input monitoring, screen
// recording, full disk access, automation, contacts, calendars, reminders, speech recognition) are
// absent: no Linux desktop has a panel that grants them.
const QHash<QString, QList<Candidate>>& table() {
    // Built once, on the first call, and only read after that. Order within a list matters: when
    // no installed candidate belongs to the running desktop, the first installed one is used.
    static const QHash<QString, QList<Candidate>> t = [] {
        const QString privacy = "com.apple.preference.security?";
        const QList<Candidate> bluetooth{gnome({"bluetooth"}), kde({"kcm_bluetooth"}), xfce("blueman-manager")};
        const QList<Candidate> sound{gnome({"sound"}), kde({"kcm_pulseaudio"})};
        QHash<QString, QList<Candidate>> h;
        h.insert("", {gnome({}), kde({}), xfce("xfce4-settings-manager")});
        h.insert(privacy + "Privacy_Camera", {gnome({"camera"})});
        h.insert(privacy + "Privacy_Microphone", {gnome({"microphone"}), kde({"kcm_pulseaudio"})});
        h.insert(privacy + "Privacy_LocationServices", {gnome({"location"})});
        h.insert(privacy + "Privacy_Bluetooth", bluetooth);
        h.insert("com.apple.BluetoothSettings", bluetooth);
        h.insert("com.apple.Sound-Settings.extension", sound);
        h.insert("com.apple.Focus-Settings.extension",
                 {gnome({"notifications"}), kde({"kcm_notifications"}), xfce("xfce4-notifyd-config")});
        h.insert("com.apple.Internet-Accounts-Settings.extension",
                 {gnome({"online-accounts"}), kde({"kcm_kaccounts"})});
        // The software centre's list of waiting updates.
        h.insert(kSoftwareUpdates, {{"GNOME", {"gnome-software", {"--mode=updates"}}},
                                    {"KDE", {"plasma-discover", {"--mode", "Update"}}}});
        return h;
    }();
    return t;
}

bool runningOn(const QString& currentDesktop, const QString& desktop) {
    // The variable is a colon-separated list: "ubuntu:GNOME" matches "GNOME" through its second
    // part. Parts are compared whole, so a longer name that merely contains the desktop's does not
    // match.
    for (const QString& part : currentDesktop.split(':', Qt::SkipEmptyParts))
        if (part.compare(desktop, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

bool isSettingsLink(const QString& link) {
    return link.startsWith(QLatin1String(kScheme)) || link == QLatin1String(kSoftwareUpdates);
}

std::optional<Command> commandFor(const QString& link, const QString& currentDesktop, const Finder& finder) {
    if (!isSettingsLink(link)) return std::nullopt;
    // sizeof counts the terminating NUL, hence the minus one. The updates link lacks the scheme,
    // so it is its own key.
    const QString key = link == QLatin1String(kSoftwareUpdates) ? link : link.mid(int(sizeof(kScheme)) - 1);
    const auto it = table().find(key);
    if (it == table().end()) return std::nullopt;
    std::optional<Command> fallback;
    for (const Candidate& c : *it) {
        const QString path = finder(c.command.program);
        if (path.isEmpty()) continue;
        Command found{path, c.command.arguments};
        if (runningOn(currentDesktop, c.desktop)) return found;
        // With both programs installed under KDE, a sound link stores GNOME's command here and
        // returns KDE's on the next pass; under XFCE, which has no sound entry, GNOME's is the
        // answer.
        if (!fallback) fallback = found;
    }
    return fallback;
}

std::optional<Command> commandFor(const QString& link) {
    // An unset variable reads as empty and matches no desktop.
    return commandFor(link, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                      [](const QString& program) { return QStandardPaths::findExecutable(program); });
}

bool open(const QString& link) {
    const std::optional<Command> command = commandFor(link);
    return command && Shell::startDetached(command->program, command->arguments);
}

} // namespace SystemSettingsLinks
