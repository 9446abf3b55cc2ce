// The home grid's clipboard and shelf cards over the shared history (with a clipboard in memory)
// and a shelf of their own, offscreen.
#include "clipboard/ClipboardCards.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/Clipboard.h"
#include "clipboard/Shelf.h"
#include "settings/SettingsData.h"
#include "support/FakePasteboard.h"
#include "ui/FileTile.h"
#include "ui/LineButton.h"
#include "ui/TextLine.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the two home cards through their public lists of rows and tiles. Clips reach the
// clipboard card by way of the fake pasteboard and a poll by hand, and files are added straight to
// a shelf in a temporary folder. Both cards show at most four entries and a hint when they have
// none, and both are expected to follow changes in their model without being rebuilt.
QByteArray png() {
    QImage image(QSize(8, 6), QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct ClipboardCardTest : ::testing::Test {
    FakePasteboard board;
    Clipboard& clipboard = Clipboard::shared();

    void SetUp() override {
        registerSettingDefaults();
        Clipboard::Sources s;
        s.front = [] { return std::optional<QString>(); };
        s.canPostKeys = [] { return false; };
        s.recognize = [](const QByteArray&) { return QString(); };
        clipboard.setSources(s);
        clipboard.reset();
        clipboard.restore(std::nullopt);
    }
    void TearDown() override { clipboard.settleDisk(); }
    // Polling by hand takes the copy in at once instead of waiting for a timer, and settling the
    // disk after each one leaves no pending work behind when the card is checked.
    void offer(const QMap<QString, QByteArray>& types) {
        board.copy(types);
        clipboard.poll();
        clipboard.settleDisk();
    }
    static QStringList labels(const ClipboardCard& card) {
        QStringList out;
        for (const ClipboardCard::Row& r : card.rows()) out << r.button->text();
        return out;
    }
};

} // namespace

TEST_F(ClipboardCardTest, ShowsTheFourNewestClipsAndPutsOneBack) {
    ClipboardCard card(clipboard, {});
    card.resize(260, 152);
    card.show();
    // empty() returns the hint's label, or null while there are rows, so it serves both as a test
    // and as the way to the text.
    ASSERT_TRUE(card.empty());
    EXPECT_EQ(card.empty()->text(), "Copy something");
    EXPECT_TRUE(card.rows().isEmpty());

    offer({{"text/plain", "oldest"}});
    offer({{"image/png", png()}});
    for (const char* text : {"three", "four", "newest"}) offer({{"text/plain", text}});
    EXPECT_FALSE(card.empty());
    // Five clips were offered and four fit, newest first. "oldest" falls off the end, and the
    // image, offered second, is the last row.
    EXPECT_EQ(labels(card), (QStringList{"newest", "four", "three", "Image"}));

    // The image clip goes back as its image, and moves to the top.
    card.rows().last().button->click();
    // The image type has to be the only one on the board, with no text put beside it.
    EXPECT_EQ(board.content.keys(), QStringList{"image/png"});
    EXPECT_FALSE(QImage::fromData(board.content.value("image/png")).isNull());
    EXPECT_EQ(labels(card), (QStringList{"Image", "newest", "four", "three"}));
    // Copying back changes the pasteboard, which the next poll could mistake for a new copy. The
    // count stays at five because the clip was moved and not added.
    clipboard.poll();
    EXPECT_EQ(clipboard.items().size(), 5) << "the copy back is not taken in again";

    // The order is now Image, newest, four, three, so index 2 is "four".
    card.rows()[2].button->click();
    EXPECT_EQ(board.plainText(), "four");
    EXPECT_EQ(labels(card).first(), "four");
}

TEST(ShelfCard, ShowsFourTilesOrWhereToDropFiles) {
    QTemporaryDir dir;
    Shelf shelf(dir.filePath("Shelf"));
    ShelfCard card(shelf, {});
    ASSERT_TRUE(card.empty());
    EXPECT_EQ(card.empty()->text(), "Drop files on the notch");
    EXPECT_TRUE(card.tiles().isEmpty());

    QList<QUrl> files;
    for (int i = 1; i <= 5; ++i) {
        const QString path = dir.filePath(QStringLiteral("file%1.txt").arg(i));
        QFile f(path);
        // Opening for writing is enough to create the file, and QFile closes it at the end of each
        // pass.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        files << QUrl::fromLocalFile(path);
    }
    shelf.add(files);
    EXPECT_FALSE(card.empty());
    // Of five files the first four are shown in the order they were added, unlike the clips, where
    // the newest come first.
    ASSERT_EQ(card.tiles().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(card.tiles()[i]->url(), files[i]);
        EXPECT_EQ(card.tiles()[i]->iconSize(), 34);
    }
    // Clearing the shelf has to bring the hint back on the card that already exists.
    shelf.clear();
    EXPECT_TRUE(card.tiles().isEmpty());
    EXPECT_TRUE(card.empty());
}
