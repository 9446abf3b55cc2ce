#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Battery;
class BatteryDevices;
class Defaults;
class QMenu;

// The battery status item with its menu, shown while "battery.menuBar" is on: a small drawn battery
// with the level inside, in the tray's text colour; its menu lists the machine's level, the
// accessories' and "Battery Settings…". Without a system battery it draws no digits and says
// "No battery found".
class BatteryMenu : public QObject {
    Q_OBJECT
public:
    // One icon in the desktop's tray, as the tray code makes it.
    class Item {
    public:
        virtual ~Item() = default;
        virtual void setImage(const QImage& image) = 0;
        virtual void setToolTip(const QString& text) = 0;
        // Its menu, owned by the item; shown on a click.
        virtual QMenu* menu() = 0;
    };
    // Makes a tray icon; none while the desktop has no tray.
    using MakeItem = std::function<std::unique_ptr<Item>()>;

    static BatteryMenu& shared();
    BatteryMenu(Battery& battery, BatteryDevices& devices, Defaults& defaults, QObject* parent = nullptr);
    ~BatteryMenu() override;

    // The tray code; items are made through it only.
    void setMakeItem(MakeItem make);
    // What "Battery Settings…" does.
    void setOpenSettings(std::function<void()> open);

    // Shows or removes the item to match "battery.menuBar".
    void sync();
    // Redraws the item's image and tooltip from the battery; nothing without an item.
    void update();
    // Fills the menu afresh (each time it opens) and asks the accessories to refresh if stale.
    void rebuild(QMenu* menu);

    Item* item() const { return m_item.get(); }

    // The 30 × 14 battery: outline, terminal, a level bar and the digits (after "⚡︎" when plugged);
    // no digits for no level. At `scale` pixels per point, in `ink`.
    static QImage icon(std::optional<int> percent, bool charging, const QColor& ink, double scale = 2);
    // The icon centred in a square, as trays show icons.
    static QImage trayImage(std::optional<int> percent, bool charging, const QColor& ink);
    // The level bar's width for a level.
    static double barWidth(int percent);
    // The icon's text: "⚡︎" when plugged, then the digits.
    static QString iconText(std::optional<int> percent, bool charging);

private:
    BatteryMenu();
    void openSettings();

    Battery& m_battery;
    BatteryDevices& m_devices;
    Defaults& m_defaults;
    MakeItem m_make;
    std::function<void()> m_openSettings;
    std::unique_ptr<Item> m_item;
    bool m_saidNoTray = false;
};
