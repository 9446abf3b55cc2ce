#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <memory>

// Whether the desktop's notification server holds banners back (its Do Not Disturb). Linux keeps
// no list of focus modes, only this one switch.
class FocusSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The last answer; false until one came.
    virtual bool held() const = 0;
    // Subscribes and asks once; `ready` runs when the first answers are in (at once when there is
    // nothing to ask).
    virtual void start(std::function<void()> ready) = 0;
    // Asks again where no change is announced; `changed` follows when the answer differs.
    virtual void refresh() = 0;

signals:
    void changed();
};

// The three servers whichever exist: GNOME's "show-banners" setting (only when its schema is
// installed), KDE's "Inhibited" and dunst's "paused" on the notification server's bus name. Held
// while any of them says so.
class DesktopFocusSource : public FocusSource {
    Q_OBJECT
public:
    // The session bus of this login session.
    static DesktopFocusSource& shared();
    // `gnome` false leaves GNOME's setting out (tests of the bus servers alone).
    explicit DesktopFocusSource(QDBusConnection bus, bool gnome = true, QObject* parent = nullptr);
    ~DesktopFocusSource() override;

    bool held() const override { return m_banners == Held || m_inhibited || m_paused; }
    void start(std::function<void()> ready) override;
    void refresh() override;

    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kKdeInterface = "org.freedesktop.Notifications";
    static constexpr const char* kDunstInterface = "org.dunstproject.cmd0";

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    enum Banners { Shown, Held };
    // Reads both bus properties; `done` after both answered.
    void ask(std::function<void()> done);
    void set(bool* field, bool value);
    void setBanners(bool held);
    struct Gnome;

    QDBusConnection m_bus;
    bool m_useGnome;
    std::unique_ptr<Gnome> m_gnome;
    Banners m_banners = Shown;
    bool m_inhibited = false;
    bool m_paused = false;
    bool m_subscribed = false;
};
