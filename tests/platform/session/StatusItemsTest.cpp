// Tray items on a private session bus: a watcher served by the test, items served by small
// Python peers (another process each, as real tray icons are) and one by the test itself.
#include "platform/session/StatusItems.h"
#include "home/MenuBarCard.h"
#include "support/PrivateBus.h"
#include "ui/TextLine.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Lists and activates tray items that belong to other processes, through the same bus calls a
// desktop makes. Peers start first, because the watcher has to be given the names they print; the
// listing then runs on a worker while this thread keeps its event loop turning, since the watcher
// and the test's own item answer from here. The same listing feeds a MenuBarCard, whose click
// travels back to the peer and is read from its output. The title, naming and missing-host rules
// are checked on plain values with no bus.
const QString kPeer = LUMBRA_SOURCE_DIR "/tests/peers/fake_status_item.py";
const QString kPython = "/usr/bin/python3";

// Answers Get and GetAll of one interface with fixed properties.
class Properties : public QDBusVirtualObject {
public:
    Properties(QString interface, QVariantMap values)
        : m_interface(std::move(interface)), m_values(std::move(values)) {}
    QString introspect(const QString&) const override { return {}; }
    // True tells Qt that a reply has been sent; after false Qt itself answers the caller with an
    // error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.DBus.Properties") return false;
        if (message.member() == "GetAll") {
            connection.send(message.createReply(QVariant::fromValue(m_values)));
            return true;
        }
        // Get carries the interface and then the property name, so the count is checked before
        // argument 1 is read.
        if (message.member() == "Get" && message.arguments().size() == 2 &&
            m_values.contains(message.arguments()[1].toString())) {
            // The standard reply to Get is a variant. Without the QDBusVariant wrapper a string
            // would go out as a bare string and not match what callers unpack.
            connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(m_values[message.arguments()[1].toString()]))));
            return true;
        }
        // Reached for an unknown property name, and equally for Set or any other member of the
        // properties interface.
        connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownProperty", "no such property"));
        return true;
    }

private:
    QString m_interface;
    QVariantMap m_values;
};

// registerVirtualObject takes no ownership, so the fixture holds the watcher and the item for as
// long as the bus may call them.
struct StatusItemsPeer : ::testing::Test {
    PrivateBus bus;
    QDBusConnection own{QString()};
    std::vector<std::unique_ptr<QProcess>> peers;
    std::unique_ptr<Properties> watcher;
    std::unique_ptr<Properties> ownItem;

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        // A missing interpreter also gives a non-zero result, so it leads to the same skip.
        if (QProcess::execute(kPython, {"-c", "import dbus, gi"}) != 0) GTEST_SKIP() << "python3-dbus is not installed";
        own = QDBusConnection::connectToBus(bus.address(), "status-items-test");
        ASSERT_TRUE(own.isConnected());
    }
    void TearDown() override {
        for (auto& p : peers) {
            p->kill();
            // Waiting after the kill reaps the process before its QProcess is destroyed.
            p->waitForFinished(3000);
        }
        QDBusConnection::disconnectFromBus("status-items-test");
    }
    // Starts an item peer; its unique name, or empty.
    QString item(const QString& name, const QByteArray& props, bool silent = false) {
        auto p = std::make_unique<QProcess>();
        // Only the error channel goes to the test's own output; standard output stays readable for
        // the lines parsed below.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{kPeer, "--name", name, "--props", QString::fromUtf8(props)};
        if (silent) args << "--silent";
        p->start(kPython, args);
        if (!p->waitForStarted(5000)) return {};
        QString unique;
        const bool ready = QTest::qWaitFor(
            [&] {
                // canReadLine holds back a half-written line until the rest arrives. Lines before
                // the ready line are read and dropped.
                while (p->canReadLine()) {
                    const QString line = QString::fromUtf8(p->readLine()).trimmed();
                    if (line.startsWith("ready ")) unique = line.mid(6);
                }
                return !unique.isEmpty();
            },
            10000);
        // Kept even when it never got ready, so that TearDown kills it. Peers sit in the order
        // they were started, which is the index linesOf takes.
        peers.push_back(std::move(p));
        return ready ? unique : QString();
    }
    // Takes the complete lines that have already arrived and does not wait; a second call returns
    // only newer ones.
    QStringList linesOf(size_t peer) {
        QStringList out;
        while (peers[peer]->canReadLine()) out << QString::fromUtf8(peers[peer]->readLine()).trimmed();
        return out;
    }
    void serveWatcher(const QStringList& registered) {
        watcher = std::make_unique<Properties>(
            "org.kde.StatusNotifierWatcher",
            QVariantMap{{"RegisteredStatusNotifierItems", registered}, {"IsStatusNotifierHostRegistered", true}});
        // The object is registered before the name, so a client that sees the name can already
        // read the properties.
        ASSERT_TRUE(own.registerVirtualObject("/StatusNotifierWatcher", watcher.get()));
        ASSERT_TRUE(own.registerService(StatusItems::kWatcher));
    }
    // Lists on a worker (the test's own objects answer on this thread meanwhile).
    StatusItems::Listing listing(qint64 ownPid) {
        StatusItems::Listing result;
        bool done = false;
        const QString address = bus.address();
        // The address is copied, while the result and the flag are references into this frame,
        // which the wait below keeps in place.
        QThreadPool::globalInstance()->start([&, address] {
            QDBusConnection c = QDBusConnection::connectToBus(address, "status-items-lister");
            result = StatusItems::list(c, ownPid);
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
        // Frees the name, so a second listing in the same test opens a new connection.
        QDBusConnection::disconnectFromBus("status-items-lister");
        return result;
    }
};

} // namespace

