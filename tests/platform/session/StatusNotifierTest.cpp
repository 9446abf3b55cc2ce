// Our own tray item on a private session bus, read the way a tray host reads it: a watcher served
// by the test on a thread of its own (as a host is another process), properties read over the
// bus, the label's signal caught by a match rule.
#include "platform/session/StatusNotifier.h"
#include "app/MenuBarItem.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Plays both ends of the tray protocol on one bus: the host connection acts as the desktop, and
// the items connection carries the item under test. The item lives on the test's thread, so each
// read from the host side is sent without blocking and the event loop turns until the answer is
// in. The watcher answers on its own thread, so it can reply even while the test's thread is busy
// in a call. The tests place the watcher before the item, after it, or nowhere, and cover both
// StatusNotifier and the TrayLabelItem built on it.
const QString kWatcherName = "org.kde.StatusNotifierWatcher";

// A watcher with a host: answers the host question and keeps the names items register.
class Watcher : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Runs on the watcher's thread, while names() is called from the test's; the mutex guards the
    // list they share.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // The property asked for is not looked at: every Get is answered with true.
        if (message.member() == "Get") {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(true))));
            return true;
        }
        if (message.member() == "RegisterStatusNotifierItem" && message.arguments().size() == 1) {
            QMutexLocker lock(&mutex);
            // Stored before the reply goes out, so a caller that has its reply can count on the
            // name being listed.
            registered << message.arguments()[0].toString();
            connection.send(message.createReply());
            return true;
        }
        return false;
    }
    // Returns a copy made under the lock, which the caller can search while new names are added.
    QStringList names() {
        QMutexLocker lock(&mutex);
        return registered;
    }

private:
    QMutex mutex;
    QStringList registered;
};

// Collects the label signals the item sends.
class LabelSignals : public QObject {
    Q_OBJECT
public:
    QList<QStringList> seen;
public slots:
    // The signal is connected by its text signature, so the two string parameters here must match
    // the SLOT text in the test.
    void newLabel(const QString& label, const QString& guide) { seen << QStringList{label, guide}; }
};

// An a(iiay) of pictures: width, height, bytes.
QList<std::tuple<int, int, QByteArray>> pictures(const QDBusArgument& arg) {
    QList<std::tuple<int, int, QByteArray>> out;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray b;
        arg.beginStructure();
        arg >> w >> h >> b;
        arg.endStructure();
        out << std::make_tuple(w, h, b);
    }
    arg.endArray();
    return out;
}

// Two connections give the host and the item different unique names, so a message between them
// crosses the bus as it would between two programs.
struct StatusNotifierPeer : ::testing::Test {
    PrivateBus bus;
    QDBusConnection host{QString()};
    QDBusConnection items{QString()};
    Watcher watcher;
    QThread watcherThread;

    void SetUp() override {
        LUMBRA_REQUIRE_PRIVATE_BUS(bus);
        host = QDBusConnection::connectToBus(bus.address(), "sni-test-host");
        items = QDBusConnection::connectToBus(bus.address(), "sni-test-items");
        ASSERT_TRUE(host.isConnected() && items.isConnected());
        watcherThread.start();
        // From here on the watcher's messages are handled in that thread's event loop. The move
        // has to be made from the thread that currently owns the object, which is this one.
        watcher.moveToThread(&watcherThread);
    }
    void TearDown() override {
        // Taken off the bus first, so no new message is aimed at a thread that is about to stop.
        // Tests that never served the watcher pass through here as well.
        host.unregisterObject("/StatusNotifierWatcher");
        watcherThread.quit();
        // The thread must have ended before the members go: destroying a QThread that still runs
        // aborts the program.
        watcherThread.wait();
        QDBusConnection::disconnectFromBus("sni-test-host");
        QDBusConnection::disconnectFromBus("sni-test-items");
    }
    void serveWatcher() {
        // The name comes last, because its appearance is what tells items that a watcher is there
        // to register with.
        ASSERT_TRUE(host.registerVirtualObject("/StatusNotifierWatcher", &watcher));
        ASSERT_TRUE(host.registerService(kWatcherName));
    }
    // A property of the item as a host reads it; the item answers on this thread meanwhile.
    QVariant property(const QString& service, const QString& name) {
        QDBusMessage get =
            QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
        get << "org.kde.StatusNotifierItem" << name;
        QDBusPendingCall pending = host.asyncCall(get, 10000);
        // Longer than the call's own ten seconds, so the call ends first, with a reply or a
        // time-out error.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000));
        const QDBusMessage reply = pending.reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        // The value arrives wrapped in a variant, as Get defines it, and is unwrapped here for the
        // caller.
        return reply.arguments()[0].value<QDBusVariant>().variant();
    }
    // Hands back the whole reply, errors included, so that a test can check its type.
    QDBusMessage call(const QString& service, const QString& member, const QVariantList& args) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", member);
        m.setArguments(args);
        QDBusPendingCall pending = host.asyncCall(m, 10000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000));
        return pending.reply();
    }
};

} // namespace

