#pragma once

#include <QDBusConnection>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <atomic>

// The unread counts programs announce for their launcher icons: the
// com.canonical.Unity.LauncherEntry Update signal on the session bus, per application's desktop
// entry. Only listens; nothing is asked of anyone, so the list is whatever was last announced.
class LauncherBadges : public QObject {
    Q_OBJECT
public:
    struct Badge {
        QString desktopID; // the desktop entry's id, without ".desktop"
        qint64 count = 0;
        bool operator==(const Badge&) const = default;
    };

    static LauncherBadges& shared();
    explicit LauncherBadges(QObject* parent = nullptr);

    // Subscribes to the signal on the bus (the session bus by default); false when the match could
    // not be registered. Safe to call again.
    bool start(const QDBusConnection& bus);
    bool start();
    bool listening() const { return m_listening; }

    // The shown badges (count visible and above 0) in the order their applications first announced.
    // Safe on any thread.
    QList<Badge> badges() const;

    // One Update: the application URI ("application://<id>.desktop") and the changed properties.
    // An URI that names no valid desktop id is ignored.
    void update(const QString& appURI, const QVariantMap& properties);
    // The desktop id of an application URI; empty when it is not one.
    static QString desktopID(const QString& appURI);

    static constexpr qsizetype kMaxApps = 256;

signals:
    void changed();

private slots:
    void onUpdate(const QString& appURI, const QVariantMap& properties);

private:
    struct State {
        QString id;
        qint64 count = 0;
        bool visible = false;
    };
    QList<State> badgesLocked() const;
    mutable QMutex m_lock;
    QList<State> m_states;
    std::atomic<bool> m_listening = false;
};
