// Reading the saved clipboard history.
#include "clipboard/ClipHistory.h"

#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
const char* kId = "\"id\":\"6F9619FF-8B86-D011-B42D-00CF4FC964FF\"";
}

TEST(ClipHistory, DecodesTheClipsInOrder) {
    const QByteArray json = QByteArray("[{") + kId +
                            ",\"text\":\"hello \",\"app\":\"org.gnome.TextEditor\",\"pinned\":true,\"date\":0.5,"
                            "\"extra\":1},"
                            "{\"id\":\"00000000-0000-0000-0000-000000000001\",\"imageFile\":\"A.png\",\"pinned\":false,"
                            "\"date\":763603200,\"name\":\"Screenshot 12.00.00\",\"ocr\":\"line\",\"text\":null}]";
    const auto clips = ClipHistory::decode(json);
    ASSERT_TRUE(clips);
    ASSERT_EQ(clips->size(), 2);
    const Clip& a = clips->at(0);
    EXPECT_EQ(a.id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF")));
    EXPECT_EQ(a.text, "hello ");
    EXPECT_EQ(a.app, "org.gnome.TextEditor");
    EXPECT_TRUE(a.pinned);
    EXPECT_EQ(a.date, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 500), QTimeZone::utc()));
    const Clip& b = clips->at(1);
    EXPECT_FALSE(b.text);
    EXPECT_EQ(b.imageFile, "A.png");
    EXPECT_EQ(b.name, "Screenshot 12.00.00");
    EXPECT_EQ(b.ocr, "line");
    EXPECT_EQ(b.date, QDateTime(QDate(2025, 3, 14), QTime(0, 0), QTimeZone::utc()));
}

TEST(ClipHistory, OneBadEntrySpoilsTheFile) {
    const QByteArray good = QByteArray("{") + kId + ",\"pinned\":false,\"date\":1}";
    const QList<QByteArray> bad{
        "{\"pinned\":false,\"date\":1}",                                    // no id
        QByteArray("{") + kId + ",\"date\":1}",                             // no pinned
        QByteArray("{") + kId + ",\"pinned\":false}",                       // no date
        QByteArray("{") + kId + ",\"pinned\":\"no\",\"date\":1}",           // mistyped pinned
        QByteArray("{") + kId + ",\"pinned\":false,\"date\":\"today\"}",    // mistyped date
        QByteArray("{") + kId + ",\"pinned\":false,\"date\":1,\"text\":5}", // mistyped text
        "{\"id\":\"not-a-uuid\",\"pinned\":false,\"date\":1}",
        "{\"id\":\"{6F9619FF-8B86-D011-B42D-00CF4FC964FF}\",\"pinned\":false,\"date\":1}",
        "\"just text\"",
    };
    ASSERT_TRUE(ClipHistory::decode("[" + good + "]"));
    for (const QByteArray& entry : bad)
        EXPECT_FALSE(ClipHistory::decode("[" + good + "," + entry + "]")) << entry.toStdString();
    EXPECT_FALSE(ClipHistory::decode("{}"));
    EXPECT_FALSE(ClipHistory::decode("[{"));
    EXPECT_EQ(ClipHistory::decode("[]")->size(), 0);
}

TEST(ClipHistory, AMissingFileReadsAsNothing) {
    EXPECT_FALSE(ClipHistory::read());
    QFile f(ClipHistory::file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[{") + kId + ",\"pinned\":false,\"date\":1}]");
    f.close();
    ASSERT_TRUE(ClipHistory::read());
    EXPECT_TRUE(ClipHistory::file().endsWith("/Zorbel/Clips/history.json"));
}
