/*
 * Gathers pending updates from Homebrew, Flatpak and PackageKit into one list and installs single
 * ones on request. check() starts the managers side by side; each fills its own part, a counter
 * tells when the last has answered, and finishCheck() joins the parts and publishes them.
 * Command-line tools run on a small thread pool and PackageKit answers through callbacks.
 * upgrade() marks an item by its key and upgraded() takes the mark off again. Listeners hear of
 * state changes through changed() and then read the state anew.
 */
#include "quicktools/updates/Updates.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/process/Shell.h"
#include "platform/session/PackageKit.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStandardPaths>

namespace {

QList<Updates::Item> parseGroup(const QJsonObject& top, const QString& member, bool cask) {
    QList<Updates::Item> out;
    const QJsonValue group = top.value(member);
    // A missing or misshapen group gives no items, without spoiling the other group.
    if (!group.isArray()) return out;
    for (const QJsonValue& v : group.toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        const QJsonValue name = o.value("name");
        if (!name.isString()) continue;
        QString current = QStringLiteral("?");
        const QJsonValue installed = o.value("installed_versions");
        if (installed.isArray()) {
            const QJsonArray versions = installed.toArray();
            // The last entry stands for the installed version: ["1.2", "1.3"] gives "1.3". An
            // empty array leaves "?".
            if (!versions.isEmpty() && versions.last().isString()) current = versions.last().toString();
        } else if (installed.isString()) {
            current = installed.toString();
        }
        const QJsonValue latest = o.value("current_version");
        out.push_back({name.toString(), current, latest.isString() ? latest.toString() : QStringLiteral("?"), cask,
                       Updates::Source::Homebrew, name.toString()});
    }
    return out;
}

// "id<TAB>version" lines into a map; a header line or blank lines are skipped.
QList<std::pair<QString, QString>> columns(const QString& text) {
    QList<std::pair<QString, QString>> out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split('\t');
        const QString id = parts.value(0).trimmed();
        if (id.isEmpty() || id.contains(' ')) continue; // application ids have no spaces, headers do
        // A line without a tab gives an empty version, which parseFlatpak() shows as "?". The
        // pairs stay in input order, and repeated ids are kept.
        out.push_back({id, parts.value(1).trimmed()});
    }
    return out;
}

void flashFailed(const QString& name) {
    NotchModel::shared().flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                                            QStringLiteral("Couldn't update ") + name,
                                            NamedColors::color(NamedColor::Orange)),
                               3);
}

// The exit code counts only for a process that started and ended within its time.
bool succeeded(const Shell::ShellResult& r) { return r.started && !r.timedOut && r.exitCode == 0; }

} // namespace

QString Updates::Item::key() const {
    // The prefix keeps equal names from different sources apart: a formula and a cask both called
    // "tool" become "brew:tool" and "cask:tool". The set of running upgrades and the removal after
    // success rely on this.
    switch (source) {
    case Source::Homebrew: return (cask ? QStringLiteral("cask:") : QStringLiteral("brew:")) + id;
    case Source::PackageKit: return QStringLiteral("system:") + id;
    case Source::Flatpak: return QStringLiteral("flatpak:") + id;
    }
    return id;
}

Updates& Updates::shared() {
    static Updates* instance = [] {
        Managers m;
        m.brew = locateBrew(brewCandidates(QDir::homePath()));
        const QString flatpak = QStandardPaths::findExecutable(QStringLiteral("flatpak"));
        if (!flatpak.isEmpty()) m.flatpak = flatpak;
        m.packageKit = new PackageKit(QDBusConnection::systemBus());
        // The first tool found in this order wins. It is not run from here; status() names it when
        // PackageKit is unavailable.
        for (const char* tool : {"apt", "dnf", "zypper", "pacman"})
            if (!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                m.systemTool = QString::fromLatin1(tool);
                break;
            }
        auto* u = new Updates(m);
        // PackageKit has to exist before Updates, whose constructor connects to it, so it gets its
        // parent afterwards.
        m.packageKit->setParent(u);
        return u;
    }();
    return *instance;
}

Updates::Updates(Managers managers, QObject* parent) : QObject(parent), m_managers(std::move(managers)) {
    m_pool.setMaxThreadCount(4);
    if (m_managers.packageKit)
        connect(m_managers.packageKit, &PackageKit::availabilityChanged, this, &Updates::changed);
}

QStringList Updates::brewCandidates(const QString& home) {
    return {QStringLiteral("/home/linuxbrew/.linuxbrew/bin/brew"), home + QStringLiteral("/.linuxbrew/bin/brew")};
}

