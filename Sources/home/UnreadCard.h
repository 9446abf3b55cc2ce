#pragma once

#include "home/RefreshLoop.h"
#include "platform/apps/DesktopEntries.h"
#include "ui/Card.h"

#include <optional>

class LauncherBadges;
class TextLine;
class QVBoxLayout;

// One application's unread count as the card shows it.
struct UnreadBadge {
    QString desktopID;
    QString name; // the desktop entry's name, else the id
    QString icon; // the entry's icon: a theme name or a file path; may be empty
    qint64 count = 0;
    std::optional<DesktopEntries::Entry> entry;
};

struct UnreadBadges {
    bool listening = false; // the badge signal is being received
    QList<UnreadBadge> badges;
};

// The "unread" card: the first four applications with an unread count, each row opening its
// application; re-read every 15 s while on screen. "All caught up" when there are none.
class UnreadCard : public Card {
    Q_OBJECT
public:
    using Lister = std::function<UnreadBadges()>; // runs on a worker
    using Opener = std::function<void(const UnreadBadge&)>;

    UnreadCard(Lister list, Opener open, QWidget* parent = nullptr);
    // The launcher badges announced on the session bus; a click brings the application forward or
    // launches it.
    explicit UnreadCard(QWidget* parent = nullptr);

    // The name and count lines of the rows, in order.
    QList<TextLine*> names() const;
    QList<TextLine*> counts() const;
    QList<QWidget*> rows() const { return m_rowList; }
    // "All caught up" (shown while listening with no badges) and the reason when not listening.
    TextLine* caughtUp() const { return m_caughtUp; }
    TextLine* noBus() const { return m_noBus; }
    RefreshLoop<UnreadBadges>& loop() { return *m_loop; }

    // A monitor's badges, named and iconed by their desktop entries. Reads files: call it on a worker.
    static UnreadBadges listFrom(const LauncherBadges& monitor);
    // Raises the running application of the entry, else launches it. Blocks: call it on a worker.
    static void openBadge(const UnreadBadge& badge);

    static constexpr int kShown = 4;
    static constexpr int kIntervalMs = 15000;
    static constexpr auto kCaughtUp = "All caught up";
    static constexpr auto kNoBus = "Badges are not available without a session bus";

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void present(const UnreadBadges& badges);
    Opener m_open;
    TextLine* m_caughtUp;
    TextLine* m_noBus;
    QWidget* m_rows;
    QVBoxLayout* m_list;
    RefreshLoop<UnreadBadges>* m_loop;
    QList<QWidget*> m_rowList;
};
