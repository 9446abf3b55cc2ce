#pragma once

#include "home/RefreshLoop.h"
#include "platform/apps/RunningApps.h"
#include "platform/session/StatusItems.h"
#include "ui/Card.h"
#include "ui/StyledButton.h"

#include <QIcon>

class TextLine;
class TileGrid;

// One tray icon of another program as the card shows it.
struct MenuExtra {
    StatusItems::Item item;
    QString title;    // the tooltip, by the item's title rule
    QString iconName; // the owning application's icon, else the item's; a theme name or a file path
};

struct MenuExtras {
    bool host = false; // a tray host is running
    QList<MenuExtra> extras;
};

// A tray icon's button: the icon on a faint rounded square, the title as its tooltip.
class MenuExtraButton : public StyledButton {
    Q_OBJECT
public:
    MenuExtraButton(const MenuExtra& extra, QWidget* parent = nullptr);
    const MenuExtra& extra() const { return m_extra; }
    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kSize = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MenuExtra m_extra;
    QIcon m_icon;
};

// The "menuBar" card: every other program's tray icon as a button that activates it, listed anew
// every 10 s while the card is on screen. Without a tray host it says so.
class MenuBarCard : public Card {
    Q_OBJECT
public:
    using Lister = std::function<MenuExtras()>; // runs on a worker
    using Presser = std::function<void(const MenuExtra&)>;

    MenuBarCard(Lister list, Presser press, QWidget* parent = nullptr);
    // The session bus's tray items, pressed with Activate.
    explicit MenuBarCard(QWidget* parent = nullptr);

    QList<MenuExtraButton*> buttons() const;
    TextLine* hint() const { return m_hint; }
    RefreshLoop<MenuExtras>& loop() { return *m_loop; }

    // Lists the session bus's tray items and names them by their applications.
    static MenuExtras listSession();
    // The listing as the card shows it: each item titled by its title rule and iconed by its
    // program's icon, else its own. appOf finds the running program of a process.
    static MenuExtras named(const StatusItems::Listing& listing,
                            const std::function<std::optional<RunningApps::App>(qint64 pid)>& appOf);

    static constexpr int kIntervalMs = 10000;
    static constexpr auto kNoHost = "No tray host on this desktop";

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void present(const MenuExtras& extras);
    Presser m_press;
    TextLine* m_hint;
    TileGrid* m_grid;
    RefreshLoop<MenuExtras>* m_loop;
};
