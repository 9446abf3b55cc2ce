#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

class QDBusServiceWatcher;

// Speaks a short text to whoever uses an assistive technology (a screen reader), without moving
// the keyboard focus. Where no one can hear it, nothing happens.
class Announcer {
public:
    enum class Priority { Polite, Assertive };
    virtual ~Announcer() = default;
    virtual void announce(const QString& text, Priority priority) = 0;

    // The one in use: the desktop's accessibility bus unless a test installed another.
    static Announcer& current();
    // Installs an announcer (not owned); nullptr puts the desktop's back.
    static void install(Announcer* announcer);
};

// Posts announcements as AT-SPI "Announcement" events on the desktop's accessibility bus, which
// the bus launcher on the session bus hands out. Without a launcher there, or when it gives no
// address, nothing is sent and nothing is started (the launcher is never activated for this).
class AtspiAnnouncer : public QObject, public Announcer {
    Q_OBJECT
public:
    explicit AtspiAnnouncer(QDBusConnection session, QObject* parent = nullptr);
    ~AtspiAnnouncer() override;

    void announce(const QString& text, Priority priority) override;

    // The accessibility bus was found and joined (tests).
    bool connected() const;

    static constexpr const char* kLauncher = "org.a11y.Bus";
    static constexpr const char* kEventInterface = "org.a11y.atspi.Event.Object";
    static constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";

signals:
    // The bus was looked for: found or not (tests).
    void looked(bool found);

private:
    struct Pending {
        QString text;
        Priority priority;
    };
    void find();
    void send(const Pending& p);

    QDBusConnection m_session;
    std::optional<QDBusConnection> m_a11y;
    QString m_name;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_looking = false;
    bool m_looked = false;
    QList<Pending> m_waiting;
};
