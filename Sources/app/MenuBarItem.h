#pragma once

#include "calendar/CalendarMenu.h"
#include "monitors/BatteryMenu.h"

#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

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

// A tray icon drawn by its owner whose click is its owner's: the calendar status item. The tray
// shows no text beside icons, so the title is the tooltip.
class TrayLabelItem : public QObject, public CalendarMenu::Item {
    Q_OBJECT
public:
    explicit TrayLabelItem(QObject* parent = nullptr);
    ~TrayLabelItem() override;

    void setImage(const QImage& image) override;
    void setTitle(const QString& text) override;
    QRect geometry() const override;
    void setClick(std::function<void()> click) override { m_click = std::move(click); }
    QSystemTrayIcon* status() const { return m_status; }

private:
    QSystemTrayIcon* m_status = nullptr;
    std::function<void()> m_click;
};
