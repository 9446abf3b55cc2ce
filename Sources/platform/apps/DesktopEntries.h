#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Applications as the desktop lists them: desktop entries ("org.gnome.Calculator.desktop") in the
// XDG application folders. An application is named by its desktop-entry id only; an id is never a
// path or a command, and launching runs the entry's Exec split into arguments, without a shell.
namespace DesktopEntries {

struct Entry {
    QString id;   // without ".desktop"
    QString path; // the file it was read from
    QString name;
    QString icon;           // a theme icon name or an absolute file path; may be empty
    QStringList command;    // program and arguments, field codes resolved
    QString startupWMClass; // the WM_CLASS its windows carry, when it names one
    bool noDisplay = false; // launchable, but kept out of application lists
};

// Letters, digits and "._-+" only, not starting with "." (so never a path, an option or a command).
// A trailing ".desktop" is allowed.
bool validId(const QString& id);
// "$XDG_DATA_HOME/applications", then "applications" under each of $XDG_DATA_DIRS, in that order.
QStringList folders();
// The first entry for the id in those folders that is an application with a usable Exec. Reads files:
// call it off the main thread.
std::optional<Entry> find(const QString& id);
// Every application entry of those folders, the first file of each id deciding (a user's hidden copy
// hides the system's), in no particular order. "vendor/app.desktop" has the id "vendor-app". Reads
// files: call it off the main thread.
QList<Entry> all();
// One entry file's text; none when it is hidden, not an application, or its Exec is unusable (a NUL
// or a broken UTF-8 sequence in Exec or TryExec included). The
// name is the one for the messages locale ("de_DE.UTF-8@euro" tries de_DE@euro, de_DE, de@euro,
// de), else the untranslated one.
std::optional<Entry> parse(const QString& id, const QString& path, const QByteArray& text);
std::optional<Entry> parse(const QString& id, const QString& path, const QByteArray& text, const QString& locale);
// The locale messages are shown in: LC_ALL, else LC_MESSAGES, else LANG.
QString messagesLocale();
// The Exec value as a list of arguments: quoting and escapes undone, file and URL field codes
// dropped, %i %c %k %% expanded (%c and %k only outside quotes; inside they give nothing). None
// for unbalanced quotes, an unknown field code or no program.
std::optional<QStringList> execArguments(const QString& exec, const QString& name, const QString& icon,
                                         const QString& path);
// Starts the entry's command as a detached child. False when it could not be started.
bool launch(const Entry& entry);

// The entry in one .desktop file named by its path (the id is its file name without ".desktop").
// Reads the file: call it off the main thread.
std::optional<Entry> read(const QString& path);

// The mimeapps.list files in the order they count: the desktop's own and the plain one in
// $XDG_CONFIG_HOME, then in each of $XDG_CONFIG_DIRS, then in each application folder.
QStringList mimeappsFiles();
// The ids one mimeapps.list text lists for the MIME type as its defaults, then as added associations.
QStringList associated(const QByteArray& mimeappsText, const QString& mimeType, bool defaults);
// The desktop's default application for a MIME type or URL scheme ("x-scheme-handler/https"): the
// first installed entry among the defaults of the files in order, then among their added
// associations. Reads files: call it off the main thread.
std::optional<Entry> defaultFor(const QString& mimeType);

} // namespace DesktopEntries
