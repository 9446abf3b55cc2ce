/*
 * Turns the names Linux gives an application into the bundle identifiers of the program's tables,
 * by exact lookup in a hash filled from a constant list. Names asked for are trimmed and
 * lower-cased first, so an entry of the list with a capital in it would never be found.
 */
#include "platform/AudioAppAliases.h"

#include <QHash>

namespace {

struct Alias {
    const char* bundleID;
    std::initializer_list<const char*> names; // lower case
};

// Desktop ids, Flatpak ids and binaries of the Linux builds of the applications the tables name.
const Alias kAliases[] = {
    {"us.zoom.xos", {"zoom", "zoom.real", "zoom-client", "us.zoom.zoom", "zoom voiceengine"}},
    {"com.microsoft.teams2", {"teams", "teams-for-linux", "com.github.ismaelmartinez.teams_for_linux"}},
    {"com.tinyspeck.slackmacgap", {"slack", "com.slack.slack"}},
    {"com.hnc.Discord", {"discord", "com.discordapp.discord"}},
    {"net.whatsapp.WhatsApp", {"whatsapp-for-linux", "com.github.eneshecan.whatsappforlinux"}},
    {"Cisco-Systems.Spark", {"webex", "ciscocollabhost"}},
    {"com.skype.skype", {"skype", "skypeforlinux", "com.skype.client"}},
    {"com.google.Chrome", {"chrome", "google-chrome", "google-chrome-stable", "google chrome", "com.google.chrome"}},
    {"org.mozilla.firefox", {"firefox", "firefox-esr", "firefox-bin", "org.mozilla.firefox"}},
    {"com.brave.Browser", {"brave", "brave-browser", "brave-browser-stable", "com.brave.browser"}},
    {"com.microsoft.edgemac", {"msedge", "microsoft-edge", "microsoft-edge-stable", "microsoft edge", "com.microsoft.edge"}},
    {"com.spotify.client", {"spotify", "com.spotify.client"}},
};

// Built on the first call and kept for the life of the program. A name listed under two
// applications would end up with the later one, as insert() overwrites.
const QHash<QString, QString>& table() {
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        for (const Alias& a : kAliases)
            for (const char* n : a.names) h.insert(QString::fromLatin1(n), QString::fromLatin1(a.bundleID));
        return h;
    }();
    return t;
}

// " Firefox.desktop " becomes "firefox". Lower-casing comes before the suffix test, so ".DESKTOP"
// is dropped too; 8 is the suffix's length.
QString key(const QString& name) {
    QString k = name.trimmed().toLower();
    if (k.endsWith(QLatin1String(".desktop"))) k.chop(8);
    return k;
}

} // namespace

std::optional<QString> AudioAppAliases::bundleID(const QString& linuxName) {
    const auto it = table().constFind(key(linuxName));
    if (it == table().constEnd()) return std::nullopt;
    return *it;
}

// Two passes, so that a known name late in the list beats an unknown one before it: {"foo",
// "Spotify"} gives "com.spotify.client".
QString AudioAppAliases::identify(const QStringList& linuxNames) {
    for (const QString& n : linuxNames)
        if (auto id = bundleID(n)) return *id;
    // The fallback is trimmed but keeps its case: {"", " Foo "} gives "Foo".
    for (const QString& n : linuxNames)
        if (!n.trimmed().isEmpty()) return n.trimmed();
    return {};
}
