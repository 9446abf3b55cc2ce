#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>

class QDBusServiceWatcher;

// One tray icon of ours served on the session bus as a StatusNotifierItem, for tray hosts that
// keep a watcher. Unlike the toolkit's tray icon it carries a text label beside the icon (the
// Ayatana label, which AppIndicator hosts show); the tooltip stays for hosts that ignore it. It
// registers with the watcher again whenever a watcher takes the name.
class StatusNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr auto kPath = "/StatusNotifierItem";
    static constexpr auto kInterface = "org.kde.StatusNotifierItem";

    // Serves the item on `bus` (a connection of its own: the toolkit's tray icons use the same
    // object path) under a name made of this process's id and `id`.
    StatusNotifier(const QString& id, const QString& title, const QDBusConnection& bus, QObject* parent = nullptr);
    ~StatusNotifier() override;

    // Whether a watcher owns its name and says a host shows its items.
    static bool hostPresent(const QDBusConnection& bus);

    // The bus name the item is served under; empty when the name could not be taken.
    QString serviceName() const { return m_service; }

    void setIcon(const QImage& image);
    void setToolTip(const QString& text);
    // The text beside the icon and the longest text it is expected to take (hosts keep room).
    void setLabel(const QString& label, const QString& guide);
    QString label() const { return m_label; }
    QString toolTip() const { return m_toolTip; }

signals:
    // A primary click, where the host says it happened.
    void activated(const QPoint& at);

private:
    class Object;
    void registerWithWatcher();
    void emitSignal(const char* name, const QVariantList& arguments = {});

    QDBusConnection m_bus;
    QString m_service;
    QString m_id;
    QString m_title;
    QImage m_icon;
    QString m_toolTip;
    QString m_label;
    QString m_guide;
    std::unique_ptr<Object> m_object;
    QDBusServiceWatcher* m_watcher = nullptr;
};