// The item's title wins, then a tool tip that could be read, then the program's name. An optional
// without a value means the tool tip was not read, which differs from one that is empty: the empty
// one stops the search and shows nothing.
TEST(StatusItemsTitle, TheTitleRuleFallsBackInOrder) {
    const struct {
        const char* title;
        std::optional<QString> toolTip;
        std::optional<QString> app;
        const char* shown;
    } cases[] = {
        {"Mail", QString("Inbox"), QString("Thunderbird"), "Mail"},
        {"", QString("Inbox"), QString("Thunderbird"), "Inbox"},
        {"", QString(""), QString("Thunderbird"), ""}, // a tool tip that reads, even empty
        {"", std::nullopt, QString("Thunderbird"), "Thunderbird"},
        {"", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        StatusItems::Item item;
        item.title = c.title;
        item.toolTipTitle = c.toolTip;
        EXPECT_EQ(StatusItems::shownTitle(item, c.app), c.shown)
            << c.title << " / " << c.toolTip.value_or("-").toStdString();
    }
    // A registered entry is split at its first slash; an entry without one is a bare service name
    // and gets the standard item path.
    EXPECT_EQ(StatusItems::address(":1.5/org/ayatana/NotificationItem/x"),
              std::make_pair(QString(":1.5"), QString("/org/ayatana/NotificationItem/x")));
    EXPECT_EQ(StatusItems::address("org.example.Tray"),
              std::make_pair(QString("org.example.Tray"), QString("/StatusNotifierItem")));
}

// No peer and no watcher is started, so nobody owns the watcher's name on this bus.
TEST_F(StatusItemsPeer, WithoutAWatcherThereIsNoHost) {
    const StatusItems::Listing l = listing(getpid());
    EXPECT_FALSE(l.host);
    EXPECT_TRUE(l.items.isEmpty());
}

TEST_F(StatusItemsPeer, ListsOtherProgramsItemsSkippingOursAndTheSilentOne) {
    const QString mail = item("org.test.Mail", R"({"Id": "mail", "Title": "Mail", "IconName": "mail-unread"})");
    const QString tip = item("org.test.Tip", R"({"Id": "tip", "Title": "", "ToolTip": "Backups"})");
    const QString silent = item("org.test.Silent", "{}", true);
    const QString bare = item("org.test.Bare", R"({"Id": "bare"})");
    ASSERT_FALSE(mail.isEmpty());
    ASSERT_FALSE(tip.isEmpty());
    ASSERT_FALSE(silent.isEmpty());
    ASSERT_FALSE(bare.isEmpty());
    // Served from this process, so the bus reports our own pid for it, the value passed to listing
    // as the one to leave out.
    ownItem =
        std::make_unique<Properties>("org.kde.StatusNotifierItem", QVariantMap{{"Id", "ours"}, {"Title", "Ours"}});
    ASSERT_TRUE(own.registerVirtualObject("/StatusNotifierItem", ownItem.get()));
    // The entries mix both forms, a unique name with a path and a bare well-known name. Their
    // order matters: with ours and the silent one removed, mail, tip and bare must remain in that
    // order.
    serveWatcher({own.baseService() + "/StatusNotifierItem", mail + "/StatusNotifierItem", "org.test.Silent",
                  "org.test.Tip", bare + "/StatusNotifierItem"});

    QElapsedTimer clock;
    clock.start();
    const StatusItems::Listing l = listing(getpid());
    EXPECT_LT(clock.elapsed(), 3000); // the silent item costs one time-out, not the default 25 s
    EXPECT_TRUE(l.host);
    QStringList ids, titles;
    for (const auto& i : l.items) {
        ids << i.id;
        titles << StatusItems::shownTitle(i, QString("App"));
    }
    EXPECT_EQ(ids, (QStringList{"mail", "tip", "bare"}));
    // One title from each step of the rule: Mail has a title, tip has only a tool tip, and bare
    // has neither and takes the name passed in.
    EXPECT_EQ(titles, (QStringList{"Mail", "Backups", "App"}));
    ASSERT_EQ(l.items.size(), 3);
    EXPECT_EQ(l.items[0].iconName, "mail-unread");
    // The service stays as it was registered, not turned into the peer's unique name.
    EXPECT_EQ(l.items[1].service, "org.test.Tip");
    EXPECT_EQ(l.items[1].path, "/StatusNotifierItem");
    EXPECT_GT(l.items[0].pid, 0);
    EXPECT_NE(l.items[0].pid, getpid());

    // Listed for someone else, our own item is an item like any other.
    QStringList all;
    // No item here belongs to process 1, so nothing is left out as our own and ours returns at its
    // registered place. The loop keeps the temporary Listing alive until it ends.
    for (const auto& i : listing(1).items) all << i.id;
    EXPECT_EQ(all, (QStringList{"ours", "mail", "tip", "bare"}));
}

TEST_F(StatusItemsPeer, TheMenuBarCardShowsTheItemsAndAClickActivatesOne) {
    const QString mail = item("org.test.Mail", R"({"Id": "mail", "Title": "Mail"})");
    ASSERT_FALSE(mail.isEmpty());
    serveWatcher({mail + "/StatusNotifierItem"});
    const QString address = bus.address();
    std::atomic<int> listings = 0;
    MenuBarCard card(
        [address, &listings] {
            ++listings;
            // Asking again under the same name returns the connection that is already open, so
            // repeated listings share one.
            QDBusConnection c = QDBusConnection::connectToBus(address, "menu-bar-card");
            // The resolver finds no program for any pid, so the button's text can only come from
            // the item's own title.
            return MenuBarCard::named(StatusItems::list(c, getpid()), [](qint64) { return std::nullopt; });
        },
        [this](const MenuExtra& e) { StatusItems::activate(e.item, own); });
    EXPECT_EQ(card.title(), "Menu Bar");
    EXPECT_EQ(card.icon(), "menubar.rectangle");
    EXPECT_FALSE(card.hasAction());
    card.resize(300, 160);
    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.buttons().isEmpty(); }, 10000));
    EXPECT_FALSE(card.hint()->isVisible());
    ASSERT_EQ(card.buttons().size(), 1);
    EXPECT_EQ(card.buttons()[0]->toolTip(), "Mail");
    QTest::mouseClick(card.buttons()[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Gives the pipe up to 50 ms in each round; the peer prints its line only after the
            // click has crossed the bus.
            peers[0]->waitForReadyRead(50);
            return peers[0]->canReadLine();
        },
        5000));
    EXPECT_EQ(linesOf(0), QStringList{"activate 0 0"});

    // Hidden, the card lists no more; shown again it lists at once.
    card.hide();
    // Taken once the card is hidden and its loop is checked as stopped, so a higher count points
    // to the second show.
    const int before = listings;
    EXPECT_FALSE(card.loop().running());
    card.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listings > before; }, 5000));
}

