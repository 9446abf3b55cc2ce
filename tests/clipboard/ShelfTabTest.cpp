// The shelf tab offscreen: the empty zone, tiles at the two sizes, what a tile's drag carries,
// drops on the zone and the buttons (the tile that sends to a phone is tested with its sender).
#include "clipboard/ShelfTab.h"
#include "clipboard/Shelf.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/FakePasteboard.h"
#include "ui/FileTile.h"
#include "ui/StyledButton.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The shelf's list lives in the process-wide Defaults store, so it is removed before and after
// each test; otherwise a list saved by one test would be loaded by the next one's Shelf. Test
// files are made in dir, beside the Shelf subfolder and not in it.
struct ShelfTabFixture : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override {
        registerSettingDefaults();
        Defaults::shared().remove("shelf.items");
        QDir().mkpath(dir.filePath("Shelf"));
    }
    void TearDown() override { Defaults::shared().remove("shelf.items"); }
    // The QFile closes when it goes out of scope, so the returned URL names a finished one-byte
    // file. The check is EXPECT because ASSERT cannot be used in a function that returns a value.
    QUrl file(const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return QUrl::fromLocalFile(f.fileName());
    }
};

TEST_F(ShelfTabFixture, EmptyShelfShowsTheBrowseButtonOnly) {
    Shelf shelf(dir.filePath("Shelf"));
    ShelfTab tab(shelf);
    tab.resize(560, 150);
    EXPECT_TRUE(tab.showsEmpty());
    EXPECT_TRUE(tab.tiles().isEmpty());
    const QUrl a = file("a.txt");
    int asked = 0;
    // The handler stands in for the file dialog, so browse() returns at once. It gives the same
    // file twice and is called twice: four URLs offered, one entry and one tile expected.
    tab.setBrowse([&] {
        ++asked;
        return QList<QUrl>{a, a};
    });
    tab.browse();
    tab.browse();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shelf.files(), QList<QUrl>{a});
    EXPECT_FALSE(tab.showsEmpty());
    EXPECT_EQ(tab.tiles().size(), 1);
}

// The file dialog runs its own event loop, in which the island's panel may close and delete its
// tabs (the pointer goes to the dialog): the tab goes, the dialog stays, and a choice made then
// still lands on the shelf.
TEST_F(ShelfTabFixture, TheTabMayGoWhileItsFileDialogIsOpen) {
    Shelf shelf(dir.filePath("Shelf"));
    // On the heap and not freed at the end of the test, because the timer's deleteLater() deletes
    // it, and the tab with it as its child.
    auto* panel = new QWidget;
    QPointer<ShelfTab> tab = new ShelfTab(shelf, panel);
    bool rejected = false;
    // browse() blocks in the dialog's event loop, so the steps that end it must be queued first;
    // the timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000));
        panel->deleteLater(); // as the island drops its open face
        // deleteLater() only queues the deletion. Waiting here processes events until the QPointer
        // turns null, which proves the tab is gone while the dialog is still up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab.isNull(); }, 10000));
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the dialog went with the tab";
        dialog->reject();
        // A failed ASSERT leaves the lambda only, not the test. This flag is set last, so it tells
        // the test body that every step above was reached.
        rejected = true;
    });
    // By the time this returns the tab has been deleted, so browse() must not touch its own
    // members once the dialog has run.
    tab->browse();
    EXPECT_TRUE(rejected);
    EXPECT_TRUE(tab.isNull());
    EXPECT_TRUE(shelf.files().isEmpty());
}

TEST_F(ShelfTabFixture, TileWidthsAndNames) {
    const QUrl url = file("A rather long file name for one tile.pdf");
    // The second argument picks the form: 44 gives a tile of the fixed named width with a name, 40
    // gives a bare tile exactly 40 wide.
    FileTile named(url, 44);
    EXPECT_EQ(named.width(), FileTile::kNamedWidth);
    EXPECT_TRUE(named.showsName());
    // U+2026 is the ellipsis. The cut must leave the extension readable, and the tool tip still
    // carries the full name.
    EXPECT_TRUE(named.shownName().contains(QChar(0x2026))) << named.shownName().toStdString();
    EXPECT_TRUE(named.shownName().endsWith(".pdf"));
    EXPECT_EQ(named.toolTip(), "A rather long file name for one tile.pdf");
    FileTile small(url, 40);
    EXPECT_EQ(small.width(), 40);
    EXPECT_FALSE(small.showsName());
}

TEST_F(ShelfTabFixture, ATileDragCarriesItsFileAndCopiesItsPath) {
    FakePasteboard board;
    const QUrl url = file("report.pdf");
    FileTile tile(url, 44);
    // The caller owns what dragData() returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(tile.dragData());
    EXPECT_EQ(data->urls(), QList<QUrl>{url});
    tile.copyPath();
    EXPECT_EQ(board.plainText(), url.path());
    EXPECT_EQ(FileTile::menuEntries(),
              (QStringList{"Open", "Show in Files", "Send to Phone", "Copy Path", "", "Remove from Shelf"}));
}

TEST_F(ShelfTabFixture, DropsOnTheZoneAddLocalFilesAndClearKeepsThem) {
    Shelf shelf(dir.filePath("Shelf"));
    ShelfTab tab(shelf);
    tab.resize(560, 150);
    const QUrl a = file("a.txt");
    QMimeData mime;
    mime.setUrls({a, QUrl("https://example.com/b.txt")});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tab.zone(), &enter);
    EXPECT_TRUE(tab.zone()->over());
    QDragLeaveEvent leave;
    QApplication::sendEvent(tab.zone(), &leave);
    EXPECT_FALSE(tab.zone()->over());
    // Entering again puts over() back to true, so the check after the drop shows that the drop
    // itself resets it, not the earlier leave.
    QApplication::sendEvent(tab.zone(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tab.zone(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(tab.zone()->over());
    EXPECT_EQ(shelf.files(), QList<QUrl>{a});
    ASSERT_NE(tab.button("Clear"), nullptr);
    tab.button("Clear")->click();
    EXPECT_TRUE(tab.showsEmpty());
    EXPECT_TRUE(QFile::exists(a.toLocalFile()));
}

} // namespace
