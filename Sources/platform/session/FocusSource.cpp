/*
 * Merges one GSettings key and two D-Bus properties into a single held or not held answer, and
 * emits changed() when that merged answer flips. start() hooks up the sources and asks for first
 * values. Later values come from the settings handler, from PropertiesChanged or from fresh Get
 * calls, and go through setBanners() or set(), which compare held() before and after the write.
 * Bus reads are asynchronous, so the two bus fields keep their old values until a reply arrives.
 */
#include "platform/session/FocusSource.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <memory>

// GLib names a struct member "signals", which Qt defines away.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {
constexpr const char* kSchema = "org.gnome.desktop.notifications";
constexpr const char* kBannersKey = "show-banners";
constexpr int kAskTimeoutMs = 3000;
} // namespace

struct DesktopFocusSource::Gnome {
    GSettings* settings = nullptr;
    gulong handler = 0;
    // The handler carries a raw pointer to the DesktopFocusSource, so it is disconnected before
    // the reference is dropped; something else may keep the GSettings object alive.
    ~Gnome() {
        if (!settings) return;
        if (handler) g_signal_handler_disconnect(settings, handler);
        g_object_unref(settings);
    }
};

DesktopFocusSource& DesktopFocusSource::shared() {
    // Created on first use and never deleted, so no destructor runs at process exit, when Qt and
    // the bus may already be gone.
    static auto* instance = new DesktopFocusSource(QDBusConnection::sessionBus());
    return *instance;
}

DesktopFocusSource::DesktopFocusSource(QDBusConnection bus, bool gnome, QObject* parent)
    : FocusSource(parent), m_bus(std::move(bus)), m_useGnome(gnome) {}

// Defined here because unique_ptr can only delete Gnome where that type is complete.
DesktopFocusSource::~DesktopFocusSource() = default;

void DesktopFocusSource::start(std::function<void()> ready) {
    if (m_useGnome && !m_gnome) {
        // Only where the schema is installed: GSettings aborts the process on an unknown one.
        GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
        GSettingsSchema* schema = schemas ? g_settings_schema_source_lookup(schemas, kSchema, TRUE) : nullptr;
        // The key is checked as well as the schema, since reading an unknown key aborts too.
        if (schema && g_settings_schema_has_key(schema, kBannersKey)) {
            m_gnome = std::make_unique<Gnome>();
            m_gnome->settings = g_settings_new(kSchema);
            // Changes arrive on the default main context, which Qt's event loop runs.
            auto changed = +[](GSettings* settings, gchar*, gpointer self) {
                static_cast<DesktopFocusSource*>(self)->setBanners(!g_settings_get_boolean(settings, kBannersKey));
            };
            m_gnome->handler = g_signal_connect(m_gnome->settings, "changed::show-banners", G_CALLBACK(changed), this);
            // Read after connecting: GSettings promises "changed" only for a key that was read
            // while a handler was connected. The field is written directly, so this first value
            // emits no changed().
            m_banners = g_settings_get_boolean(m_gnome->settings, kBannersKey) ? Shown : Held;
        }
        if (schema) g_settings_schema_unref(schema);
    }
    if (!m_subscribed && m_bus.isConnected()) {
        // Set only once the bus is connected, so a repeated start() adds no second subscription,
        // while a start() without a bus leaves it open.
        m_subscribed = true;
        m_bus.connect(kService, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                      SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        auto* watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& owner) {
                    if (owner.isEmpty()) {
                        // The server left: nothing holds banners any more.
                        const bool before = held();
                        // Both fields are cleared before one comparison, so losing two true values
                        // gives one changed(), and none if GNOME's setting still holds banners.
                        m_inhibited = m_paused = false;
                        if (held() != before) emit changed();
                    } else {
                        ask({});
                    }
                });
    }
    ask(std::move(ready));
}

void DesktopFocusSource::refresh() {
    if (m_gnome) setBanners(!g_settings_get_boolean(m_gnome->settings, kBannersKey));
    ask({});
}

void DesktopFocusSource::ask(std::function<void()> done) {
    if (!m_bus.isConnected()) {
        if (done) done();
        return;
    }
    // Shared by both calls, whose replies may come in either order: 2, then 1, then 0 runs the
    // callback.
    auto pending = std::make_shared<int>(2);
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    const auto one = [this, pending, finish](const char* interface, const char* property, bool* field) {
        QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
        get << QString::fromLatin1(interface) << QString::fromLatin1(property);
        // Asking must not start a notification server that was not running.
        get.setAutoStartService(false);
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get, kAskTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, pending, finish, field] {
            watcher->deleteLater();
            QDBusPendingReply<QDBusVariant> reply = *watcher;
            // No server, or a server without this property, holds nothing.
            set(field, !reply.isError() && reply.value().variant().toBool());
            // Counted after set(), so the callback sees both fields updated. Errors and timeouts
            // count too, otherwise a missing property would keep the callback waiting forever.
            if (--*pending == 0 && *finish) (*finish)();
        });
    };
    one(kKdeInterface, "Inhibited", &m_inhibited);
    one(kDunstInterface, "paused", &m_paused);
}

void DesktopFocusSource::propertiesChanged(const QString& interface, const QVariantMap& changedValues,
                                           const QStringList& invalidated) {
    const bool kde = interface == QLatin1String(kKdeInterface);
    const bool dunst = interface == QLatin1String(kDunstInterface);
    if (!kde && !dunst) return;
    const QString property = kde ? QStringLiteral("Inhibited") : QStringLiteral("paused");
    // The signal may carry the new value or only name the property as invalidated; in the second
    // case it has to be read again.
    if (changedValues.contains(property))
        set(kde ? &m_inhibited : &m_paused, changedValues.value(property).toBool());
    else if (invalidated.contains(property))
        ask({});
}

void DesktopFocusSource::set(bool* field, bool value) {
    if (*field == value) return;
    const bool before = held();
    *field = value;
    // Compares the merged answer, not the field: if m_paused is already true, m_inhibited turning
    // true changes nothing for listeners.
    if (held() != before) emit changed();
}

void DesktopFocusSource::setBanners(bool heldBack) {
    const Banners next = heldBack ? Held : Shown;
    if (m_banners == next) return;
    const bool before = held();
    m_banners = next;
    if (held() != before) emit changed();
}
