#include "platform/apps/AppIdentity.h"

#include "platform/files/ReadFile.h"
#include "platform/process/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppIdentity {

namespace {

constexpr qint64 kMaxEntryBytes = 256 * 1024;

// The value of a key in the [Desktop Entry] group with the string escapes undone, or none.
std::optional<QString> entryValue(const QString& desktopFile, const QString& key) {
    const ReadFile::Result f = ReadFile::read(desktopFile, kMaxEntryBytes);
    if (!f.ok()) return std::nullopt;
    bool inGroup = false;
    for (const QByteArray& raw : f.bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup || line.startsWith(u'#')) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed() != key) continue;
        const QString value = line.mid(eq + 1).trimmed();
        QString out;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] != u'\\' || i + 1 == value.size()) {
                out += value[i];
                continue;
            }
            const QChar e = value[++i];
            if (e == u's')
                out += u' ';
            else if (e == u'n')
                out += u'\n';
            else if (e == u't')
                out += u'\t';
            else if (e == u'r')
                out += u'\r';
            else if (e == u'\\')
                out += u'\\';
            else
                out += QStringLiteral("\\") + e; // left for the Exec quoting rules
        }
        return out;
    }
    return std::nullopt;
}

} // namespace

const QList<Entry>& table() {
    static const QList<Entry> entries = {
        {QStringLiteral("com.spotify.client"),
         {QStringLiteral("spotify"), QStringLiteral("com.spotify.Client"), QStringLiteral("spotify_spotify"),
          QStringLiteral("spotify-client")},
         {}},
        {QStringLiteral("com.google.Chrome"),
         {QStringLiteral("google-chrome"), QStringLiteral("com.google.Chrome"), QStringLiteral("google-chrome-stable")},
         {QStringLiteral("chrome"), QStringLiteral("Google Chrome")}},
        // Call and meeting applications, as their streams on the sound server name them.
        {QStringLiteral("us.zoom.xos"),
         {QStringLiteral("Zoom"), QStringLiteral("us.zoom.Zoom")},
         {QStringLiteral("zoom.real"), QStringLiteral("ZOOM VoiceEngine")}},
        {QStringLiteral("com.microsoft.teams2"),
         {QStringLiteral("teams-for-linux"), QStringLiteral("com.github.IsmaelMartinez.teams_for_linux"),
          QStringLiteral("teams")},
         {}},
        {QStringLiteral("com.tinyspeck.slackmacgap"), {QStringLiteral("slack"), QStringLiteral("com.slack.Slack")}, {}},
        {QStringLiteral("com.hnc.Discord"), {QStringLiteral("discord"), QStringLiteral("com.discordapp.Discord")}, {}},
        {QStringLiteral("net.whatsapp.WhatsApp"),
         {QStringLiteral("com.github.eneshecan.WhatsAppForLinux"), QStringLiteral("whatsapp-for-linux")},
         {}},
        {QStringLiteral("Cisco-Systems.Spark"), {QStringLiteral("webex")}, {QStringLiteral("CiscoCollabHost")}},
        {QStringLiteral("com.skype.skype"),
         {QStringLiteral("skypeforlinux"), QStringLiteral("com.skype.Client")},
         {QStringLiteral("skype")}},
        {QStringLiteral("org.mozilla.firefox"),
         {QStringLiteral("firefox"), QStringLiteral("firefox-esr")},
         {QStringLiteral("firefox-bin")}},
        {QStringLiteral("com.brave.Browser"),
         {QStringLiteral("brave-browser"), QStringLiteral("brave-browser-stable")},
         {QStringLiteral("brave")}},
        {QStringLiteral("com.microsoft.edgemac"),
         {QStringLiteral("microsoft-edge"), QStringLiteral("com.microsoft.Edge"),
          QStringLiteral("microsoft-edge-stable")},
         {QStringLiteral("msedge"), QStringLiteral("Microsoft Edge")}},
        // Password managers, whose copies the clipboard history leaves out.
        {QStringLiteral("com.1password.1password"), {QStringLiteral("1password")}, {}},
        {QStringLiteral("com.bitwarden.desktop"), {QStringLiteral("bitwarden")}, {}},
        {QStringLiteral("org.keepassxc.keepassxc"),
         {QStringLiteral("org.keepassxc.KeePassXC")},
         {QStringLiteral("keepassxc")}},
        {QStringLiteral("in.sinew.Enpass-Desktop"), {QStringLiteral("enpass")}, {}},
        // The YouTube Music web application installed from Chrome.
        {QStringLiteral("com.google.Chrome.app.cinhimbnkkaeohfgghhklpknlkffjgod"),
         {QStringLiteral("chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default"),
          QStringLiteral("com.google.Chrome.flextop.chrome-cinhimbnkkaeohfgghhklpknlkffjgod-Default")},
         {QStringLiteral("crx_cinhimbnkkaeohfgghhklpknlkffjgod")}},
    };
    return entries;
}