TEST_F(StatusNotifierPeer, AHostReadsTheLabelTooltipAndIconAndSeesTheLabelChange) {
    serveWatcher();
    ASSERT_TRUE(StatusNotifier::hostPresent(items));
    StatusNotifier item("calendar", "Calendar", items);
    ASSERT_FALSE(item.serviceName().isEmpty());
    // The constructor can return before the watcher has the name, so the list is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.names().contains(item.serviceName()); }, 10000));
    const QString service = item.serviceName();

    LabelSignals caught;
    // Connected before the first setLabel so that its signal is caught. The empty service accepts
    // any sender; path, interface and member narrow the match.
    ASSERT_TRUE(host.connect(QString(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "XAyatanaNewLabel",
                             &caught, SLOT(newLabel(QString, QString))));
    item.setLabel(QString::fromUtf8("Standup · in 25m"), QString::fromUtf8("Standup · in 25m"));
    item.setToolTip(QString::fromUtf8("Standup · in 25m"));
    QImage icon(4, 2, QImage::Format_ARGB32);
    // qRgba takes red, green, blue and then alpha, so alpha is 0x40 here although it comes first
    // in the bytes checked below. The format is not premultiplied, so the colours are stored
    // unscaled.
    icon.fill(qRgba(0x10, 0x20, 0x30, 0x40));
    item.setIcon(icon);

    EXPECT_EQ(property(service, "XAyatanaLabel").toString(), QString::fromUtf8("Standup · in 25m"));
    EXPECT_EQ(property(service, "XAyatanaLabelGuide").toString(), QString::fromUtf8("Standup · in 25m"));
    EXPECT_EQ(property(service, "Id").toString(), "calendar");
    EXPECT_EQ(property(service, "Status").toString(), "Active");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caught.seen.isEmpty(); }, 10000));
    EXPECT_EQ(caught.seen[0],
              (QStringList{QString::fromUtf8("Standup · in 25m"), QString::fromUtf8("Standup · in 25m")}));

    // The tooltip's title, for hosts that ignore the label.
    const QDBusArgument tip = property(service, "ToolTip").value<QDBusArgument>();
    // The structure holds an icon name, an array of pictures, a title and a text, and its fields
    // can only be read in that order, even the unused ones.
    QString tipIcon, tipTitle, tipText;
    tip.beginStructure();
    tip >> tipIcon;
    EXPECT_TRUE(pictures(tip).isEmpty());
    tip >> tipTitle >> tipText;
    tip.endStructure();
    EXPECT_EQ(tipTitle, QString::fromUtf8("Standup · in 25m"));

    // The picture in network byte order: alpha, red, green, blue.
    const auto icons = pictures(property(service, "IconPixmap").value<QDBusArgument>());
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(std::get<0>(icons[0]), 4);
    EXPECT_EQ(std::get<1>(icons[0]), 2);
    // Four by two pixels at four bytes each make 32 bytes, with no padding between the rows.
    ASSERT_EQ(std::get<2>(icons[0]).size(), 4 * 2 * 4);
    EXPECT_EQ(std::get<2>(icons[0]).left(4), QByteArray("\x40\x10\x20\x30", 4));

    // Setting the same label again sends nothing; a new one is sent once.
    item.setLabel(QString::fromUtf8("Standup · in 25m"), QString::fromUtf8("Standup · in 25m"));
    item.setLabel("now", "now");
    // Signals keep their order on the bus, so a repeated label would have come before "now".
    ASSERT_TRUE(QTest::qWaitFor([&] { return caught.seen.size() >= 2; }, 10000));
    // Three setLabel calls have been made by now, and only the first and the last may have sent a
    // signal.
    EXPECT_EQ(caught.seen.size(), 2);
    EXPECT_EQ(caught.seen[1], (QStringList{"now", "now"}));
    EXPECT_EQ(property(service, "XAyatanaLabel").toString(), "now");

    // Unknown properties are errors, not empty answers.
    QDBusMessage get =
        QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
    get << "org.kde.StatusNotifierItem"
        << "NoSuchThing";
    QDBusPendingCall pending = host.asyncCall(get, 10000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000));
    EXPECT_EQ(pending.reply().type(), QDBusMessage::ErrorMessage);
}

