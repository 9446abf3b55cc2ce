/*
 * Checks the two things a launch does before a window matters: picking a mode from the arguments,
 * and passing links to a copy that already runs. The mode checks are one table run through
 * Main::dispatch, which needs no running program. The hand-over checks give Main::handOver a
 * sending callback and a stdio stream, so a test chooses where the message goes and reads back the
 * exact complaint. One of them has a real primary instance listening in a temporary directory and
 * parses what arrives; the other has nobody listening and counts the attempts to send.
 */
#include "app/Main.h"

#include "app/AppDelegate.h"
#include "platform/process/SingleInstance.h"
#include "support/OffMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

TEST(MainDispatch, FirstApplicableFlagDecides) {
    using K = Main::Mode::Kind;
    // The values a row expects from dispatch; seconds is 15 wherever the arguments give no usable
    // duration, and only is empty unless a second word follows the snapshot target.
    struct Case {
        QStringList args;
        K kind;
        QString file;
        double seconds;
        std::optional<QString> only;
    };
    // Precedence belongs to dispatch, not to the order typed: "--limits-check --self-test" gives
    // SelfTest although the other flag stands first. A flag short of its value falls through to
    // Normal, but a following flag can serve as that value, so "--hardware-check --install-hook"
    // names a file called "--install-hook".
    const Case cases[] = {
        {{"Lumbra"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--limits-check", "--self-test"}, K::SelfTest, "", 15, std::nullopt},
        {{"Lumbra", "--limits-check", "--renew"}, K::LimitsCheck, "", 15, std::nullopt},
        {{"Lumbra", "--hardware-check"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--hardware-check", "/tmp/r.txt"}, K::HardwareCheck, "/tmp/r.txt", 15, std::nullopt},
        {{"Lumbra", "--hardware-check", "--install-hook"}, K::HardwareCheck, "--install-hook", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "4"}, K::FaceProbe, "f", 4, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "soon"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "nan"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "-3"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "abc"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "inf"}, K::FaceProbe, "f", 15, std::nullopt},
        {{"Lumbra", "--face-probe", "f", "0.5"}, K::FaceProbe, "f", 0.5, std::nullopt},
        {{"Lumbra", "--face-probe"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--snapshot", "--install-hook"}, K::InstallHook, "", 15, std::nullopt},
        {{"Lumbra", "--snapshot"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--snapshot", "out"}, K::Snapshot, "out", 15, std::nullopt},
        {{"Lumbra", "--snapshot", "out", "island"}, K::Snapshot, "out", 15, QString("island")},
        {{"Lumbra", "--SELF-TEST"}, K::Normal, "", 15, std::nullopt},
        {{"Lumbra", "--self-test=1"}, K::Normal, "", 15, std::nullopt},
    };
    for (const Case& c : cases) {
        const Main::Mode m = Main::dispatch(c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(m.kind, c.kind) << label;
        EXPECT_EQ(m.file, c.file) << label;
        // Exact comparison is fine for 15, 4 and 0.5, which a double holds exactly. A NaN let
        // through would fail here too, since it equals nothing.
        EXPECT_EQ(m.seconds, c.seconds) << label;
        EXPECT_EQ(m.only, c.only) << label;
    }
}

namespace {
// What a launch wrote on its error stream.
struct ErrorStream {
    // tmpfile gives a nameless file that disappears when it is closed, so there is nothing to
    // delete.
    ErrorStream() : file(std::tmpfile()) {}
    ~ErrorStream() { std::fclose(file); }
    QByteArray text() {
        // Stdio requires a flush or a reposition between writing and reading the same stream. The
        // rewind then makes every call return the whole text from the start, not just what was
        // added since.
        std::fflush(file);
        std::rewind(file);
        QByteArray all;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) all.append(buf, qsizetype(n));
        return all;
    }
    std::FILE* file;
};
} // namespace

// The longest message in a script of three UTF-8 bytes a character reaches the running copy whole.
TEST(MainHandOver, ALongMessageReachesTheRunningCopy) {
    QTemporaryDir dir;
    // The primary and the sender below share this temporary directory as their meeting place,
    // which keeps the test away from a copy running for the user.
    SingleInstance primary(dir.path());
    ASSERT_TRUE(primary.tryBecomePrimary());
    QSignalSpy received(&primary, &SingleInstance::urlReceived);
    // Each character takes nine characters once percent-encoded, so at the limit of 620 the link
    // is 22 + 620 * 9 = 5602 long. The size check below makes sure that the message stays a long
    // one if the limit is ever lowered.
    const QUrl link("lumbra://show?message=" + QString("%E4%BD%A0").repeated(AppDelegate::kMaxMessageLength));
    ASSERT_GT(link.toString(QUrl::FullyEncoded).size(), 5000);
    ErrorStream errors;
    const int status = offMain([&] {
        return Main::handOver(
            {link},
            [&](const QString& m, QString* why) { return SingleInstance::sendToPrimary(m, 2000, dir.path(), why); },
            errors.file);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors.text(), "");
    // The signal is delivered while events are processed, so a successful status alone does not
    // mean the message has been seen here yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 3000));
    // Parsing the received text with the program's own reader proves more than its arrival: the
    // text must decode to the same 620 characters, with none lost or split.
    const auto shown = AppDelegate::showRequest(QUrl(received.at(0).at(0).toString()), true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, QString::fromUtf8("你").repeated(AppDelegate::kMaxMessageLength));
}

// A hand-over nobody took is said on the error stream and fails the launch; links the running copy
// would not act on are not sent, and fail the launch with their reason too.
TEST(MainHandOver, ARefusedHandOverFailsTheLaunch) {
    QTemporaryDir dir;
    // The process id keeps the name apart from that of another test process running at the same
    // time.
    const QString abstractName = QString("lumbra-test-%1-refused").arg(::getpid());
    QStringList sent;
    const auto nobody = [&](const QString& m, QString* why) {
        // Recorded before the attempt, so sent counts tries and not successes; a row with 0 sends
        // proves that the link was turned down beforehand.
        sent << m;
        return SingleInstance::sendToPrimary(m, 500, SingleInstance::Place(dir.path(), abstractName), why);
    };
    // One character over the limit. The expected complaint quotes the first 77 characters and
    // three dots, 80 in all.
    const QString tooLong = "lumbra://show?message=" + QString(AppDelegate::kMaxMessageLength + 1, 'x');
    // An empty list of links still counts as a request, to open again, and is sent once. With
    // several bad links each gets its own line on the error stream.
    const struct {
        QList<QUrl> urls;
        bool messagesOn;
        int status;
        QByteArray error;
        int sends;
    } cases[] = {
        {{},
         true,
         1,
         "Lumbra is already running but did not get the request to open again: no running copy answers\n",
         1},
        {{QUrl("lumbra://show?message=Hi")},
         true,
         1,
         "Lumbra is already running but did not get the link lumbra://show?message=Hi: no running copy answers\n",
         1},
        {{QUrl("lumbra://other?message=Hi"), QUrl("lumbra://show")},
         true,
         1,
         "Lumbra will not show the link lumbra://other?message=Hi: it is not a lumbra://show link\n"
         "Lumbra will not show the link lumbra://show: it has no title or message\n",
         0},
        {{QUrl(tooLong)},
         true,
         1,
         "Lumbra will not show the link " + tooLong.left(77).toUtf8() +
             "...: its message is longer than 620 characters\n",
         0},
        {{QUrl("lumbra://show?message=Hi")},
         false,
         1,
         "Lumbra will not show the link lumbra://show?message=Hi: \"Show in Lumbra\" is off in the General "
         "settings\n",
         0},
    };
    for (const auto& c : cases) {
        // The callback keeps a reference to this one list, so it must be emptied for each row or
        // the counts would add up.
        sent.clear();
        ErrorStream errors;
        EXPECT_EQ(Main::handOver(c.urls, nobody, errors.file, c.messagesOn), c.status);
        EXPECT_EQ(errors.text(), c.error);
        EXPECT_EQ(sent.size(), c.sends);
    }
}
