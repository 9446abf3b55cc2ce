/*
 * Puts this application's own icon in the tray by serving a StatusNotifierItem object on D-Bus.
 * The constructor registers the object, claims a bus name and announces that name to the watcher,
 * again each time a watcher appears. Hosts then read the properties, which Object builds from the
 * owner's current fields on each request, and a click comes back as the activated signal. The
 * setters store the new value first and then send a change signal, so a host that reads in
 * response gets the new state.
 */
#include "platform/session/StatusNotifier.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>

namespace sni {

// One picture as the item's interface carries it: ARGB32 in network byte order.
struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using Pixmaps = QList<Pixmap>;

// Field order is the wire order: together with Pixmap it marshals as (sa(iiay)ss), the type the
// introspection text declares for ToolTip.
struct ToolTip {
    QString iconName;
    Pixmaps pixmaps;
    QString title;
    QString text;
};

// The order of the fields fixes the signature (iiay); the reading operator below has to mirror it.
QDBusArgument& operator<<(QDBusArgument& arg, const Pixmap& p) {
    arg.beginStructure();
    arg << p.width << p.height << p.bytes;
    arg.endStructure();
    return arg;
}
// Not called directly in this code, but qDBusRegisterMetaType() needs both directions for a type.
const QDBusArgument& operator>>(const QDBusArgument& arg, Pixmap& p) {
    arg.beginStructure();
    arg >> p.width >> p.height >> p.bytes;
    arg.endStructure();
    return arg;
}
// The nested list goes through the Pixmap operator, so that type must be registered with QtDBus as
// well.
QDBusArgument& operator<<(QDBusArgument& arg, const ToolTip& t) {
    arg.beginStructure();
    arg << t.iconName << t.pixmaps << t.title << t.text;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, ToolTip& t) {
    arg.beginStructure();
    arg >> t.iconName >> t.pixmaps >> t.title >> t.text;
    arg.endStructure();
    return arg;
}

} // namespace sni

Q_DECLARE_METATYPE(sni::Pixmap)
Q_DECLARE_METATYPE(sni::ToolTip)

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A null image gives an empty list, which is still a valid a(iiay) value. Otherwise the list holds
// the one picture at its own size, with no scaled variants.
sni::Pixmaps pixmaps(const QImage& image) {
    if (image.isNull()) return {};
    // The loop reads each line as QRgb, so the pixels must be 32 bits wide; this format also has
    // colours that are not premultiplied by alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    sni::Pixmap p{argb.width(), argb.height(), {}};
    p.bytes.reserve(argb.width() * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = line[x];
            // Written byte by byte, so the order does not depend on the machine: 0x80FF0000
            // becomes 80 FF 00 00. A 16 by 16 icon takes 1024 bytes.
            p.bytes.append(char(qAlpha(c))).append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
    }
    return {p};
}

// What callers are told the object offers. Names and types must stay in step with properties(),
// handleMessage() and the signals sent by the setters; adding a property takes a line here and an
// entry in that map.
const char* const kIntrospection = R"xml(<interface name="org.kde.StatusNotifierItem">
<property name="Category" type="s" access="read"/>
<property name="Id" type="s" access="read"/>
<property name="Title" type="s" access="read"/>
<property name="Status" type="s" access="read"/>
<property name="IconName" type="s" access="read"/>
<property name="IconPixmap" type="a(iiay)" access="read"/>
<property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
<property name="ItemIsMenu" type="b" access="read"/>
<property name="Menu" type="o" access="read"/>
<property name="XAyatanaLabel" type="s" access="read"/>
<property name="XAyatanaLabelGuide" type="s" access="read"/>
<method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
<signal name="NewTitle"/>
<signal name="NewIcon"/>
<signal name="NewToolTip"/>
<signal name="NewStatus"><arg name="status" type="s"/></signal>
<signal name="XAyatanaNewLabel"><arg name="label" type="s"/><arg name="guide" type="s"/></signal>
</interface>
<interface name="org.freedesktop.DBus.Properties">
<method name="Get"><arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/><arg name="value" type="v" direction="out"/></method>
<method name="GetAll"><arg name="interface" type="s" direction="in"/><arg name="values" type="a{sv}" direction="out"/></method>
</interface>
)xml";

} // namespace

// Answers the item's calls from the owner's current state; it lives on the owner's thread.
class StatusNotifier::Object : public QDBusVirtualObject {
public:
    explicit Object(StatusNotifier& owner) : m_owner(owner) {}
    QString introspect(const QString&) const override { return QString::fromLatin1(kIntrospection); }

