/*
 * Drives the palette's view with simulated keys and clicks on top of a real model. A small fixture
 * struct shows the two together, and the tests then read the model, the view's signals or its
 * geometry. The view announces a choice or a wish to close only as a signal, which signal spies
 * record, so no entry's action has to run. Row rectangles are in the coordinates of the scrolled
 * contents, so they are compared with the scroll position or mapped before use.
 */
#include "tools/PaletteView.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QList<PaletteItem> numbered(int n, const QString& prefix = "Run Task ") {
    QList<PaletteItem> items;
    for (int i = 0; i < n; ++i) items.append(PaletteItem(prefix + QString::number(i), "timer", [] {}));
    return items;
}

struct Shown {
    explicit Shown(QList<PaletteItem> items) : model(std::move(items)), view(&model) {
        view.show();
        // Handles the events that show() has queued before a test reads focus or geometry.
        QCoreApplication::processEvents();
    }
    // The signal carries the entry itself as its first argument. The spy must hold at least one
    // emission, so tests assert the count first.
    QString chosenTitle(const QSignalSpy& spy) const { return spy.last().at(0).value<PaletteItem>().title; }
    // Whether row i lies wholly inside the list's visible part.
    bool visible(int i) const {
        const QRect row = view.rowRect(i);
        // The scroll value is the contents' y at the top of the visible part. QRect::bottom() is
        // the last pixel inside the row, hence the strict comparison: a 40 pixel row at 0 ends at
        // 39 and just fits a height of 40.
        const int top = view.list()->verticalScrollBar()->value();
        return row.top() >= top && row.bottom() < top + view.list()->viewport()->height();
    }
    // Must stay declared before the view, which is built with a pointer to it: members are
    // constructed in this order and destroyed in reverse.
    PaletteModel model;
    PaletteView view;
};