TEST(MenuBarCardNaming, AnItemTakesItsProgramsNameAndIconBeforeItsOwn) {
    StatusItems::Listing listing;
    listing.host = true;
    const auto item = [](qint64 pid, const char* title, const char* icon) {
        StatusItems::Item i;
        i.pid = pid;
        i.title = title;
        i.iconName = icon;
        return i;
    };
    // Title and icon follow opposite orders. Pid 10 has no title and takes both from Mail; 11
    // takes the name Backup but keeps own-b, as that program has no icon; 12 keeps its own title
    // Sync over Backup; 0 matches no program and keeps an empty title with own-d.
    listing.items = {item(10, "", "own-a"), item(11, "", "own-b"), item(12, "Sync", "own-c"), item(0, "", "own-d")};
    RunningApps::App mail;
    mail.name = "Mail";
    mail.iconName = "mail-app";
    RunningApps::App noIcon;
    noIcon.name = "Backup";
    const MenuExtras extras = MenuBarCard::named(listing, [&](qint64 pid) -> std::optional<RunningApps::App> {
        if (pid == 10) return mail;
        if (pid == 11 || pid == 12) return noIcon;
        return std::nullopt;
    });
    EXPECT_TRUE(extras.host);
    ASSERT_EQ(extras.extras.size(), 4);
    const std::pair<const char*, const char*> expected[] = {
        {"Mail", "mail-app"}, {"Backup", "own-b"}, {"Sync", "own-c"}, {"", "own-d"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(extras.extras[i].title, expected[i].first) << i;
        EXPECT_EQ(extras.extras[i].iconName, expected[i].second) << i;
    }
}

TEST(MenuBarCardHost, WithoutATrayHostTheCardSaysWhy) {
    // A default MenuExtras reports no host, and that, rather than an empty list of items, is what
    // brings up the hint.
    MenuBarCard card([] { return MenuExtras{}; }, [](const MenuExtra&) {});
    card.resize(300, 160);
    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.hint()->isVisible(); }, 5000));
    EXPECT_EQ(card.hint()->text(), "No tray host on this desktop");
    EXPECT_TRUE(card.buttons().isEmpty());
}
