// Revealing a file: against a FileManager1 stand-in (python3-dbusmock) on a private bus the file
// is shown selected; with no file manager on the bus its folder is opened instead.
#include "platform/apps/FileManager.h"
#include "support/OpenedUrls.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kName = "org.freedesktop.FileManager1";
const QString kPath = "/org/freedesktop/FileManager1";

// Tries the system's Python first, since a python3 found on PATH may be another installation
// without the module. A candidate counts only if the import really works, and an empty result
// tells the caller to skip.
QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

struct FileManagerReveal : ::testing::Test {
    PrivateBus bus;
    OpenedUrls opened;
    // A skip in here keeps the test body from running, but TearDown is still called.
    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        // From here on, file URLs opened through QDesktopServices arrive in opened and start no
        // real program.
        QDesktopServices::setUrlHandler("file", &opened, "open");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler("file"); }
};

TEST_F(FileManagerReveal, AFileManagerShowsTheFileSelected) {
    const QString python = mockPython();
    if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
    QProcess mock;
    mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // kName appears twice because the first is the name taken on the bus and the last the
    // interface of the mocked object.
    mock.start(python, {"-m", "dbusmock", "--session", kName, kPath, kName});
    ASSERT_TRUE(mock.waitForStarted(5000));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A started process is not enough: calls reach the mock only once it owns its name on the bus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(kName).value(); }, 10000));
    QDBusMessage add = QDBusMessage::createMethodCall(kName, kPath, "org.freedesktop.DBus.Mock", "AddMethod");
    // In order: interface, method, input types, output types and code. The empty interface means
    // the mock's main one, and "ass" is a list of strings followed by one string.
    add.setArguments({"", "ShowItems", "ass", "", ""});
    ASSERT_NE(bus.call(add, QDBus::Block, 5000).type(), QDBusMessage::ErrorMessage);

    FileManager::reveal("/tmp/shelf report.pdf");
    QList<QVariant> call;
    // The mock records the calls it gets, so it is asked again until the list for ShowItems is no
    // longer empty.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QDBusMessage get =
                QDBusMessage::createMethodCall(kName, kPath, "org.freedesktop.DBus.Mock", "GetMethodCalls");
            get.setArguments({"ShowItems"});
            const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
            if (reply.arguments().isEmpty()) return false;
            const QDBusArgument calls = reply.arguments().first().value<QDBusArgument>();
            calls.beginArray();
            const bool any = !calls.atEnd();
            calls.endArray();
            return any;
        },
        10000));
    // Lets work still queued in this process run first, so that a folder opened late would be seen
    // by the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.urls.isEmpty()) << "no folder opened beside the file manager";
    mock.terminate();
    mock.waitForFinished(3000);
}

TEST_F(FileManagerReveal, WithoutOneTheFolderOpens) {
    FileManager::reveal("/tmp/shelf/report.pdf");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile("/tmp/shelf")});
}

} // namespace