// With a host present the item is published over the bus and the toolkit icon is not created; the
// last but one test shows the reverse.
TEST_F(StatusNotifierPeer, TheCalendarItemPublishesItsLabelAndAHostClickRunsIt) {
    serveWatcher();
    TrayLabelItem tray(items);
    ASSERT_TRUE(tray.notifier());
    EXPECT_FALSE(tray.status()) << "no second icon through the toolkit";
    int clicks = 0;
    tray.setClick([&] { ++clicks; });
    const QString service = tray.notifier()->serviceName();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.names().contains(service); }, 10000));

    const struct {
        QString title;
        QString label;
        QString tip;
    } cases[] = {
        {QString::fromUtf8(" Standup · in 25m"), QString::fromUtf8("Standup · in 25m"),
         QString::fromUtf8("Standup · in 25m")},
        {" in 2h 5m", "in 2h 5m", "in 2h 5m"},
        {"", "", "Calendar"},
    };
    for (const auto& c : cases) {
        // The leading space is cut from both label and tooltip: " in 2h 5m" must be read back as
        // "in 2h 5m".
        tray.setTitle(c.title);
        EXPECT_EQ(property(service, "XAyatanaLabel").toString(), c.label) << c.title.toStdString();
        EXPECT_EQ(tray.notifier()->toolTip(), c.tip) << c.title.toStdString();
    }
    // The two numbers are the click's screen position, which the protocol passes along; the
    // handler set above takes no position.
    EXPECT_EQ(call(service, "Activate", {12, 34}).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 10000));
    EXPECT_EQ(call(service, "ContextMenu", {12, 34}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(clicks, 1) << "the item has no menu, and the secondary click is not the click";
}

TEST_F(StatusNotifierPeer, WithoutAWatcherTheToolkitIconCarriesTheTooltip) {
    EXPECT_FALSE(StatusNotifier::hostPresent(items));
    TrayLabelItem tray(items);
    EXPECT_FALSE(tray.notifier());
    ASSERT_TRUE(tray.status());
    // The toolkit icon has no label to set, so the title shows up as its tooltip, trimmed in the
    // same way.
    tray.setTitle(" now");
    EXPECT_EQ(tray.status()->toolTip(), "now");
}

// The item is built while nobody owns the watcher's name, so it can be registered only by noticing
// the name appear later.
TEST_F(StatusNotifierPeer, AWatcherThatComesLaterIsToldOfTheItem) {
    StatusNotifier item("calendar", "Calendar", items);
    ASSERT_FALSE(item.serviceName().isEmpty());
    serveWatcher();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.names().contains(item.serviceName()); }, 10000));
}

#include "StatusNotifierTest.moc"
