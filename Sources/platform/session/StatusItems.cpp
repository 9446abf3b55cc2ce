/*
 * Reads other programs' tray icons over D-Bus and can press one. list() asks the watcher for its
 * registered entries, splits each with address(), finds the serving process, and fetches the
 * item's properties in one GetAll call. The helpers check the D-Bus signature of nested values
 * before unpacking them, so a tool tip or picture of another shape is dropped while the rest of
 * the item is kept. Nothing is cached between calls.
 */
#include "platform/session/StatusItems.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QtEndian>

#include <unistd.h>

namespace {

constexpr auto kItemInterface = "org.kde.StatusNotifierItem";
constexpr auto kProperties = "org.freedesktop.DBus.Properties";

struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray data; // ARGB32, network byte order
};

// Reads an array of (iiay) and consumes it to the end, which lets toolTipTitle() carry on with the
// fields behind it. The caller must have checked the signature.
QList<Pixmap> readPixmaps(const QDBusArgument& arg) {
    QList<Pixmap> out;
    arg.beginArray();
    while (!arg.atEnd()) {
        Pixmap p;
        arg.beginStructure();
        arg >> p.width >> p.height >> p.data;
        arg.endStructure();
        out << p;
    }
    arg.endArray();
    return out;
}

// The largest well-formed picture, as an image.
QImage largest(const QList<Pixmap>& pixmaps) {
    // Points into `pixmaps`, which outlives it and is not changed here.
    const Pixmap* best = nullptr;
    for (const Pixmap& p : pixmaps) {
        // The 1024 limit also keeps the int products below small: at most 1,048,576 pixels.
        if (p.width <= 0 || p.height <= 0 || p.width > 1024 || p.height > 1024) continue;
        // The pixel loop reads width * height whole words, so the byte count must match exactly: a
        // 22 by 22 picture needs 1936 bytes.
        if (p.data.size() != qsizetype(p.width) * p.height * 4) continue;
        // Strictly larger, so the first of two equally large pictures wins.
        if (!best || p.width * p.height > best->width * best->height) best = &p;
    }
    if (!best) return {};
    QImage image(best->width, best->height, QImage::Format_ARGB32);
    const auto* src = reinterpret_cast<const quint32*>(best->data.constData());
    for (int y = 0; y < best->height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        // Bytes FF 11 22 33 become the value 0xFF112233, which is what Format_ARGB32 stores,
        // whatever the machine's byte order.
        for (int x = 0; x < best->width; ++x) line[x] = qFromBigEndian(src[y * best->width + x]);
    }
    return image;
}

// The title of a ToolTip value (sa(iiay)ss); none when it has another shape.
std::optional<QString> toolTipTitle(const QVariant& value) {
    if (!value.canConvert<QDBusArgument>()) return std::nullopt;
    const QDBusArgument arg = value.value<QDBusArgument>();
    // The reads below follow this exact layout, so any other signature is turned away before the
    // first one.
    if (arg.currentSignature() != QLatin1String("(sa(iiay)ss)")) return std::nullopt;
    QString icon, title, text;
    arg.beginStructure();
    arg >> icon;
    // The pictures are not used, but they lie between the icon name and the title and must be read
    // to get past them.
    readPixmaps(arg);
    arg >> title >> text;
    arg.endStructure();
    return title;
}

// One GetAll instead of a call per property, so a silent item costs a single time-out here. An
// error reply, a time-out or an unexpected value gives nullopt, and list() then leaves the item
// out.
std::optional<QVariantMap> properties(const QDBusConnection& bus, const QString& service, const QString& path,
                                      int timeoutMs) {
    QDBusMessage m =
        QDBusMessage::createMethodCall(service, path, QLatin1String(kProperties), QStringLiteral("GetAll"));
    m << QString::fromLatin1(kItemInterface);
    const QDBusMessage reply = bus.call(m, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>()) return std::nullopt;
    QVariantMap map;
    first.value<QDBusArgument>() >> map;
    return map;
}

} // namespace

// ":1.42/org/x" gives ":1.42" and "/org/x"; a bare ":1.42" gets the default path. An entry that
// starts with a slash yields an empty service, which list() skips.
std::pair<QString, QString> StatusItems::address(const QString& registered) {
    const qsizetype slash = registered.indexOf(QLatin1Char('/'));
    if (slash < 0) return {registered, QStringLiteral("/StatusNotifierItem")};
    return {registered.left(slash), registered.mid(slash)};
}