TEST(PaletteViewTest, KeysMoveTypeResetsAndEscapeAsksToClose) {
    Shown s(numbered(75));
    EXPECT_TRUE(s.view.field()->hasFocus() || QApplication::focusWidget() == s.view.field());
    QSignalSpy closing(&s.view, &PaletteView::closeRequested);
    for (int i = 0; i < 70; ++i) QTest::keyClick(s.view.field(), Qt::Key_Down);
    EXPECT_EQ(s.model.selection(), 59);
    EXPECT_TRUE(s.view.field()->text().isEmpty());

    QTest::keyClicks(s.view.field(), "task 1");
    EXPECT_EQ(s.model.query(), "task 1");
    EXPECT_EQ(s.model.selection(), 0);

    // The field still holds "task 1" here: the first Escape already asks to close and is not spent
    // on clearing the text.
    QTest::keyClick(s.view.field(), Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
}

TEST(PaletteViewTest, ReturnChoosesTheSelectionAndDoesNothingWithoutMatches) {
    Shown s(numbered(5));
    QSignalSpy chosen(&s.view, &PaletteView::chosen);
    QTest::keyClick(s.view.field(), Qt::Key_Down);
    // Key_Enter is the keypad's key and Key_Return, used below, the main one; the view has to
    // handle both.
    QTest::keyClick(s.view.field(), Qt::Key_Enter);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(s.chosenTitle(chosen), "Run Task 1");

    QTest::keyClicks(s.view.field(), "nothing");
    EXPECT_TRUE(s.view.emptyText()->isVisible());
    EXPECT_FALSE(s.view.rows()->isVisible());
    QTest::keyClick(s.view.field(), Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 1);
}

TEST(PaletteViewTest, ClickingAnotherRowChoosesThatRow) {
    Shown s(numbered(5));
    QSignalSpy chosen(&s.view, &PaletteView::chosen);
    const QRect row = s.view.rowRect(3);
    // Moves the point from the contents' coordinates into those of the rows widget. It lies 4
    // pixels from the row's right edge, so the click counts across the row and not just on its
    // title.
    const QPoint inRows = s.view.rows()->mapFrom(s.view.list()->widget(), row.topLeft() + QPoint(row.width() - 4, 4));
    QTest::mouseClick(s.view.rows(), Qt::LeftButton, {}, inRows);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(s.chosenTitle(chosen), "Run Task 3");
    // A click chooses without moving the selection, so a receiver has to use the entry in the
    // signal and not the model's selected().
    EXPECT_EQ(s.model.selection(), 0);
}

TEST(PaletteViewTest, LongTitleIsElidedAndTheReturnMarkStaysInTheRow) {
    Shown s({PaletteItem(QString("Open a Very Long Title ").repeated(12), "app", [] {}),
             PaletteItem("Short", "app", [] {})});
    const QString drawn = s.view.drawnTitle(0);
    EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
    EXPECT_LT(drawn.size(), s.model.shown()[0].title.size());
    // The mark is drawn for the selected row, here row 0, the one with the long title: the title
    // is cut and the mark keeps its width.
    const QRect row = s.view.rowRect(0), mark = s.view.returnRect();
    EXPECT_TRUE(row.contains(mark)) << mark.x() << "," << mark.width();
    EXPECT_GT(mark.width(), 0);
    EXPECT_EQ(s.view.drawnTitle(1), "Short");
}

TEST(PaletteViewTest, SelectionScrollsJustFarEnough) {
    Shown s(numbered(40));
    EXPECT_EQ(s.view.list()->verticalScrollBar()->value(), 0);
    // How many rows fit is measured, not assumed; the assertion below makes sure that some row is
    // still hidden.
    int lastVisible = 0;
    while (s.visible(lastVisible + 1)) ++lastVisible;
    ASSERT_LT(lastVisible, 39);
    // One press more than the index of the last visible row: if rows 0 to 7 fit, 8 presses select
    // row 8, the first hidden one.
    for (int i = 0; i <= lastVisible; ++i) QTest::keyClick(s.view.field(), Qt::Key_Down);
    ASSERT_EQ(s.model.selection(), lastVisible + 1);
    EXPECT_TRUE(s.visible(lastVisible + 1));
    // Minimal: the new row sits right at the bottom edge.
    const int bottom = s.view.list()->verticalScrollBar()->value() + s.view.list()->viewport()->height();
    // The + 1 turns the row's last pixel into its edge: a row ending at pixel 299 has its edge at
    // 300.
    EXPECT_EQ(bottom, s.view.rowRect(lastVisible + 1).bottom() + 1);

    // Moving back up into the visible part does not scroll.
    const int before = s.view.list()->verticalScrollBar()->value();
    QTest::keyClick(s.view.field(), Qt::Key_Up);
    EXPECT_EQ(s.view.list()->verticalScrollBar()->value(), before);
}

TEST(PaletteViewTest, ApplicationRowsDrawTheirOwnIconOthersTheirSymbol) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString icon = dir.filePath("calc.png");
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(icon));
    // Both entries name the same red picture, but only the first has an application id, and that
    // id decides whether the picture is used.
    Shown s({PaletteItem(
                 "Calculator", "app", [] {}, "org.example.Calc", icon),
             PaletteItem(
                 "Timer", "timer", [] {}, {}, icon)});
    const QImage drawn = s.view.grab().toImage();
    // Goes from the contents to the rows widget, then to the view, then to device pixels, because
    // the grabbed image is in device pixels. At a ratio of 2 the point (30, 50) becomes pixel (60,
    // 100).
    const auto imageCentre = [&s](int i) {
        const QRect row = s.view.rowRect(i).translated(-s.view.rows()->pos());
        const QPoint centre(row.left() + 10 + 10, row.center().y());
        return s.view.rows()->mapTo(&s.view, centre) * s.view.devicePixelRatioF();
    };
    EXPECT_EQ(QColor(drawn.pixel(imageCentre(0))), QColor(Qt::red)) << "the application's own picture";
    EXPECT_NE(QColor(drawn.pixel(imageCentre(1))), QColor(Qt::red)) << "an icon file on another row is not used";
}

TEST(PaletteViewTest, TheFieldShowsTheModelsQueryAndTheIndicatorOnlyWhatScrolls) {
    Shown few(numbered(3));
    // The opposite direction to typing: a query set on the model has to appear in the field.
    few.model.setQuery("Task 1");
    EXPECT_EQ(few.view.field()->text(), "Task 1");
    QCoreApplication::processEvents();
    EXPECT_FALSE(few.view.list()->verticalScrollBar()->isEnabled()) << "nothing to scroll: no indicator";

    Shown many(numbered(40));
    QCoreApplication::processEvents();
    EXPECT_TRUE(many.view.list()->verticalScrollBar()->isEnabled());
    // One list has a single match and the other 40 rows, yet both are equally wide: an enabled
    // scroll bar takes no room from the rows.
    EXPECT_EQ(many.view.list()->viewport()->width(), few.view.list()->viewport()->width()) << "rows keep their width";
}

} // namespace
