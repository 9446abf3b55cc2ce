/*
 * Runs kdeconnect-cli to list devices and to share files, and judges each run by its exit status.
 * The client is looked up anew on each call, so installing it while the program runs is noticed.
 * Ids pass plainId() both when a listing is parsed and again before sending.
 */
#include "platform/net/KdeConnect.h"

#include "platform/process/Shell.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace KdeConnect {

namespace {

QString program() { return QStandardPaths::findExecutable(QStringLiteral("kdeconnect-cli")); }

// Device ids are letters, digits and underscores (older ones hex with dashes inside); never
// starting with a dash, so an id is never read as an option.
bool plainId(const QString& id) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_-]{0,127}$"));
    return re.match(id).hasMatch();
}

constexpr int kListMs = 15000;
// Applies to each file, not to the whole batch: five files may take up to 150 seconds.
constexpr int kSendMs = 30000;
constexpr int kMostDevices = 64;

} // namespace

// "ab12_cd My Phone" gives the id "ab12_cd" and the name "My Phone"; only the first space divides
// them. A line with just an id uses it as the name too, and a blank line fails the id check.
QList<Device> parseDevices(const QString& listing) {
    QList<Device> out;
    for (const QString& raw : listing.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString id = space < 0 ? line : line.left(space);
        if (!plainId(id)) continue;
        const QString name = space < 0 ? QString() : line.mid(space + 1).trimmed();
        out << Device{id, name.isEmpty() ? id : name.left(200)};
        if (out.size() == kMostDevices) break;
    }
    return out;
}

bool installed() { return !program().isEmpty(); }

Reachable reachable() {
    Reachable out;
    const QString cli = program();
    if (cli.isEmpty()) return out;
    out.installed = true;
    const Shell::ShellResult run =
        Shell::runDetailed(cli, {QStringLiteral("--list-available"), QStringLiteral("--id-name-only")}, kListMs);
    if (run.exitCode != 0) return out;
    out.answered = true;
    out.devices = parseDevices(run.output);
    return out;
}

// Each path ends up in exactly one of the three lists, and one failure does not stop the rest.
// Without the client, existing files count as failed.
Sent send(const QStringList& paths, const Device& device) {
    Sent out;
    const QString cli = program();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isAbsolute() || !info.exists() || !(info.isFile() || info.isDir())) {
            out.missing << path;
            continue;
        }
        if (cli.isEmpty() || !plainId(device.id)) {
            out.failed << path;
            continue;
        }
        // An absolute path starts with "/", so it is never read as an option either.
        const Shell::ShellResult run = Shell::runDetailed(
            cli, {QStringLiteral("--share"), info.absoluteFilePath(), QStringLiteral("-d"), device.id}, kSendMs);
        (run.exitCode == 0 ? out.sent : out.failed) << path;
    }
    return out;
}

} // namespace KdeConnect
