#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>

// The system's package manager through PackageKit on the system bus: the pending updates and the
// update of one package. Every call is asynchronous; answers come back on the main thread. The
// update asks PackageKit to be interactive, so polkit may ask the user for a password.
class PackageKit : public QObject {
    Q_OBJECT
public:
    // A package as PackageKit names it: "name;version;arch;data".
    struct Package {
        QString id;
        QString name;
        QString version;
        bool operator==(const Package&) const = default;
    };
    static Package fromId(const QString& packageId);

    explicit PackageKit(QDBusConnection bus, QObject* parent = nullptr);

    // Whether PackageKit runs or can be started on the bus; asked once at construction.
    bool probed() const { return m_probed; }
    bool available() const { return m_available; }

    using Listed = std::function<void(bool ok, const QList<Package>& packages)>;
    using Done = std::function<void(bool ok)>;
    // The packages with an update waiting, each with the version it would update to.
    void updates(Listed done);
    // The installed packages of these names, each with its version.
    void installed(const QStringList& names, Listed done);
    // Updates one package by its id; ok only when the transaction finished successfully.
    void update(const QString& packageId, Done done);

    static constexpr char kService[] = "org.freedesktop.PackageKit";
    static constexpr char kPath[] = "/org/freedesktop/PackageKit";
    static constexpr char kInterface[] = "org.freedesktop.PackageKit";
    static constexpr char kTransaction[] = "org.freedesktop.PackageKit.Transaction";

signals:
    void availabilityChanged();

private:
    struct Run;
    // Creates a transaction, calls the method on it and collects its packages until it finishes.
    void transaction(const QString& method, const QVariantList& arguments, bool interactive, Listed done);
    void probe();
    QDBusConnection m_bus;
    bool m_probed = false;
    bool m_available = false;
};

// One transaction's signals, gathered until Finished.
class PackageKitTransaction : public QObject {
    Q_OBJECT
public:
    PackageKitTransaction(QDBusConnection bus, QString path, PackageKit::Listed done, QObject* parent);
    bool listen();
    void fail();
    QString path() const { return m_path; }

public slots:
    void onPackage(uint info, const QString& packageId, const QString& summary);
    void onErrorCode(uint code, const QString& details);
    void onFinished(uint exit, uint runtime);

private:
    void end(bool ok);
    QDBusConnection m_bus;
    QString m_path;
    PackageKit::Listed m_done;
    QList<PackageKit::Package> m_packages;
    bool m_error = false;
    bool m_ended = false;
};
