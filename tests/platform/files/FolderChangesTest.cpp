// The folder-change watch over a temporary tree: a folder that appears later, writes in the
// folders inside it, new folders, and quiet when nothing happens.
#include "platform/files/FolderChanges.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

void append(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

// Waits (generously) for the watch's news, then takes it.
bool changedAfter(FolderChanges& watch, const std::function<void()>& act) {
    QSignalSpy spy(&watch, &FolderChanges::changed);
    act();
    if (!spy.wait(20000) && spy.isEmpty()) return false;
    return watch.takeChanged();
}

} // namespace

TEST(FolderChanges, EachStepOfATreeThatGrowsIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(".claude/projects");
    FolderChanges watch(root);
    ASSERT_TRUE(watch.watching());
    EXPECT_TRUE(watch.takeChanged()) << "the first look is always worth making";
    EXPECT_FALSE(watch.takeChanged()) << "nothing happened since";

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the folder above is made", [&] { QDir(dir.path()).mkdir(".claude"); }},
        {"the folder itself is made", [&] { QDir(dir.path()).mkpath(".claude/projects"); }},
        {"a project folder is made", [&] { QDir(root).mkdir("one"); }},
        {"a transcript is written", [&] { append(root + "/one/a.jsonl", "{}\n"); }},
        {"it grows", [&] { append(root + "/one/a.jsonl", "{}\n"); }},
        {"a second project with its transcript",
         [&] {
             QDir(root).mkdir("two");
             append(root + "/two/b.jsonl", "{}\n");
         }},
        {"the second project's transcript grows", [&] { append(root + "/two/b.jsonl", "{}\n"); }},
    };
    for (const Step& s : steps) EXPECT_TRUE(changedAfter(watch, s.act)) << s.name;
    EXPECT_FALSE(watch.takeChanged());
}

TEST(FolderChanges, WritesBesideTheWayToTheFolderAreNotItsNews) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FolderChanges watch(dir.filePath(".claude/projects"));
    watch.takeChanged();
    QSignalSpy spy(&watch, &FolderChanges::changed);
    append(dir.filePath("notes.txt"), "x");
    QDir(dir.path()).mkdir("other");
    // Then a step that counts: the news it brings is the first there is.
    QDir(dir.path()).mkdir(".claude");
    ASSERT_TRUE(spy.wait(20000) || !spy.isEmpty());
    EXPECT_EQ(spy.size(), 1);
    EXPECT_TRUE(watch.takeChanged());
}