    // Returning true means the message has been dealt with here, reply included; false leaves it
    // to QtDBus to answer with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QVariantList args = message.arguments();
        if (message.interface() == kProperties) {
            if (message.member() == "GetAll") {
                connection.send(message.createReply(QVariant::fromValue(properties())));
                return true;
            }
            if (message.member() == "Get" && args.size() == 2) {
                // The whole map is rebuilt even for one property, icon bytes included, so there is
                // no cached copy to go stale.
                const QVariantMap all = properties();
                const QString name = args[1].toString();
                if (args[0].toString() == kInterface && all.contains(name))
                    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all[name]))));
                else
                    connection.send(
                        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), name));
                return true;
            }
            // Set ends up here, as does whatever else on the Properties interface was not matched
            // above. The error reply spares the caller a wait for its time-out.
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                                     QStringLiteral("The item's properties are read-only")));
            return true;
        }
        // D-Bus lets a method call leave out its interface, so an empty one is accepted and
        // matched by member name alone.
        if (message.interface() != kInterface && !message.interface().isEmpty()) return false;
        const QString member = message.member();
        if (member == "Activate" && args.size() == 2) {
            // Answered before the signal, so the host does not wait for whatever the connected
            // slots do.
            connection.send(message.createReply());
            emit m_owner.activated(QPoint(args[0].toInt(), args[1].toInt()));
            return true;
        }
        if (member == "SecondaryActivate" || member == "ContextMenu" || member == "Scroll") {
            // No second action and no menu: the click is the item's only action.
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    QVariantMap properties() const {
        // The text goes in the title field, the one toolTipTitle() in StatusItems.cpp reads; the
        // icon, pictures and body stay empty.
        sni::ToolTip tip{QString(), {}, m_owner.m_toolTip, QString()};
        return {
            {"Category", QStringLiteral("ApplicationStatus")},
            {"Id", m_owner.m_id},
            {"Title", m_owner.m_title},
            {"Status", QStringLiteral("Active")},
            {"IconName", QString()},
            {"IconPixmap", QVariant::fromValue(pixmaps(m_owner.m_icon))},
            {"ToolTip", QVariant::fromValue(tip)},
            {"ItemIsMenu", false},
            {"Menu", QVariant::fromValue(QDBusObjectPath("/NO_DBUSMENU"))},
            {"XAyatanaLabel", m_owner.m_label},
            {"XAyatanaLabelGuide", m_owner.m_guide},
        };
    }

    // A plain reference is enough because the owner holds this object and takes it off the bus in
    // its destructor.
    StatusNotifier& m_owner;
};

// Any step that fails ends quietly and leaves m_service empty, and registerWithWatcher() then does
// nothing. Object receives *this while members are still being set up, which works because its
// constructor only keeps the reference.
StatusNotifier::StatusNotifier(const QString& id, const QString& title, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus), m_id(id), m_title(title), m_object(std::make_unique<Object>(*this)) {
    // Registered before the object goes on the bus, since answering a property read needs QtDBus
    // to know how to marshal these types.
    qDBusRegisterMetaType<sni::Pixmap>();
    qDBusRegisterMetaType<sni::Pixmaps>();
    qDBusRegisterMetaType<sni::ToolTip>();
    if (!m_bus.isConnected()) return;
    // The object goes up before the name, so a caller that finds the name also finds the item
    // behind it.
    if (!m_bus.registerVirtualObject(QString::fromLatin1(kPath), m_object.get())) return;
    const QString name =
        QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(id);
    // Process 1234 with id "app" asks for "org.kde.StatusNotifierItem-1234-app". Two items in one
    // process therefore need different ids, or the second does not get its name.
    if (m_bus.registerService(name)) m_service = name;
    // A tray that starts late or restarts knows nothing of earlier registrations, so the item
    // registers again whenever the watcher's name appears.
    m_watcher = new QDBusServiceWatcher(kWatcher, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifier::registerWithWatcher);
    // The signal covers only later arrivals; this call reaches a watcher that is already running.
    registerWithWatcher();
}

// The body runs before the members are destroyed, so the path is unregistered while m_object still
// exists.
StatusNotifier::~StatusNotifier() {
    if (!m_bus.isConnected()) return;
    m_bus.unregisterObject(QString::fromLatin1(kPath));
    if (!m_service.isEmpty()) m_bus.unregisterService(m_service);
}

// Two questions in turn: does anyone own the watcher's name, and does that watcher report a host
// that displays items? A watcher without a host gives false, as does an error or no answer within
// a second. The call blocks for that time.
bool StatusNotifier::hostPresent(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kWatcher)) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kProperties,
                                                      QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments()[0].value<QDBusVariant>().variant().toBool();
}

void StatusNotifier::registerWithWatcher() {
    if (m_service.isEmpty()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_service;
    // Not waited for, and the reply is not looked at: with no watcher running the call simply
    // fails, and m_watcher triggers a new one later.
    m_bus.asyncCall(call);
}

// Names and arguments must match the signals in kIntrospection. Without a connection nothing is
// sent, but the setters have already stored the value for later reads.
void StatusNotifier::emitSignal(const char* name, const QVariantList& arguments) {
    if (!m_bus.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                     QString::fromLatin1(name));
    signal.setArguments(arguments);
    m_bus.send(signal);
}

// Sends NewIcon on every call, even for the same picture. The signal carries no pixels; a host
// fetches IconPixmap again.
void StatusNotifier::setIcon(const QImage& image) {
    m_icon = image;
    emitSignal("NewIcon");
}

// An unchanged text sends nothing, so callers may set it repeatedly without causing bus traffic.
void StatusNotifier::setToolTip(const QString& text) {
    if (text == m_toolTip) return;
    m_toolTip = text;
    emitSignal("NewToolTip");
}

// A change in either value sends both, because XAyatanaNewLabel carries the label and the guide as
// its arguments.
void StatusNotifier::setLabel(const QString& label, const QString& guide) {
    if (label == m_label && guide == m_guide) return;
    m_label = label;
    m_guide = guide;
    emitSignal("XAyatanaNewLabel", {label, guide});
}
