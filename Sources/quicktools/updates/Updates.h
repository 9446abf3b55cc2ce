#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <optional>

class PackageKit;

// Package updates from the user's package managers: Homebrew on Linux, the system's packages
// through PackageKit and Flatpak applications. One list, the command-line and system packages
// first, then the applications. A package counts as updated only once its manager said so.
class Updates : public QObject {
    Q_OBJECT
public:
    enum class Source { Homebrew, PackageKit, Flatpak };

    struct Item {
        QString id;        // the package's name, as shown
        QString current;   // installed version, "?" when unknown
        QString latest;    // the version it would update to, "?" when unknown
        bool cask = false; // an application (Homebrew cask or Flatpak app) rather than a package
        Source source = Source::Homebrew;
        QString ref; // what the manager updates by: PackageKit's package id, else the name
        // The row's identity: two managers may both have a package of one name.
        QString key() const;
        bool operator==(const Item&) const = default;
    };

    // Where the managers are; each may be missing.
    struct Managers {
        std::optional<QString> brew;
        std::optional<QString> flatpak;
        PackageKit* packageKit = nullptr; // not owned
        // The distribution's own package tool ("apt"), which only PackageKit lets this program ask.
        std::optional<QString> systemTool;
    };

    static Updates& shared();
    explicit Updates(Managers managers, QObject* parent = nullptr);

    // Homebrew on Linux: the first of its two install places that is an executable file.
    static QStringList brewCandidates(const QString& home);
    static std::optional<QString> locateBrew(const QStringList& candidates);
    // `brew outdated --json=v2`: formulae then casks; anything else is an empty list.
    static QList<Item> parseBrew(const QByteArray& json);
    // `flatpak remote-ls --updates --app` and `flatpak list --app`, both as "id<TAB>version" lines.
    static QList<Item> parseFlatpak(const QString& pending, const QString& installed);

    QList<Item> items() const { return m_items; }
    bool checking() const { return m_checking; }
    QSet<QString> upgrading() const { return m_upgrading; }
    bool isUpgrading(const Item& item) const { return m_upgrading.contains(item.key()); }
    std::optional<QDateTime> lastCheck() const { return m_lastCheck; }
    // Whether any manager is there (PackageKit counts until the bus says it is not).
    bool hasManager() const;
    // "No package manager found", "Checking…" or "<n> updates".
    QString status() const;

    // Starts a check unless one runs or no manager is there. Returns at once.
    void check();
    // Starts a check when there was none or the last one is more than an hour old.
    void checkIfStale();
    int staleChecks() const { return m_staleChecks; }
    // Updates one package in the background: "Updated <name>" and the row goes once it finished,
    // "Couldn't update <name>" and the row stays otherwise.
    void upgrade(const Item& item);

    // The snapshot scenes' sample: the list shown as if a check had just found it; no manager is asked.
    void showSample(const QList<Item>& items);

    // How long a manager's command may take.
    static constexpr int kListTimeoutMs = 5 * 60 * 1000;
    static constexpr int kUpgradeTimeoutMs = 60 * 60 * 1000;

signals:
    void changed();

private:
    void finishCheck();
    void upgraded(const Item& item, bool ok);
    Managers m_managers;
    QList<Item> m_items;
    bool m_checking = false;
    QSet<QString> m_upgrading;
    std::optional<QDateTime> m_lastCheck;
    int m_staleChecks = 0;
    bool m_sample = false;
    QThreadPool m_pool;
    // The parts of the running check, gathered until all managers answered.
    QList<Item> m_brew, m_system, m_apps;
    int m_waiting = 0;
};
