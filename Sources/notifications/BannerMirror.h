#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

struct IslandOverlay;
class DelayedWork;
class NotificationMonitor;

// Mirrors the notifications other programs post into the island: kept in a history of the last
// hundred, shown as a compact notice or as a full banner with, for Messages, a reply field. The
// notifications are read off the session bus as they are posted.
class BannerMirror : public QObject {
    Q_OBJECT
public:
    // One mirrored notification; banners are the same exactly when their ids are.
    struct Banner {
        QUuid id = QUuid::createUuid();
        QString app; // the posting application's display name
        QString title;
        QString body;
        QDateTime date;

        // A new banner dated now.
        static Banner make(const QString& app, const QString& title, const QString& body = {});

        bool operator==(const Banner& other) const { return id == other.id; }
        bool isMessage() const { return app == QLatin1String("Messages"); }
        // The running application's icon by that name; null when none runs.
        QImage icon() const;
    };

    static constexpr int kHistory = 100;

    explicit BannerMirror(QObject* parent = nullptr);

    static BannerMirror& shared();
    // The banner overlay; the pointer on the island counts as hovering a banner waiting for it.
    static IslandOverlay islandOverlay();

    // Newest first.
    const QList<Banner>& history() const { return m_history; }
    void clearHistory();

    // The banner shown in the island.
    const std::optional<Banner>& current() const { return m_current; }
    void setCurrent(const std::optional<Banner>& banner);
    // A banner held back until the pointer next enters the island.
    const std::optional<Banner>& pendingHover() const { return m_pendingHover; }
    void setPendingHover(const std::optional<Banner>& banner) { m_pendingHover = banner; }

    // Starts or stops reading after the settings: while mirroring or Messages is on, or the
    // notification popups are asked into a corner.
    void sync();
    bool reading() const;
    // Whether the notification server's popups are being moved into a corner.
    bool moving() const { return m_mover.isActive(); }
    // A notification passed on the bus: kept and shown when it is new (no notification with the
    // same application, title and body in the last minute).
    void notified(const QString& app, const QString& title, const QString& body);
    // A new banner: kept and shown after the settings.
    void received(const Banner& banner);
    // Shows the banner as the full banner island and arms its end. Taken by value: the notice
    // whose click calls this owns the caller's banner and goes away with the HUD.
    void show(Banner banner);
    // (Re)schedules the end of the full banner.
    void armDismiss(double seconds);
    void close();
    // The pointer entered the island: a held banner comes up while a notice is still shown.
    void hovered();

    // A banner from the texts of one banner and its description; none when nothing is left for a
    // title.
    static std::optional<Banner> parse(const QStringList& lines, const QString& description);
    // A notification's text as plain text: markup tags dropped, entities decoded, cut to a few KB.
    static QString plain(const QString& markup);
    static constexpr int kMaxText = 4000;

    // The reply through Messages: the script and its string quoting.
    static QString quoted(const QString& value);
    static QString replyScript(const QString& text, const QString& name);
    // Sends the reply off the main thread and shows how it went for 2 s.
    static void reply(const QString& text, const QString& name);
    // What delivers a reply (the script and the name): true when sent. The installed one knows no
    // Messages on this system and always fails; tests install their own. nullptr puts it back.
    using ReplySender = std::function<bool(const QString& script)>;
    static void setReplySender(ReplySender sender);

    // Where a popup of that size goes for the chosen corner ("Top Left", "Bottom Right", "Bottom
    // Left"), 8 inside the screen's available area; none for "macOS Default" or another value.
    static std::optional<QPoint> spot(const QString& position, const QRect& screen, const QRect& available,
                                      const QSize& window);

signals:
    void currentChanged();
    void historyChanged();

private:
    void moveIfAsked();
    void startReading();

    QList<Banner> m_history;
    std::optional<Banner> m_current;
    std::optional<Banner> m_pendingHover;
    std::shared_ptr<DelayedWork> m_dismiss;
    QHash<QString, qint64> m_seen; // key → ms since the epoch of its last notification
    NotificationMonitor* m_monitor = nullptr;
    bool m_starting = false;
    QTimer m_mover;
};
