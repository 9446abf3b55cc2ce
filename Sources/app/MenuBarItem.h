#pragma once

#include "calendar/CalendarMenu.h"
#include "monitors/BatteryMenu.h"

#include <QObject>
#include <QString>

class QDBusConnection;
class QMenu;
class QSystemTrayIcon;
class StatusNotifier;

// One status icon in the desktop's tray: a feature's tab, the clipboard popup, or the
// keep-awake menu (id "caffeine").
class MenuBarItem : public QObject {
    Q_OBJECT
public:
    MenuBarItem(const QString& id, const QString& icon, const QString& title, QObject* parent = nullptr);
    ~MenuBarItem() override;

    QString id() const { return m_id; }
    // The keep-awake menu; none for the other items.
    QMenu* menu() const { return m_menu; }

    // What a click on a feature icon does.
    void click();
    // Fills the keep-awake menu afresh (each time it opens).
    void rebuildMenu();
    void toggleCaffeine();
    void caffeineFor(int minutes);

    // The keep-awake durations offered: minutes and label.
    static const QList<std::pair<int, QString>>& caffeineDurations();

private:
    QString m_id;
    QSystemTrayIcon* m_status = nullptr;
    QMenu* m_menu = nullptr;
};

// A tray icon drawn by its owner, whose menu opens on either click: the battery status item.
class TrayMenuItem : public QObject, public BatteryMenu::Item {
    Q_OBJECT
public:
    explicit TrayMenuItem(QObject* parent = nullptr);
    ~TrayMenuItem() override;

    void setImage(const QImage& image) override;
    void setToolTip(const QString& text) override;
    QMenu* menu() override { return m_menu; }
    QSystemTrayIcon* status() const { return m_status; }

private:
    QSystemTrayIcon* m_status = nullptr;
    QMenu* m_menu = nullptr;
};

// A tray icon drawn by its owner whose click is its owner's: the calendar status item. Where a
// tray host keeps a watcher on the bus the item is our own StatusNotifierItem and the title is its
// label beside the icon as well as its tooltip; elsewhere (XEmbed trays show no text) it is the
// tooltip only.
class TrayLabelItem : public QObject, public CalendarMenu::Item {
    Q_OBJECT
public:
    // On the session bus.
    explicit TrayLabelItem(QObject* parent = nullptr);
    TrayLabelItem(const QDBusConnection& bus, QObject* parent = nullptr);
    ~TrayLabelItem() override;

    void setImage(const QImage& image) override;
    void setTitle(const QString& text) override;
    QRect geometry() const override;
    void setClick(std::function<void()> click) override { m_click = std::move(click); }
    // The toolkit's tray icon, when there is no watcher; else the bus item.
    QSystemTrayIcon* status() const { return m_status; }
    StatusNotifier* notifier() const { return m_notifier; }

private:
    QSystemTrayIcon* m_status = nullptr;
    StatusNotifier* m_notifier = nullptr;
    std::function<void()> m_click;
};
