// The Shortcuts home card over a runner of a temporary Shortcuts folder: the first eight names in
// the runner's order, the hourglass of the one running, a row click runs it.
#include "quicktools/shortcuts/ShortcutsCard.h"
#include "core/NotchModel.h"
#include "platform/files/ShortcutScripts.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "support/TestFiles.h"
#include "ui/TextLine.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the card through a real runner over shell scripts in a temporary folder. Showing the card
// makes the runner list the folder, a click on a row starts its script, and the runner's state
// comes back as the row's symbol. The script that gets clicked waits for a file, so the test
// decides when the run ends.
struct ShortcutsCardTest : ::testing::Test {
    QTemporaryDir root;
    QString folder;
    std::unique_ptr<ShortcutsRunner> runner;
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        folder = root.path() + "/Shortcuts";
        QDir().mkpath(folder);
        runner = std::make_unique<ShortcutsRunner>([this] { return folder; });
    }
    void script(const QString& name, const QByteArray& body) {
        writeFile(folder + '/' + name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(folder + '/' + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QStringList texts(const ShortcutsCard& card) {
        QStringList out;
        for (TextLine* l : card.rows()) out << l->text();
        return out;
    }
};

} // namespace

TEST_F(ShortcutsCardTest, ListsTheFirstEightOnShowAndMarksTheRunningOne) {
    // Two padded digits make the order by name the same as the order by number: S02 comes before
    // S10, where S2 would come after it.
    for (int i = 1; i <= 12; ++i) script(QString("S%1").arg(i, 2, 10, QChar('0')), "exit 0");
    // Overwrites S01 with a script that loops until S01.go exists beside it, which keeps the
    // hourglass up long enough to be checked.
    script("S01", "while [ ! -e \"$0.go\" ]; do sleep 0.02; done");
    ShortcutsCard card(*runner, {});
    EXPECT_EQ(card.title(), "Shortcuts");
    EXPECT_EQ(card.icon(), "square.stack.3d.up.fill");
    EXPECT_TRUE(card.rows().isEmpty());
    card.resize(300, 320);
    card.show(); // an empty runner is asked to list
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.rows().isEmpty(); }, 5000));
    EXPECT_EQ(texts(card), (QStringList{"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08"}));
    for (TextLine* l : card.rows()) EXPECT_EQ(l->symbol(), "play.circle.fill");

    // The text line sits inside the row's button, so the click goes to its parent.
    auto* first = qobject_cast<QAbstractButton*>(card.rows()[0]->parentWidget());
    ASSERT_NE(first, nullptr);
    // Set up before the click so that the end of the run cannot be missed.
    QSignalSpy ended(runner.get(), &ShortcutsRunner::finished);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(runner->running(), "S01");
    EXPECT_EQ(card.rows()[0]->symbol(), "hourglass");
    EXPECT_EQ(card.rows()[1]->symbol(), "play.circle.fill");
    writeFile(folder + "/S01.go", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 5000));
    EXPECT_TRUE(ended.first().at(1).toBool());
    EXPECT_EQ(card.rows()[0]->symbol(), "play.circle.fill");
}
