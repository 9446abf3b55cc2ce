#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

struct IslandOverlay;

// Mirrors other applications' notification banners into the island. The notification service is
// not watched yet, so no banner is ever shown.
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

        bool operator==(const Banner& other) const { return id == other.id; }
    };

    static BannerMirror& shared();
    // The banner overlay; the pointer on the island counts as hovering a banner waiting for it.
    static IslandOverlay islandOverlay();

    // The banner shown in the island.
    const std::optional<Banner>& current() const { return m_current; }
    void setCurrent(const std::optional<Banner>& banner);
    // A banner held back until the pointer next enters the island.
    const std::optional<Banner>& pendingHover() const { return m_pendingHover; }
    void setPendingHover(const std::optional<Banner>& banner) { m_pendingHover = banner; }

    // Starts or stops watching per the notification settings.
    void sync();
    // The pointer entered the island: the held banner is let go.
    void hovered();

signals:
    void currentChanged();

private:
    std::optional<Banner> m_current;
    std::optional<Banner> m_pendingHover;
};