std::optional<QString> bundleID(const QString& linuxName) {
    QString name = linuxName.trimmed();
    if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
    if (name.isEmpty()) return std::nullopt;
    for (const Entry& e : table()) {
        if (e.bundleID.compare(name, Qt::CaseInsensitive) == 0) return e.bundleID;
        for (const QStringList* names : {&e.desktopIDs, &e.otherNames})
            for (const QString& n : *names)
                if (n.compare(name, Qt::CaseInsensitive) == 0) return e.bundleID;
    }
    return std::nullopt;
}

QStringList linuxNames(const QString& bundle) {
    for (const Entry& e : table())
        if (e.bundleID == bundle) return e.desktopIDs + e.otherNames;
    return {};
}

std::optional<QString> desktopEntry(const QString& bundle) {
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const Entry& e : table()) {
        if (e.bundleID != bundle) continue;
        for (const QString& id : e.desktopIDs) {
            for (const QString& folder : folders) {
                const QString path = folder + u'/' + id + QStringLiteral(".desktop");
                if (!QFileInfo(path).isFile()) continue;
                // The first entry of an id decides, even when it hides the application.
                if (entryValue(path, QStringLiteral("Hidden")) == QLatin1String("true")) break;
                return path;
            }
        }
    }
    return std::nullopt;
}

std::optional<QStringList> splitExec(const QString& exec) {
    QStringList args;
    QString current;
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inArg) args << current;
            current.clear();
            inArg = false;
        } else if (c == u'"') {
            quoted = inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inArg) args << current;
    // Field codes stand for files, URLs and names we never pass; "%%" is a percent sign.
    QStringList out;
    for (const QString& arg : args) {
        QString a;
        bool code = false;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg[i] == u'%' && i + 1 < arg.size()) {
                if (arg[i + 1] == u'%')
                    a += u'%';
                else
                    code = true;
                ++i;
                continue;
            }
            a += arg[i];
        }
        if (!(code && a.isEmpty())) out << a; // an argument that was only a field code goes
    }
    if (out.isEmpty()) return std::nullopt;
    return out;
}

std::optional<QString> iconName(const QString& bundle) {
    const auto entry = desktopEntry(bundle);
    if (!entry) return std::nullopt;
    auto icon = entryValue(*entry, QStringLiteral("Icon"));
    if (!icon || icon->isEmpty()) return std::nullopt;
    return icon;
}

std::optional<QStringList> execCommand(const QString& desktopFile) {
    const auto exec = entryValue(desktopFile, QStringLiteral("Exec"));
    if (!exec) return std::nullopt;
    return splitExec(*exec);
}

bool launch(const QString& bundle) {
    const auto entry = desktopEntry(bundle);
    if (!entry) return false;
    const auto command = execCommand(*entry);
    if (!command) return false;
    return Shell::startDetached(command->first(), command->mid(1));
}

} // namespace AppIdentity
