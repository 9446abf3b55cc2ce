// Which display connectors lead to a DDC bus, over a fake sysfs tree, and monitor names from EDID.
#include "platform/system/Ddc.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A base EDID block whose second descriptor names the monitor; the others are a timing and a
// serial number, which must not be taken for the name.
QByteArray edid(const QByteArray& name) {
    QByteArray e(128, '\0');
    e[54] = 0x1A; // a detailed timing: pixel clock set
    e[55] = 0x36;
    const QByteArray serial = QByteArray("\0\0\0\xFF\0SN123\n      ", 18);
    e.replace(72, 18, serial);
    QByteArray text = name.left(13);
    if (text.size() < 13) text += '\n';
    text = text.leftJustified(13, ' ');
    e.replace(90, 18, QByteArray("\0\0\0\xFC\0", 5) + text);
    return e;
}

struct Tree {
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    QString drm() const { return dir.path() + "/class/drm/"; }
    // A connector folder; `ddc` is "link", "child" or "none".
    void connector(const QString& entry, const QByteArray& status, int bus, const QString& ddc,
                   const QByteArray& edidBytes = {}) {
        const QString folder = drm() + entry;
        writeFile(folder + "/status", status + "\n");
        if (!edidBytes.isEmpty()) writeFile(folder + "/edid", edidBytes);
        if (ddc == "link") {
            const QString target = dir.path() + QString("/devices/i2c-%1").arg(bus);
            QDir().mkpath(target);
            ASSERT_TRUE(QFile::link(target, folder + "/ddc"));
        } else if (ddc == "child") {
            QDir().mkpath(folder + QString("/i2c-%1").arg(bus));
        }
    }
};

TEST(Ddc, KeepsConnectedExternalConnectorsWithABus) {
    Tree t;
    ASSERT_TRUE(t.dir.isValid());
    t.connector("card0-DP-1", "connected", 5, "link", edid("DELL U2720Q"));
    t.connector("card0-HDMI-A-1", "connected", 7, "child");
    t.connector("card0-eDP-1", "connected", 3, "link");    // the built-in panel
    t.connector("card0-LVDS-1", "connected", 4, "child");  // an older built-in panel
    t.connector("card1-DSI-1", "connected", 9, "link");    // a phone-style panel
    t.connector("card0-DP-2", "disconnected", 6, "link");  // nothing plugged in
    t.connector("card0-DVI-D-1", "connected", -1, "none"); // no DDC link (some drivers)
    writeFile(t.drm() + "card0/dev", "226:0\n");           // the card itself
    writeFile(t.drm() + "renderD128/dev", "226:128\n");

    const QList<Ddc::Connector> found = Ddc::connectors(t.root());
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, "DP-1");
    EXPECT_EQ(found[0].bus, 5);
    EXPECT_EQ(Ddc::modelName(found[0].edid), "DELL U2720Q");
    EXPECT_EQ(found[1].name, "HDMI-A-1");
    EXPECT_EQ(found[1].bus, 7);
    EXPECT_TRUE(found[1].edid.isEmpty());
}

TEST(Ddc, NoDrmFolderFindsNothing) {
    QTemporaryDir dir;
    EXPECT_TRUE(Ddc::connectors(dir.path()).isEmpty());
}

TEST(Ddc, ModelNames) {
    struct Case {
        QByteArray edid;
        QString name;
    };
    const Case cases[] = {
        {edid("LG HDR 4K"), "LG HDR 4K"},
        {edid("ABCDEFGHIJKLM"), "ABCDEFGHIJKLM"}, // all 13 characters, no line feed
        {edid(""), ""},
        {QByteArray(128, '\0'), ""},   // no name descriptor
        {edid("Short").left(100), ""}, // cut off before the descriptors end
    };
    for (const Case& c : cases) EXPECT_EQ(Ddc::modelName(c.edid), c.name) << c.name.toStdString();
}

TEST(Ddc, BuiltInPanels) {
    for (const char* name : {"eDP-1", "LVDS-1", "DSI-2"}) EXPECT_TRUE(Ddc::internal(name)) << name;
    for (const char* name : {"DP-1", "HDMI-A-1", "DVI-D-1", "VGA-1", "Virtual-1"})
        EXPECT_FALSE(Ddc::internal(name)) << name;
}

// The library itself on this machine: a connector whose bus does not exist answers nothing, and
// no external connector at all never reaches the library.
TEST(Ddc, LibraryWithoutMonitorsFindsNone) {
    Tree t;
    t.connector("card0-DP-1", "connected", 250, "child");
    auto channel = Ddc::libddcutil(t.root());
    EXPECT_TRUE(channel->detect(false).isEmpty());
    EXPECT_TRUE(channel->detect(true).isEmpty());
    EXPECT_FALSE(channel->setVcp("DP-1", 0x10, 50));
    EXPECT_FALSE(channel->getVcp("DP-1", 0x10).has_value());
    QTemporaryDir empty;
    EXPECT_TRUE(Ddc::libddcutil(empty.path())->detect(false).isEmpty());
}

} // namespace
