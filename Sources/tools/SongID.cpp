/*
 * Shows the answer of a song script on the island through a chain of callbacks: identify() asks
 * for the script names, choose() picks one, the run hands its output to answered(), and a click on
 * the message opens a search for that text. g_running is set when the chain starts and cleared in
 * finish(), so a new way for the chain to end must also go through finish(), or later requests are
 * ignored. Without install() first, identify() ends in the hint.
 */
#include "tools/SongID.h"

#include "core/Links.h"
#include "core/NotchModel.h"
#include "platform/apps/FileManager.h"
#include "platform/files/Defaults.h"

#include <QLocale>

namespace SongID {
namespace {

Shortcuts g_shortcuts;
bool g_running = false;
int g_timeoutMs = kTimeoutMs;

QColor blue() { return NamedColors::color(NamedColor::Blue); }

void finish(const HUD& hud, double seconds) {
    g_running = false;
    NotchModel::shared().flash(hud, seconds);
}

void hint() {
    HUD hud = HUD::message(QStringLiteral("shazam.logo"),
                           QStringLiteral("Add a song-recognition script to the Shortcuts folder — click to open it"),
                           blue());
    // The folder is made (private) when missing, so there is somewhere to put the script.
    hud.action = [] { FileManager::openFolder(ShortcutScripts::folder()); };
    finish(hud, 5);
}

// Only the text counts: when it is blank after trimming, the message just names the script that
// ran and has no click action.
void answered(const QString& name, const ShortcutScripts::Output& out) {
    const QString text = out.text.trimmed();
    if (text.isEmpty()) {
        finish(HUD::message(QStringLiteral("shazam.logo"), QStringLiteral("Ran “%1”").arg(name), blue()), 6);
        return;
    }
    HUD hud = HUD::message(QStringLiteral("shazam.logo"), text, blue());
    const QUrl link = searchLink(text, Defaults::shared().string("songID.host").value_or(QString()));
    if (link.isValid()) hud.action = [link] { Links::open(link.toString(QUrl::FullyEncoded)); };
    finish(hud, 6);
}

} // namespace

void install(Shortcuts shortcuts) { g_shortcuts = std::move(shortcuts); }

void setTimeoutMs(int ms) { g_timeoutMs = ms; }

bool running() { return g_running; }

std::optional<QString> choose(const QStringList& names) {
    static const QString words[] = {QStringLiteral("shazam"), QStringLiteral("song"), QStringLiteral("recogni")};
    const QLocale locale;
    // Names are the outer loop, so list order beats word order: from "My Songs", "Shazam It" the
    // first is returned, though "shazam" is the first word tried.
    for (const QString& name : names) {
        const QString lower = locale.toLower(name);
        for (const QString& w : words)
            if (lower.contains(w)) return name;
    }
    return std::nullopt;
}

// Scheme and port of the host are kept, while its path, query and fragment are dropped. The text
// "R&B" gives the query "term=R%26B".
QUrl searchLink(const QString& text, const QString& host) {
    QUrl base(host.trimmed());
    if (!base.isValid() || (base.scheme() != QLatin1String("https") && base.scheme() != QLatin1String("http")) ||
        base.host().isEmpty())
        base = QUrl(QString::fromLatin1(kDefaultHost));
    QUrl link = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    link.setPath(QStringLiteral("/search"));
    // Every reserved character encoded, so an "&" or "+" in a title stays part of the term.
    link.setQuery(QStringLiteral("term=") + QString::fromLatin1(QUrl::toPercentEncoding(text)), QUrl::StrictMode);
    return link;
}

void identify() {
    if (g_running) return;
    g_running = true;
    // This message is asked for 20 seconds, but a run may take up to g_timeoutMs, so g_running and
    // not the message tells whether a request is still open.
    NotchModel::shared().flash(HUD::message(QStringLiteral("shazam.logo"), QStringLiteral("Listening…"), blue()), 20);
    if (!g_shortcuts.list || !g_shortcuts.run) {
        hint();
        return;
    }
    g_shortcuts.list([](const QStringList& names) {
        const std::optional<QString> name = choose(names);
        if (!name) {
            hint();
            return;
        }
        // The name is copied into the callback because the local optional is gone once this lambda
        // returns.
        g_shortcuts.run(*name, g_timeoutMs,
                        [name = *name](const ShortcutScripts::Output& out) { answered(name, out); });
    });
}

} // namespace SongID
