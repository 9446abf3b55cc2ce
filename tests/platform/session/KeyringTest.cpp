#include "platform/session/Keyring.h"
#include "platform/files/AgentCredentials.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include "support/KeyringDaemon.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"

// The Secret Service's secret record, for storing items the way another client would.
struct RawSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
Q_DECLARE_METATYPE(RawSecret)

QDBusArgument& operator<<(QDBusArgument& a, const RawSecret& s) {
    a.beginStructure();
    a << s.session << s.parameters << s.value << s.contentType;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, RawSecret& s) {
    a.beginStructure();
    a >> s.session >> s.parameters >> s.value >> s.contentType;
    a.endStructure();
    return a;
}

namespace {

using StringMap = QMap<QString, QString>;
const QString kSecrets = "org.freedesktop.secrets";
const QString kServicePath = "/org/freedesktop/secrets";
const QString kLogin = "/org/freedesktop/secrets/collection/login";

QString noActivationConfig() { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"); }

struct Got {
    std::optional<QString> value;
    int status;
};
Got getOff(const QString& key, bool interactive = false) {
    return offMain([=] {
        auto v = Keyring::get(key, interactive);
        return Got{v, Keyring::lastStatus()};
    });
}
std::pair<bool, int> setOff(const QString& key, const QString& value) {
    return offMain([=] {
        const bool ok = Keyring::set(key, value);
        return std::pair(ok, Keyring::lastStatus());
    });
}

class PeerKeyring : public ::testing::Test {
protected:
    void SetUp() override {
        qDBusRegisterMetaType<StringMap>();
        qDBusRegisterMetaType<RawSecret>();
        QString why;
        if (!m_bus.start(&why, noActivationConfig())) GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (!m_keyring.start(m_bus.address(), &why))
            GTEST_SKIP() << "gnome-keyring-daemon did not start: " << why.toStdString();
    }

    QDBusInterface service() {
        return QDBusInterface(kSecrets, kServicePath, "org.freedesktop.Secret.Service", m_keyring.bus());
    }

    // Items for the account under our attributes, locked ones included.
    int itemCount(const QString& account) {
        const StringMap attributes{{"service", "Zorbel"}, {"account", account}};
        QDBusMessage reply = service().call("SearchItems", QVariant::fromValue(attributes));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) return -1;
        const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
        const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
        return int(unlocked.size() + locked.size());
    }

    // Stores raw bytes the way another client of the service could.
    bool storeRaw(const StringMap& attributes, const QByteArray& bytes) {
        QDBusMessage opened = service().call("OpenSession", "plain", QVariant::fromValue(QDBusVariant(QString())));
        if (opened.type() != QDBusMessage::ReplyMessage) return false;
        const auto session = opened.arguments().at(1).value<QDBusObjectPath>();
        const QVariantMap properties{{"org.freedesktop.Secret.Item.Label", "raw"},
                                     {"org.freedesktop.Secret.Item.Attributes", QVariant::fromValue(attributes)}};
        QDBusInterface collection(kSecrets, kLogin, "org.freedesktop.Secret.Collection", m_keyring.bus());
        QDBusMessage created = collection.call("CreateItem", properties,
                                               QVariant::fromValue(RawSecret{session, {}, bytes, "text/plain"}), true);
        return created.type() == QDBusMessage::ReplyMessage;
    }

    bool lockLogin() {
        QDBusMessage reply =
            service().call("Lock", QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLogin)}));
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    PrivateBus m_bus;
    KeyringDaemon m_keyring;
};

} // namespace

TEST_F(PeerKeyring, StoreReadReplaceAndRemove) {
    auto got = getOff("ai.token");
    EXPECT_FALSE(got.value.has_value());
    EXPECT_EQ(got.status, Keyring::NotFound);

    const QString secret = QString::fromUtf8("s3cret ✓ ünï \"quoted\"");
    EXPECT_EQ(setOff("ai.token", secret), std::pair(true, int(Keyring::Success)));
    got = getOff("ai.token");
    EXPECT_EQ(got.value, secret);
    EXPECT_EQ(got.status, Keyring::Success);

    // A second store replaces the item instead of adding one beside it.
    EXPECT_TRUE(setOff("ai.token", "second").first);
    EXPECT_EQ(getOff("ai.token").value, "second");
    EXPECT_EQ(itemCount("ai.token"), 1);

    EXPECT_TRUE(setOff("other.token", "keep").first);
    EXPECT_EQ(setOff("ai.token", ""), std::pair(true, int(Keyring::Success)));
    got = getOff("ai.token");
    EXPECT_FALSE(got.value.has_value());
    EXPECT_EQ(got.status, Keyring::NotFound);
    EXPECT_EQ(itemCount("ai.token"), 0);
    EXPECT_EQ(getOff("other.token").value, "keep");

    // Removing what was never stored is no failure.
    EXPECT_TRUE(setOff("never.stored", "").first);
}