std::optional<QString> Updates::locateBrew(const QStringList& candidates) {
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        // The first candidate that is an executable file wins; a directory of that name does not
        // count.
        if (info.isFile() && info.isExecutable()) return path;
    }
    return std::nullopt;
}

QList<Updates::Item> Updates::parseBrew(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Empty or broken output, such as from a command that failed, reads as no updates.
    if (!doc.isObject()) return {};
    const QJsonObject top = doc.object();
    return parseGroup(top, QStringLiteral("formulae"), false) + parseGroup(top, QStringLiteral("casks"), true);
}

QList<Updates::Item> Updates::parseFlatpak(const QString& pending, const QString& installed) {
    QHash<QString, QString> versions;
    // A repeated id keeps its last version in the map.
    for (const auto& [id, version] : columns(installed)) versions.insert(id, version);
    QList<Item> out;
    for (const auto& [id, version] : columns(pending)) {
        const QString current = versions.value(id);
        // With "app.x" at 2.0 pending and 1.9 installed the item reads 1.9 to 2.0; an id missing
        // from the installed list shows "?". The cask flag is true here, but key() and upgrade()
        // look at it for Homebrew items alone.
        out.push_back({id, current.isEmpty() ? QStringLiteral("?") : current,
                       version.isEmpty() ? QStringLiteral("?") : version, true, Source::Flatpak, id});
    }
    return out;
}

bool Updates::hasManager() const {
    if (m_sample || m_managers.brew || m_managers.flatpak) return true;
    const PackageKit* pk = m_managers.packageKit;
    // A PackageKit not yet probed counts as present, so that check() gets to ask it; once probed,
    // its answer decides.
    return pk && (!pk->probed() || pk->available());
}

QString Updates::status() const {
    if (!hasManager()) {
        // A system with its own tool but no PackageKit: say what is missing, not that nothing is there.
        if (m_managers.systemTool)
            return QStringLiteral("PackageKit is not running, so %1's updates can't be checked")
                .arg(*m_managers.systemTool);
        return QStringLiteral("No package manager found");
    }
    if (m_checking) return QStringLiteral("Checking\u2026");
    return QString::number(m_items.size()) + QStringLiteral(" updates");
}

void Updates::showSample(const QList<Item>& items) {
    // Keeps check() from replacing the sample with real results, and makes hasManager() true on a
    // machine without managers.
    m_sample = true;
    m_items = items;
    m_lastCheck = now();
    emit changed();
}

void Updates::checkIfStale() {
    // An hour in milliseconds: 3,600,000 is still fresh, 3,600,001 is stale. With no check so far
    // the list counts as stale.
    if (m_lastCheck && m_lastCheck->msecsTo(now()) <= 3600 * 1000) return;
    ++m_staleChecks;
    check();
}

void Updates::check() {
    // One check at a time: the parts and the counter are shared, and a second start would reset
    // them under the first.
    if (m_checking || m_sample || !hasManager()) return;
    m_checking = true;
    // Emptied first, so a manager that isn't asked this time leaves no items from the last check.
    m_brew.clear();
    m_system.clear();
    m_apps.clear();
    m_waiting = 0;
    emit changed();

    QPointer<Updates> self(this);
    // Each manager answers on the main thread; the list is published once all have.
    const auto arrive = [self](QList<Item> Updates::*part, QList<Item> items) {
        if (!self) return;
        self->*part = std::move(items);
        // The caller names the member to fill, so the three sources share this step; the last one
        // to arrive finishes the check.
        if (--self->m_waiting == 0) self->finishCheck();
    };
    // With Homebrew and Flatpak the count runs 1, 2, 3, drops to 2 at the end of check(), and the
    // second answer brings it to 0. Without the extra one, an answer given during the start could
    // finish the check too early.
    ++m_waiting; // held until every part has been started
    if (const std::optional<QString> brew = m_managers.brew) {
        ++m_waiting;
        m_pool.start([brew = *brew, arrive] {
            const QString out =
                Shell::run(brew, {QStringLiteral("outdated"), QStringLiteral("--json=v2")}, kListTimeoutMs);
            QList<Item> items = parseBrew(out.toUtf8());
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      [arrive, items] { arrive(&Updates::m_brew, items); });
        });
    }
    if (const std::optional<QString> flatpak = m_managers.flatpak) {
        ++m_waiting;
        m_pool.start([flatpak = *flatpak, arrive] {
            const QString columnsArg = QStringLiteral("--columns=application,version");
            const QString pending = Shell::run(
                flatpak,
                {QStringLiteral("remote-ls"), QStringLiteral("--updates"), QStringLiteral("--app"), columnsArg},
                kListTimeoutMs);
            // The installed list is needed just for the old versions, so the second command is
            // skipped when nothing is pending.
            const QString installed =
                pending.trimmed().isEmpty()
                    ? QString()
                    : Shell::run(flatpak, {QStringLiteral("list"), QStringLiteral("--app"), columnsArg},
                                 kListTimeoutMs);
            QList<Item> items = parseFlatpak(pending, installed);
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      [arrive, items] { arrive(&Updates::m_apps, items); });
        });
    }
    if (PackageKit* pk = m_managers.packageKit; pk && (!pk->probed() || pk->available())) {
        ++m_waiting;
        QPointer<PackageKit> kit(pk);
        pk->updates([arrive, kit](bool ok, const QList<PackageKit::Package>& pending) {
            if (!ok || pending.isEmpty() || !kit) {
                // A failure still has to arrive, with an empty part; otherwise the count would not
                // reach 0 and m_checking would stay set.
                arrive(&Updates::m_system, {});
                return;
            }
            QStringList names;
            for (const PackageKit::Package& p : pending) names << p.name;
            // The installed versions come from a second question; without them the row shows "?".
            kit->installed(names, [arrive, pending](bool, const QList<PackageKit::Package>& installed) {
                QHash<QString, QString> versions;
                // Matched by name, as the id may differ between the installed and the pending
                // package; of several installed versions the last one reported is shown.
                for (const PackageKit::Package& p : installed) versions.insert(p.name, p.version);
                QList<Item> items;
                for (const PackageKit::Package& p : pending)
                    items.push_back({p.name, versions.value(p.name, QStringLiteral("?")),
                                     p.version.isEmpty() ? QStringLiteral("?") : p.version, false, Source::PackageKit,
                                     p.id});
                arrive(&Updates::m_system, items);
            });
        });
    }
    // Gives up the hold. The check finishes right here if no answer is outstanding.
    if (--m_waiting == 0) finishCheck();
}