// An empty list has two meanings, told apart by `host`: false when no watcher owns its name, true
// when one does but listed nothing usable or did not answer. Calls run one after another, so with
// the default limit five items that ignore GetAll add about 1.25 seconds.
StatusItems::Listing StatusItems::list(const QDBusConnection& bus, qint64 ownPid, int timeoutMs) {
    Listing listing;
    if (!bus.isConnected()) return listing;
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon || !daemon->isServiceRegistered(QLatin1String(kWatcher)).value()) return listing;
    listing.host = true;

    QDBusMessage m = QDBusMessage::createMethodCall(QLatin1String(kWatcher), QStringLiteral("/StatusNotifierWatcher"),
                                                    QLatin1String(kProperties), QStringLiteral("Get"));
    m << QString::fromLatin1(kWatcher) << QStringLiteral("RegisteredStatusNotifierItems");
    const QDBusMessage reply = bus.call(m, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return listing;
    // Properties.Get returns its value inside a variant, hence the QDBusVariant to unwrap before
    // the string list.
    const QStringList registered = reply.arguments().constFirst().value<QDBusVariant>().variant().toStringList();

    for (const QString& entry : registered) {
        const auto [service, path] = address(entry);
        if (service.isEmpty() || !path.startsWith(QLatin1Char('/'))) continue;
        Item item;
        item.service = service;
        item.path = path;
        // The bus daemon, not the item, answers this one. On an error the pid stays 0 and the item
        // is still listed.
        QDBusMessage pidCall = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        pidCall << service;
        const QDBusMessage pidReply = bus.call(pidCall, QDBus::Block, timeoutMs);
        if (pidReply.type() == QDBusMessage::ReplyMessage && !pidReply.arguments().isEmpty())
            item.pid = pidReply.arguments().constFirst().toLongLong();
        // Our own tray icons are on the menu bar already.
        if (item.pid != 0 && item.pid == ownPid) continue;
        const std::optional<QVariantMap> props = properties(bus, service, path, timeoutMs);
        if (!props) continue; // silent or gone
        item.id = props->value(QStringLiteral("Id")).toString();
        item.title = props->value(QStringLiteral("Title")).toString();
        item.iconName = props->value(QStringLiteral("IconName")).toString();
        // A missing property leaves toolTipTitle unset, while an empty title is stored as an empty
        // string; shownTitle() treats the two differently.
        if (props->contains(QStringLiteral("ToolTip")))
            item.toolTipTitle = toolTipTitle(props->value(QStringLiteral("ToolTip")));
        const QVariant pixmaps = props->value(QStringLiteral("IconPixmap"));
        if (pixmaps.canConvert<QDBusArgument>()) {
            const QDBusArgument arg = pixmaps.value<QDBusArgument>();
            if (arg.currentSignature() == QLatin1String("a(iiay)")) item.iconPixmap = largest(readPixmaps(arg));
        }
        listing.items << item;
    }
    return listing;
}

StatusItems::Listing StatusItems::list() { return list(QDBusConnection::sessionBus(), qint64(getpid()), kTimeoutMs); }

// With no Title, a tool tip that read as "" shows "" even when appName is "Player"; appName counts
// only when toolTipTitle is unset.
QString StatusItems::shownTitle(const Item& item, const std::optional<QString>& appName) {
    if (!item.title.isEmpty()) return item.title;
    if (item.toolTipTitle) return *item.toolTipTitle;
    return appName.value_or(QString());
}

// True means the message was handed to the connection, not that the item acted on it, since no
// reply is awaited.
bool StatusItems::activate(const Item& item, const QDBusConnection& bus) {
    QDBusMessage m = QDBusMessage::createMethodCall(item.service, item.path, QLatin1String(kItemInterface),
                                                    QStringLiteral("Activate"));
    // Two plain ints give the call the signature "ii" for x and y.
    m << 0 << 0;
    return bus.send(m);
}

bool StatusItems::activate(const Item& item) { return activate(item, QDBusConnection::sessionBus()); }