TEST_F(PeerKeyring, LockedKeyringIsNeitherOpenedNorReportedAsCleared) {
    ASSERT_TRUE(setOff("faceUnlock.password", "pw").first);
    ASSERT_TRUE(lockLogin());
    QElapsedTimer t;
    t.start();
    const auto got = getOff("faceUnlock.password");
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(got.value.has_value());
    EXPECT_EQ(got.status, Keyring::InteractionNeeded);
    // The item cannot be removed while locked, so removal must not claim it worked.
    EXPECT_EQ(setOff("faceUnlock.password", ""), std::pair(false, int(Keyring::InteractionNeeded)));
    EXPECT_EQ(itemCount("faceUnlock.password"), 1);
}

TEST_F(PeerKeyring, ReadsOnlyItsOwnTextItems) {
    ASSERT_TRUE(storeRaw({{"xdg:schema", "org.lumbra.Password"}, {"service", "Zorbel"}, {"account", "bad.token"}},
                         QByteArray("\xff\xfe not text", 11)));
    auto got = getOff("bad.token");
    EXPECT_FALSE(got.value.has_value());
    EXPECT_EQ(got.status, Keyring::InvalidData);

    // Same service and account filed by another program under its own schema.
    ASSERT_TRUE(
        storeRaw({{"xdg:schema", "org.example.Other"}, {"service", "Zorbel"}, {"account", "foreign.token"}}, "theirs"));
    got = getOff("foreign.token");
    EXPECT_FALSE(got.value.has_value());
    EXPECT_EQ(got.status, Keyring::NotFound);

    ASSERT_TRUE(storeRaw({{"xdg:schema", "org.lumbra.Password"}, {"service", "Zorbel"}, {"account", "raw.token"}},
                         "plain text"));
    EXPECT_EQ(getOff("raw.token").value, "plain text");
}

TEST_F(PeerKeyring, ReadsTheAgentsOwnSignInItem) {
    const auto read = [] { return offMain([] { return AgentCredentials::readSecretService(); }); };
    EXPECT_FALSE(read());
    ASSERT_TRUE(storeRaw({{"xdg:schema", "org.example.Agent"}, {"service", "Claude Code-credentials"}},
                         R"({"claudeAiOauth":{"accessToken":"agent-token","expiresAt":1800000000000,)"
                         R"("subscriptionType":"max"}})"));
    const auto signIn = read();
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->token, "agent-token");
    EXPECT_EQ(signIn->plan, "max");
    // Our own items stay out of it.
    EXPECT_EQ(offMain([] { return Keyring::foreign("Zorbel"); }), std::nullopt);
}

TEST(PeerKeyringNoService, BusWithoutSecretServiceIsUnavailable) {
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, noActivationConfig())) GTEST_SKIP() << "no private session bus: " << why.toStdString();
    const auto got = getOff("ai.token");
    EXPECT_FALSE(got.value.has_value());
    EXPECT_EQ(got.status, Keyring::Unavailable);
    EXPECT_EQ(setOff("ai.token", "x"), std::pair(false, int(Keyring::Unavailable)));
    EXPECT_EQ(setOff("ai.token", ""), std::pair(false, int(Keyring::Unavailable)));
}

TEST(Keyring, NoSessionBusIsUnavailableAndStatusStaysPerThread) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumbra-test-bus");
    const auto got = getOff("ai.token");
    EXPECT_FALSE(got.value.has_value());
    EXPECT_EQ(got.status, Keyring::Unavailable);
    EXPECT_EQ(setOff("ai.token", "x"), std::pair(false, int(Keyring::Unavailable)));
    EXPECT_EQ(Keyring::lastStatus(), Keyring::Success);
}