void Updates::finishCheck() {
    QList<Item> formulae, casks;
    // Homebrew's part is split again so that system packages can stand between formulae and casks,
    // with Flatpak apps last.
    for (const Item& i : m_brew) (i.cask ? casks : formulae).push_back(i);
    m_items = formulae + m_system + casks + m_apps;
    // Cleared before changed(), so a listener reading status() gets the count and not "Checking".
    m_checking = false;
    m_lastCheck = now();
    emit changed();
}

void Updates::upgrade(const Item& item) {
    QPointer<Updates> self(this);
    const auto done = [self, item](bool ok) {
        // The upgrade may outlast this object; the result is then dropped.
        if (self) self->upgraded(item, ok);
    };
    // Uses the object directly because it is called before upgrade() returns; what runs later goes
    // through the guarded pointer in done.
    const auto runChild = [this, done](const QString& program, const QStringList& arguments) {
        m_pool.start([program, arguments, done] {
            const bool ok = succeeded(Shell::runDetailed(program, arguments, kUpgradeTimeoutMs));
            QMetaObject::invokeMethod(QCoreApplication::instance(), [done, ok] { done(ok); });
        });
    };
    switch (item.source) {
    case Source::Homebrew: {
        // Without its manager the item gets no mark and no message. The mark is set after this
        // test, since nothing would take it off.
        if (!m_managers.brew) return;
        m_upgrading.insert(item.key());
        emit changed();
        QStringList args{QStringLiteral("upgrade")};
        if (item.cask) args << QStringLiteral("--cask");
        // A cask called "tool" gives "upgrade --cask tool", a formula "upgrade tool".
        args << item.id;
        runChild(*m_managers.brew, args);
        return;
    }
    case Source::Flatpak:
        if (!m_managers.flatpak) return;
        m_upgrading.insert(item.key());
        emit changed();
        // No one can answer a prompt here, so the command is told not to ask.
        runChild(*m_managers.flatpak, {QStringLiteral("update"), QStringLiteral("--noninteractive"), item.ref});
        return;
    case Source::PackageKit:
        if (!m_managers.packageKit) return;
        // Marked before update() is called: were the callback to come at once, a mark set
        // afterwards would stay for good.
        m_upgrading.insert(item.key());
        emit changed();
        m_managers.packageKit->update(item.ref, done);
        return;
    }
}

void Updates::upgraded(const Item& item, bool ok) {
    m_upgrading.remove(item.key());
    if (ok) {
        // Looked up by key, because a check may have replaced the list meanwhile. This spares a
        // new check; after a failure the item stays listed and can be tried again.
        m_items.removeIf([&](const Item& i) { return i.key() == item.key(); });
        NotchModel::shared().flash(HUD::message(QStringLiteral("checkmark.circle.fill"),
                                                QStringLiteral("Updated ") + item.id,
                                                NamedColors::color(NamedColor::Green)));
    } else {
        flashFailed(item.id);
    }
    emit changed();
}
