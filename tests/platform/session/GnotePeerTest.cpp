// "Save to Notes" into a real gnote: started by a private session bus on a private X display, with
// its home, data and settings in a temporary folder, and read back over its remote control and
// from the note file it writes.
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/session/Gnote.h"
#include "quicktools/notes/Notes.h"
#include "support/PrivateBus.h"
#include "support/XvfbSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The variables gnote finds its home, data and settings by, set for the test and put back after.
class ScopedEnvironment {
public:
    void set(const char* name, const QByteArray& value) {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool had;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

struct GnotePeer : ::testing::Test {
    QTemporaryDir home;
    ScopedEnvironment env;
    XvfbSession display;
    PrivateBus bus;
    QDBusConnection connection{QString()};

    void SetUp() override {
        if (QStandardPaths::findExecutable("gnote").isEmpty()) GTEST_SKIP() << "gnote is not installed";
        ASSERT_TRUE(home.isValid());
        env.set("HOME", home.path().toUtf8());
        env.set("XDG_DATA_HOME", home.filePath("data").toUtf8());
        env.set("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        env.set("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
        env.set("GSETTINGS_BACKEND", "memory");
        QString why;
        if (!display.start(&why, {800, 600})) GTEST_SKIP() << "no private X display: " << why.toStdString();
        // The bus starts gnote with its own environment: the display and the home above.
        if (!bus.start(&why)) GTEST_SKIP() << "no private session bus: " << why.toStdString();
        connection = QDBusConnection::connectToBus(bus.address(), "gnote-peer");
        ASSERT_TRUE(connection.isConnected());
    }
    void TearDown() override { QDBusConnection::disconnectFromBus("gnote-peer"); }

    QDBusMessage remote(const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall("org.gnome.Gnote", "/org/gnome/Gnote/RemoteControl",
                                                        "org.gnome.Gnote.RemoteControl", method);
        m.setArguments(args);
        return connection.call(m, QDBus::Block, 60000);
    }
    // The text of the note files gnote has written so far.
    QString noteFiles() {
        QString all;
        QDirIterator it(home.filePath("data/gnote"), {"*.note"}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.read(1 << 20));
        }
        return all;
    }
};

} // namespace

TEST_F(GnotePeer, TheNoteBecomesAGnoteNoteAndASecondWithTheSameTitleIsNumbered) {
    EXPECT_TRUE(Gnote::available(connection)) << "installed, so the bus can start it";
    Defaults store{QString()};
    QList<HUD> huds;
    Notes::Hooks hooks;
    hooks.save = Notes::gnoteSave(connection);
    hooks.flash = [&](const HUD& hud, std::optional<double>) { huds << hud; };
    Notes notes(store, hooks);
    notes.setText("\nShopping <list> & more\neggs & milk \"fresh\"\n");
    notes.saveToNotes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !huds.isEmpty(); }, 90000)) << "gnote did not answer";
    EXPECT_EQ(huds[0].text.value_or(""), "Saved to Notes");
    EXPECT_EQ(notes.text(), "");

    const QString uri = remote("FindNote", {"Shopping <list> & more"}).arguments().value(0).toString();
    ASSERT_FALSE(uri.isEmpty());
    EXPECT_EQ(remote("GetNoteContents", {uri}).arguments().value(0).toString(),
              "Shopping <list> & more\neggs & milk \"fresh\"");
    // Written to its own file, escaped by gnote itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return noteFiles().contains("eggs &amp; milk"); }, 90000));

    // The same title again: a second note, numbered, not a failure and not an overwrite.
    const Gnote::Saved second = Gnote::save(connection, "Shopping <list> & more\nbread");
    EXPECT_EQ(second.outcome, Gnote::Outcome::Saved);
    EXPECT_NE(second.uri, uri);
    EXPECT_EQ(remote("GetNoteTitle", {second.uri}).arguments().value(0).toString(), "Shopping <list> & more (2)");
    EXPECT_EQ(remote("GetNoteContents", {uri}).arguments().value(0).toString(),
              "Shopping <list> & more\neggs & milk \"fresh\"");
    EXPECT_EQ(Gnote::save(connection, " \n ").outcome, Gnote::Outcome::Refused) << "a blank note makes nothing";
}
