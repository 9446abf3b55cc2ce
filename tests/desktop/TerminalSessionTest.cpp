// The notch terminal: escape cleaning across reads, the bounded buffer, a real shell on a
// pseudo-terminal, and the tab.
#include "desktop/TerminalSession.h"
#include "desktop/TerminalTab.h"
#include "platform/files/Defaults.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kEsc(QChar(0x1b));

bool alive(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

// Whether a child of `parent` runs the named command, from /proc.
bool childRuns(qint64 parent, const QByteArray& command) {
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0) continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent && line.contains("(" + command + ")")) return true;
    }
    return false;
}

qint64 shellPid(TerminalSession& term, const QString& tag) {
    term.send("echo " + tag + "=$$\n");
    const QRegularExpression re(tag + "=(\\d+)\\n");
    QTest::qWaitFor([&] { return re.match(term.output()).hasMatch(); }, 8000);
    return re.match(term.output()).captured(1).toLongLong();
}

// A session on /bin/sh, so the test does not depend on the user's login shell.
struct Shell {
    TerminalSession term;
    Shell() {
        term.shellOverride = QStringLiteral("/bin/sh");
        term.restartDelayMs = 20;
    }
    bool waitFor(const QString& text, int ms = 8000) {
        return QTest::qWaitFor([&] { return term.output().contains(text); }, ms);
    }
};

} // namespace

TEST(TerminalClean, RemovesSequencesAndCarriageReturns) {
    const QString sample = kEsc + "[31mred" + kEsc + "[0m\r\n" + kEsc + "]0;title\x07ok";
    ASSERT_EQ(sample.toUtf8().size(), 26);
    EXPECT_EQ(TerminalSession::clean(sample), "red\nok");

    struct Case {
        QString in, out;
    };
    const QList<Case> cases{
        {kEsc + "]2;t" + kEsc + "\\after", "after"}, // a command ended by ESC backslash
        {kEsc + "[?25l" + "x" + kEsc + "[2 q", "x"}, // private marks and intermediates
        {kEsc + "(Bx" + kEsc + ")0", "x"},           // character sets
        {"a\rb\r\n", "ab\n"},                        // lone CR goes, CR LF is a line feed
        {"tab\there\x07", "tab\there\x07"},          // other controls stay
        {kEsc + "Mkeep", kEsc + "Mkeep"},            // other escapes stay
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalSession::clean(c.in), c.out) << c.in.toStdString();
}

TEST(TerminalClean, SequencesAndCharactersSplitBetweenReadsArriveWhole) {
    const QByteArray all = (kEsc + "[31mréd" + kEsc + "]0;title\x07" + "ok\r\n").toUtf8();
    for (int cut = 1; cut < all.size(); ++cut) {
        TerminalSession::Reader reader;
        QString joined = reader.feed(all.left(cut));
        joined += reader.feed(all.mid(cut));
        EXPECT_EQ(joined, QString::fromUtf8("réd"
                                            "ok\n"))
            << "cut at " << cut;
    }
    // A sequence never finished does not hold the output back forever.
    TerminalSession::Reader reader;
    EXPECT_EQ(reader.feed((kEsc + "]" + QString(5000, 'x')).toUtf8()).size(), 5002);
}

TEST(TerminalAppend, BackspaceAndTheBound) {
    EXPECT_EQ(TerminalSession::appended("", "\b"), "");
    EXPECT_EQ(TerminalSession::appended("", "ab\bc"), "ac");
    EXPECT_EQ(TerminalSession::appended("x", "\b\b\by"), "y");
    // A backspace takes a whole perceived character.
    EXPECT_EQ(TerminalSession::appended(QString::fromUtf8("a👍🏽"), "\b"), "a");

    const QString full(99999, 'a');
    const QString trimmed = TerminalSession::appended(full, "yz");
    EXPECT_EQ(trimmed.size(), 80000);
    EXPECT_TRUE(trimmed.endsWith("yz"));
    EXPECT_EQ(TerminalSession::appended(full, "y").size(), 100000) << "exactly the limit stays";
    // Emoji count once each: 60,000 of them (240,000 code units) are under the limit.
    const QString emoji = QString::fromUtf8("😀").repeated(60000);
    EXPECT_EQ(TerminalSession::appended(emoji, "!").size(), emoji.size() + 1);
}

TEST(TerminalSession, RunsCommandsInterruptsAndRestarts) {
    Shell s;
    s.term.send("echo never\n");
    EXPECT_FALSE(s.term.running()) << "nothing runs before start";
    s.term.start();
    ASSERT_TRUE(s.term.running()) << s.term.output().toStdString();
    s.term.send("echo zorbel-$((6*7))\n");
    EXPECT_TRUE(s.waitFor("zorbel-42")) << s.term.output().toStdString();
    EXPECT_FALSE(s.term.output().contains("never"));

    // ⌃C ends a long sleep: the next command answers at once.
    const qint64 first = shellPid(s.term, "first");
    ASSERT_GT(first, 0) << s.term.output().toStdString();
    s.term.send("sleep 100\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return childRuns(first, "sleep"); }, 5000));
    s.term.send(QString(QChar(0x03)));
    s.term.send("echo after-$((1+1))\n");
    EXPECT_TRUE(s.waitFor("after-2", 5000)) << s.term.output().toStdString();

    // Restart: empty output, a fresh shell, and the old one gone.
    EXPECT_FALSE(childRuns(first, "sleep"));
    const qint64 old = first;
    s.term.restart();
    EXPECT_EQ(s.term.output(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.term.running(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(old); }, 3000)) << "the old shell ended";
    s.term.send("echo fresh-$((2+3))\n");
    EXPECT_TRUE(s.waitFor("fresh-5")) << s.term.output().toStdString();

    // The shell's own end: the notice, and input dropped.
    s.term.send("exit\n");
    EXPECT_TRUE(s.waitFor("[shell exited — press Restart]"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.term.running(); }, 3000));
    s.term.start();
    EXPECT_TRUE(s.term.running()) << "a new start after the end opens a new shell";
    s.term.restart();
}

TEST(TerminalSession, AShellThatCannotStartSaysSo) {
    TerminalSession term;
    term.shellOverride = QStringLiteral("/nonexistent/shell");
    term.start();
    EXPECT_FALSE(term.running());
    EXPECT_TRUE(term.output().startsWith("Couldn't start the shell: ")) << term.output().toStdString();
    EXPECT_TRUE(term.output().endsWith("\n"));
}

TEST(TerminalTab, SendsLinesClearsAndFollowsTheFontSize) {
    Shell s;
    TerminalTab tab(s.term);
    tab.resize(600, 300);
    tab.show();
    ASSERT_TRUE(s.term.running());
    tab.inputLine()->setText("echo tab-$((3*3))");
    tab.submit();
    EXPECT_EQ(tab.inputLine()->text(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.outputView()->toPlainText().contains("tab-9"); }, 8000))
        << tab.outputView()->toPlainText().toStdString();

    s.term.clear();
    EXPECT_EQ(tab.outputView()->toPlainText(), "");
    tab.inputLine()->setText("echo again-$((4*4))");
    tab.submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.outputView()->toPlainText().contains("again-16"); }, 8000));
    EXPECT_FALSE(tab.outputView()->toPlainText().contains("tab-9"));

    Defaults::shared().set("terminal.fontSize", 20);
    EXPECT_EQ(tab.outputView()->font().pixelSize(), 20);
    EXPECT_EQ(tab.inputLine()->font().pixelSize(), 20);
    Defaults::shared().set("terminal.fontSize", 13);
    s.term.restart();
}
