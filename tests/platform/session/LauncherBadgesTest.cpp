// Launcher badges from Update signals sent with gdbus on a private session bus, and the Unread
// card over them.
#include "platform/session/LauncherBadges.h"
#include "home/UnreadCard.h"
#include "support/PrivateBus.h"
#include "support/TestFiles.h"
#include "ui/TextLine.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct LauncherBadgesPeer : ::testing::Test {
    PrivateBus bus;
    QDBusConnection conn{QString()};
    std::unique_ptr<LauncherBadges> badges;

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (QStandardPaths::findExecutable("gdbus").isEmpty()) GTEST_SKIP() << "gdbus is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "launcher-badges-test");
        ASSERT_TRUE(conn.isConnected());
        badges = std::make_unique<LauncherBadges>();
        ASSERT_TRUE(badges->start(conn));
        EXPECT_TRUE(badges->listening());
    }
    void TearDown() override {
        badges.reset();
        QDBusConnection::disconnectFromBus("launcher-badges-test");
    }
    // Sends one Update the way programs do, from another process, and waits for the change it makes.
    void emitUpdate(const QString& uri, const QString& props) {
        QSignalSpy changed(badges.get(), &LauncherBadges::changed);
        const int rc = QProcess::execute("gdbus", {"emit", "--session", "--object-path", "/com/example/Badge",
                                                   "--signal", "com.canonical.Unity.LauncherEntry.Update", uri, props});
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 5000)) << uri.toStdString();
    }
    QStringList shown() const {
        QStringList out;
        for (const auto& b : badges->badges()) out << b.desktopID + "=" + QString::number(b.count);
        return out;
    }
};

} // namespace

TEST(LauncherBadgesModel, UpdatesMergeAndOnlyValidDesktopIdsCount) {
    LauncherBadges b;
    QSignalSpy changed(&b, &LauncherBadges::changed);
    b.update("application://mail.desktop", {{"count", qint64(3)}});
    EXPECT_TRUE(b.badges().isEmpty()); // not visible yet
    EXPECT_TRUE(changed.isEmpty());
    b.update("application://mail.desktop", {{"count-visible", true}});
    ASSERT_EQ(b.badges().size(), 1);
    EXPECT_EQ(b.badges()[0].desktopID, "mail");
    EXPECT_EQ(b.badges()[0].count, 3);
    EXPECT_EQ(changed.size(), 1);
    b.update("application://chat.desktop", {{"count", qint64(0)}, {"count-visible", true}});
    EXPECT_EQ(b.badges().size(), 1); // a zero count is no badge
    for (const char* bad : {"application://../../etc/passwd.desktop", "file:///x.desktop", "application://.desktop",
                            "application://a b.desktop", "application://.hidden.desktop"})
        b.update(bad, {{"count", qint64(1)}, {"count-visible", true}});
    EXPECT_EQ(b.badges().size(), 1);
    EXPECT_EQ(LauncherBadges::desktopID("application://org.gnome.Evolution.desktop"), "org.gnome.Evolution");
}

TEST_F(LauncherBadgesPeer, SignalsAddAndRemoveBadgesInFirstAnnouncedOrder) {
    emitUpdate("application://mail.desktop", "{'count': <int64 3>, 'count-visible': <true>}");
    emitUpdate("application://chat.desktop", "{'count': <int64 12>, 'count-visible': <true>}");
    EXPECT_EQ(shown(), (QStringList{"mail=3", "chat=12"}));
    emitUpdate("application://mail.desktop", "{'count-visible': <false>}");
    EXPECT_EQ(shown(), QStringList{"chat=12"});
    emitUpdate("application://mail.desktop", "{'count': <int64 5>, 'count-visible': <true>}");
    EXPECT_EQ(shown(), (QStringList{"mail=5", "chat=12"})); // its place is where it first came
}

TEST_F(LauncherBadgesPeer, TheUnreadCardShowsTheFirstFourWithTheirEntriesNames) {
    writeFile(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/lumbra-test-mail.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Mail\nExec=true\nIcon=mail-unread\n");
    UnreadBadge opened;
    UnreadCard card([this] { return UnreadCard::listFrom(*badges); }, [&](const UnreadBadge& b) { opened = b; });
    EXPECT_EQ(card.title(), "Unread");
    EXPECT_EQ(card.icon(), "envelope.badge");
    card.resize(300, 200);
    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.caughtUp()->isVisible(); }, 5000));
    EXPECT_EQ(card.caughtUp()->text(), "All caught up");
    EXPECT_FALSE(card.noBus()->isVisible());

    emitUpdate("application://lumbra-test-mail.desktop", "{'count': <int64 3>, 'count-visible': <true>}");
    for (const char* id : {"b", "c", "d", "e", "f"})
        emitUpdate(QString("application://%1.desktop").arg(id), "{'count': <int64 1>, 'count-visible': <true>}");
    // The card lists again when it is shown anew.
    card.hide();
    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.rows().size() == UnreadCard::kShown; }, 5000));
    EXPECT_FALSE(card.caughtUp()->isVisible());
    EXPECT_EQ(card.names()[0]->text(), "Test Mail"); // from its desktop entry
    EXPECT_EQ(card.counts()[0]->text(), "3");
    EXPECT_EQ(card.names()[1]->text(), "b"); // no entry: the id
    EXPECT_EQ(card.names()[3]->text(), "d");
    QTest::mouseClick(card.rows()[0], Qt::LeftButton);
    EXPECT_EQ(opened.desktopID, "lumbra-test-mail");
    ASSERT_TRUE(opened.entry.has_value());
    EXPECT_EQ(opened.entry->command, QStringList{"true"});
}

TEST(UnreadCardOpen, WithoutARunningProgramTheBadgeLaunchesItsEntry) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath("started");
    UnreadBadge badge;
    badge.desktopID = "lumbra-test-opened";
    badge.entry =
        DesktopEntries::parse(badge.desktopID, dir.filePath("x.desktop"),
                              "[Desktop Entry]\nType=Application\nName=Opened\nExec=touch " + marker.toUtf8() + "\n");
    ASSERT_TRUE(badge.entry.has_value());
    UnreadCard::openBadge(badge);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 5000));

    UnreadBadge bare; // no entry: nothing to start, nothing crashes
    bare.desktopID = "lumbra-test-missing";
    UnreadCard::openBadge(bare);
}

TEST(UnreadCardBus, WithoutTheSignalTheCardGivesTheReason) {
    LauncherBadges idle; // never started
    UnreadCard card([&] { return UnreadCard::listFrom(idle); }, [](const UnreadBadge&) {});
    card.resize(300, 200);
    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.noBus()->isVisible(); }, 5000));
    EXPECT_EQ(card.noBus()->text(), "Badges are not available without a session bus");
    EXPECT_FALSE(card.caughtUp()->isVisible());
}
