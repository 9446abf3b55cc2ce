/*
 * Checks the screenshot editor from its model up to its windows. Pictures are written to a
 * temporary folder, opened as a MarkupModel, marked either directly through setMarks or by mouse
 * drags on the canvas, and then rendered, saved or copied; the results are read back and judged by
 * the brightness of single pixels. The view tests share a fixture that holds one model, one view
 * and a fake clipboard, and that counts how often the view asks to be closed. Settings, the HUD,
 * the watermark function and the list of open windows are global state, so tests set or reset what
 * they rely on. Windows go away through deferred deletion, which has to be run by hand before the
 * list is checked again.
 */
#include "tools/Markup.h"
#include "core/NamedColor.h"
#include "island/Capture.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "support/FakePasteboard.h"
#include "support/HostileFiles.h"
#include "support/IslandFixture.h"
#include "support/TestFiles.h"
#include "tools/MarkupModel.h"
#include "tools/MarkupView.h"
#include "ui/IslandButton.h"
#include "ui/WindowLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// A plain white picture of that size, written in the format.
QString picture(const QTemporaryDir& dir, const QString& name, QSize size = {400, 200}, const char* format = "PNG") {
    const QString path = dir.filePath(name);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // White everywhere, so a pixel that is no longer light was drawn on by a mark.
    image.fill(Qt::white);
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

// The value in HSV is the largest of red, green and blue. Pure red therefore has the value 1 and
// counts as light, just like white; only marks near black pass as dark.
bool dark(const QImage& image, int x, int y) { return image.pixelColor(x, y).valueF() < 0.1; }
bool light(const QImage& image, int x, int y) { return image.pixelColor(x, y).valueF() > 0.9; }
// Covered by a line, if only partly at its edge.
bool inked(const QImage& image, int x, int y) { return image.pixelColor(x, y).valueF() < 0.5; }

// The colour given is red on purpose: the tests expect the bar to be dark, which holds only if a
// redaction ignores the colour of its mark.
Mark redaction(QPointF from, QPointF to) { return Mark::make(MarkupTool::Redact, Qt::red, {from, to}); }

// One mark drawn on white at scale 1 with unit 1 (a 3-pixel line).
QImage drawn(const Mark& mark) {
    // Callers that look for ink pass black marks, as a red line on this white ground would have
    // the same value as the ground.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    MarkupCanvas::draw(mark, p, 1, 1);
    return image;
}

} // namespace

TEST(MarkupModel, OpensAPictureAsAFreshDocument) {
    QTemporaryDir dir;
    const std::unique_ptr<MarkupModel> model = MarkupModel::open(picture(dir, "shot.png"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->pixels(), QSize(400, 200));
    EXPECT_EQ(model->size(), QSizeF(400, 200));
    EXPECT_TRUE(model->marks().isEmpty());
    EXPECT_FALSE(model->drawing());
    // The state a new document starts in, which the buttons of the view must match when it opens.
    EXPECT_EQ(model->tool(), MarkupTool::Arrow);
    EXPECT_EQ(model->color(), NamedColors::color(NamedColor::Red));
    EXPECT_EQ(model->format(), "png");

    // The name ends in png but the bytes are text: opening depends on the content and gives null
    // instead of an empty document.
    writeFile(dir.filePath("notes.png"), "not a picture at all");
    EXPECT_FALSE(MarkupModel::open(dir.filePath("notes.png")));
    EXPECT_FALSE(MarkupModel::open(dir.filePath("missing.png")));
    // A pipe, a device, a folder or a file too large in a picture's place is refused at once.
    for (const HostileCase& c : kHostileCases) {
        // These two kinds are left out; the rest are things that cannot be read as an ordinary
        // file or are too large.
        if (c.kind == Hostile::Truncated || c.kind == Hostile::InvalidUtf8) continue;
        SCOPED_TRACE(c.name);
        // One more than ReadFile::kImage is the smallest size beyond that limit.
        putHostile(dir.filePath("odd.png"), c.kind, "not a picture", ReadFile::kImage + 1);
        EXPECT_FALSE(MarkupModel::open(dir.filePath("odd.png")));
    }
}

TEST(MarkupModel, ToolsKeepTheirOrderAndNames) {
    QStringList raws;
    for (MarkupTool t : MarkupTools::all()) raws << MarkupTools::raw(t);
    // Both the order and the spelling are fixed here, and fromRaw is exact about case: "pen" is
    // found and "Pen" is not.
    EXPECT_EQ(raws, (QStringList{"arrow", "box", "highlight", "pen", "redact"}));
    EXPECT_EQ(MarkupTools::fromRaw("pen"), MarkupTool::Pen);
    EXPECT_FALSE(MarkupTools::fromRaw("Pen"));
    EXPECT_EQ(MarkupTools::title(MarkupTool::Highlight), "Highlighter");
    // Two marks with the same tool, colour and points still get different ids.
    EXPECT_NE(Mark::make(MarkupTool::Pen, Qt::red, {}).id, Mark::make(MarkupTool::Pen, Qt::red, {}).id);
}

TEST(MarkupModel, RendersFinishedMarksAtFullSize) {
    QTemporaryDir dir;
    const std::unique_ptr<MarkupModel> model = MarkupModel::open(picture(dir, "shot.png"));
    ASSERT_TRUE(model);
    // Either corner first gives the same bar.
    for (const Mark& bar :
         {redaction({10, 10}, {100, 60}), redaction({100, 60}, {10, 10}), redaction({10, 60}, {100, 10})}) {
        // Replaces the whole list, so each pass renders just its own bar.
        model->setMarks({bar});
        const std::optional<QImage> out = model->render();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), QSize(400, 200));
        EXPECT_TRUE(dark(*out, 50, 30));
        // The pairs of probes pin down the edges: (11, 11) lies just inside the corner at (10,
        // 10), and (101, 61) just outside the one at (100, 60).
        EXPECT_TRUE(dark(*out, 11, 11));
        EXPECT_TRUE(light(*out, 300, 150));
        EXPECT_TRUE(light(*out, 101, 61));
    }
    // The mark being drawn is not burnt in.
    model->setMarks({});
    model->setTool(MarkupTool::Redact);
    // The first call begins a mark and the second extends it. As the drag is never ended, the mark
    // stays in drawing() and out of marks().
    model->dragTo({10, 10});
    model->dragTo({100, 60});
    ASSERT_TRUE(model->drawing());
    const std::optional<QImage> out = model->render();
    ASSERT_TRUE(out);
    EXPECT_TRUE(light(*out, 50, 30));
}

TEST(MarkupModel, AHighDensityPictureRendersAtItsPixels) {
    QTemporaryDir dir;
    // Qt reads "@2x" pictures at two pixels per point.
    const std::unique_ptr<MarkupModel> model = MarkupModel::open(picture(dir, "shot@2x.png"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->size(), QSizeF(200, 100));
    // Marks are placed in points, not pixels. At two pixels per point this bar covers pixels 20 to
    // 200 across and 20 to 120 down. Were the scale forgotten it would end at pixel row 60, and
    // the probe at (150, 90) would be white.
    model->setMarks({redaction({10, 10}, {100, 60})});
    const std::optional<QImage> out = model->render();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), QSize(400, 200));
    EXPECT_TRUE(dark(*out, 150, 90)) << "points (75, 45)";
    EXPECT_TRUE(light(*out, 250, 150));
}

TEST(MarkupCanvas, DrawsEachKindOfMark) {
    // An empty mark draws nothing; a bar without height covers nothing.
    const QImage blank = drawn(Mark::make(MarkupTool::Pen, Qt::red, {}));
    const QImage flat = drawn(redaction({10, 50}, {150, 50}));
    // Steps of 7 pixels sample the whole row, for the flat bar both within its span of 10 to 150
    // and beyond it.
    for (int x = 0; x < 200; x += 7) {
        EXPECT_TRUE(light(blank, x, 50));
        EXPECT_TRUE(light(flat, x, 50)) << x;
    }
    // A one-point arrow still shows a head, opening to the left as for a shaft pointing right.
    const QImage head = drawn(Mark::make(MarkupTool::Arrow, Qt::black, {{100, 100}}));
    EXPECT_TRUE(inked(head, 90, 104));
    EXPECT_TRUE(inked(head, 90, 95));
    EXPECT_TRUE(light(head, 110, 100));
    EXPECT_TRUE(light(head, 90, 100)) << "open, not filled";
    // A box is an outline.
    const QImage box = drawn(Mark::make(MarkupTool::Box, Qt::black, {{150, 150}, {50, 50}}));
    EXPECT_TRUE(inked(box, 100, 50));
    EXPECT_TRUE(inked(box, 150, 100));
    EXPECT_TRUE(light(box, 100, 100));
    // The highlighter is translucent, also where it crosses itself.
    const QImage loop =
        drawn(Mark::make(MarkupTool::Highlight, Qt::black, {{20, 100}, {180, 100}, {100, 20}, {100, 180}}));
    // The second point is where the vertical stretch crosses the horizontal one. Had the two been
    // blended separately, the ink would build up: a value of 0.6 after one layer would be 0.36
    // after two. Equal values mean that the line is laid down as one shape.
    const QColor once = loop.pixelColor(60, 100), crossing = loop.pixelColor(100, 100);
    EXPECT_GT(once.valueF(), 0.5);
    EXPECT_LT(once.valueF(), 0.75);
    EXPECT_NEAR(crossing.valueF(), once.valueF(), 0.02);

    // The corners come in the wrong order and are sorted: the left top is (10, 10), the width 100
    // − 10 = 90 and the height 60 − 10 = 50.
    EXPECT_EQ(MarkupCanvas::span({100, 60}, {10, 10}), QRectF(10, 10, 90, 50));
    EXPECT_DOUBLE_EQ(MarkupCanvas::unit({1800, 900}), 2.0);
}

TEST(MarkupEditor, WindowSizeFollowsTheScreen) {
    struct Case {
        QSizeF image, visible;
        double scale;
        QSizeF window;
    };
    // The window is the scaled picture plus 24 across and 84 down, and at least 560 wide. The
    // first row gives 1000 + 24 and 600 + 84. The second would be 224 wide and is raised to 560.
    // In the third the height is limited to 640, so the scale is 640 / 900 and the width 1440 ×
    // 640 / 900 = 1024, plus 24.
    const Case cases[] = {
        {{1000, 600}, {1440, 900}, 1, {1024, 684}},
        {{200, 100}, {1440, 900}, 1, {560, 184}},
        {{1440, 900}, {1440, 875}, 640.0 / 900, {1048, 724}},
    };
    for (const Case& c : cases) {
        const Markup::Placement p = Markup::placement(c.image, c.visible);
        EXPECT_NEAR(p.scale, c.scale, 1e-9);
        EXPECT_NEAR(p.window.width(), c.window.width(), 1e-6);
        EXPECT_NEAR(p.window.height(), c.window.height(), 1e-6);
    }
    // The title shows the name without its folder and extension, spaces included.
    EXPECT_EQ(Markup::title("/home/me/Team photo.png"), "Mark Up — Team photo");
}

TEST(MarkupEditor, SaveFolderFollowsTheChoice) {
    // The desktop's own names for its folders.
    const QString home = QDir::homePath();
    // QStandardPaths takes the folders from this file on Linux. With German names in it, a path
    // put together from the English word "Desktop" would fail the test.
    writeFile(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOWNLOAD_DIR=\"$HOME/Laden\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // A choice that is not known, or empty, falls back to the desktop. Only "Clipboard Only" gives
    // no folder, which means that no copy is written.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"Desktop", home + "/Schreibtisch"},   {"Downloads", home + "/Laden"}, {"Pictures", home + "/Bilder"},
        {"Documents", home + "/Schreibtisch"}, {"", home + "/Schreibtisch"},   {"Clipboard Only", std::nullopt},
    };
    for (const auto& [choice, folder] : cases) EXPECT_EQ(Markup::saveFolder(choice), folder) << choice.toStdString();
}

TEST(MarkupEditor, LastScreenshotIsTheNewestPicture) {
    QTemporaryDir dir;
    // Files are dated from a moment 100 s ago, with age in seconds before it, so a larger age is
    // older. Setting the times outright keeps the order certain; files written one after another
    // could end up with nearly the same time.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
    const auto file = [&](const QString& name, int age) {
        writeFile(dir.filePath(name), "x");
        QFile f(dir.filePath(name));
        // ASSERT returns from the lambda only, not from the test. The file has to be open for its
        // time to be set.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t0.addSecs(-age), QFileDevice::FileModificationTime));
    };
    EXPECT_FALSE(Markup::newestImage(dir.path()));
    // The youngest of all the files with age 0, and still passed over because of its kind.
    file("c.gif", 0);
    EXPECT_FALSE(Markup::newestImage(dir.path())) << "no picture kind";
    // The capital letters matter: the extension is compared without regard to case. The older file
    // must then lose to b.jpg.
    file("a.PNG", 30);
    file("b.jpg", 20);
    EXPECT_EQ(Markup::newestImage(dir.path()), dir.filePath("b.jpg"));
    // Hidden files count as well, so this one, 10 s younger than b.jpg, takes its place.
    file(".hidden.heic", 10);
    EXPECT_EQ(Markup::newestImage(dir.path()), dir.filePath(".hidden.heic"));
    // Created just now, it is newer than every file and has a fitting name, so only the check for
    // a folder can keep it out.
    QDir(dir.path()).mkdir("newer.png"); // a folder is no picture
    EXPECT_EQ(Markup::newestImage(dir.path()), dir.filePath(".hidden.heic"));
    // A folder that does not exist gives no result, the same as an empty one.
    EXPECT_FALSE(Markup::newestImage(dir.filePath("missing")));
}

namespace {

// Gives each test a 400 × 200 picture open in a shown view. Nothing is really closed when the view
// asks for it: the callback only counts, so the view can still be used afterwards.
class MarkupViewTest : public IslandTest {
protected:
    // A constructor cannot use ASSERT, so a picture that fails to open is only caught in SetUp,
    // before the model is dereferenced.
    MarkupViewTest() {
        model = MarkupModel::open(picture(dir, "shot.png"));
        NotchModel::shared().setHUD(std::nullopt);
    }
    void SetUp() override {
        ASSERT_TRUE(model);
        view = std::make_unique<MarkupView>(*model, [this] { ++closed; });
        view->resize(600, 400);
        view->show();
        // Lets the pending layout and show events run; before that the canvas may not have its
        // final size, and drags would miss.
        QApplication::processEvents();
    }
    // A press, moves through the points and a release, in the canvas's coordinates.
    void drag(QWidget* on, const QList<QPointF>& points) {
        // The list must not be empty. Its first point is the press and its last is used twice, for
        // the final move and for the release.
        QTest::mousePress(on, Qt::LeftButton, {}, points.first().toPoint());
        for (const QPointF& p : points.mid(1)) {
            // A move has no button of its own; the held left button is named in the next argument,
            // which is how a drag differs from mere hovering.
            QMouseEvent move(QEvent::MouseMove, p, on->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(on, &move);
        }
        QTest::mouseRelease(on, Qt::LeftButton, {}, points.last().toPoint());
    }
    QTemporaryDir dir;
    // Declared before the view, which is built on a reference to it, so that the view is destroyed
    // first.
    std::unique_ptr<MarkupModel> model;
    std::unique_ptr<MarkupView> view;
    FakePasteboard board;
    int closed = 0;
};

} // namespace

TEST_F(MarkupViewTest, OpensWithArrowAndRed) {
    EXPECT_TRUE(view->toolButton(MarkupTool::Arrow)->isChecked());
    EXPECT_FALSE(view->toolButton(MarkupTool::Pen)->isChecked());
    const QList<QAbstractButton*> swatches = view->swatchButtons();
    ASSERT_EQ(swatches.size(), 8);
    // Only the first swatch is on, matching the red that a new model starts with.
    for (int i = 0; i < swatches.size(); ++i) EXPECT_EQ(swatches[i]->isChecked(), i == 0) << i;
    EXPECT_FALSE(view->undoButton()->isEnabled());
    // The picture fits the area inside a 12-point margin, never enlarged.
    EXPECT_LE(view->canvas()->scale(), 1.0);
    // The view is 600 × 400, leaving more than enough room for the picture within its margins, so
    // it is shown at scale 1. The drags in other tests count on that: canvas positions equal
    // points in the picture.
    EXPECT_EQ(view->canvas()->size(), QSize(400, 200));

    // Choosing a tool or a colour has to reach the model and also switch off the button that was
    // on before.
    view->toolButton(MarkupTool::Box)->click();
    swatches[4]->click();
    EXPECT_EQ(model->tool(), MarkupTool::Box);
    // The buttons and the static list of colours share one order, so the same index must name the
    // same colour.
    EXPECT_EQ(model->color(), MarkupView::swatches()[4]);
    EXPECT_TRUE(view->toolButton(MarkupTool::Box)->isChecked());
    EXPECT_FALSE(view->toolButton(MarkupTool::Arrow)->isChecked());
    EXPECT_TRUE(swatches[4]->isChecked());
    EXPECT_FALSE(swatches[0]->isChecked());
}

TEST_F(MarkupViewTest, DragsDrawMarksAndUndoTakesThemBack) {
    MarkupCanvas* canvas = view->canvas();
    // A click without movement makes nothing.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(model->marks().isEmpty());
    EXPECT_FALSE(model->drawing());
    EXPECT_FALSE(view->undoButton()->isEnabled());

    // An arrow keeps its start and its end, however far it went; it may leave the picture.
    drag(canvas, {{10, 10}, {60, 20}, {90, 80}, {450, 250}});
    ASSERT_EQ(model->marks().size(), 1);
    // Of the four positions only the press and the last one remain. The end lies outside the 400 ×
    // 200 picture and is kept as it is, not clipped.
    EXPECT_EQ(model->marks()[0].points, (QList<QPointF>{{10, 10}, {450, 250}}));
    EXPECT_EQ(model->marks()[0].tool, MarkupTool::Arrow);
    EXPECT_TRUE(view->undoButton()->isEnabled());

    view->toolButton(MarkupTool::Pen)->click();
    drag(canvas, {{5, 5}, {6, 5}, {7, 9}, {8, 12}});
    ASSERT_EQ(model->marks().size(), 2);
    // The release comes at the position of the last move and adds no fifth point.
    EXPECT_EQ(model->marks()[1].points.size(), 4) << "a pen keeps every position";

    view->toolButton(MarkupTool::Redact)->click();
    // One pixel sideways makes a bar without height. It would cover nothing when drawn, but it is
    // a mark all the same and takes its own undo.
    drag(canvas, {{100, 100}, {101, 100}});
    ASSERT_EQ(model->marks().size(), 3) << "any movement makes a mark";

    // The button and the shortcut do the same and take back the newest mark first: the bar, then
    // the pen line, leaving the arrow.
    view->undoButton()->click();
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(model->marks().size(), 1);
    EXPECT_EQ(model->marks()[0].tool, MarkupTool::Arrow);
    view->undoButton()->click();
    EXPECT_FALSE(view->undoButton()->isEnabled());
    // With nothing left the shortcut is simply ignored.
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(model->marks().isEmpty());
}

TEST_F(MarkupViewTest, SaveWritesTheSourceAndTheCopy) {
    // The name is already taken in the target folder, so the copy must go to "shot 2.png".
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Someone else's file of the same name stays as it was.
    writeFile(pictures + "/shot.png", "unrelated");
    set("screenshots.saveTo", "Pictures");
    model->setMarks({redaction({10, 10}, {100, 60})});

    view->saveButton()->click();

    EXPECT_EQ(closed, 1);
    // Read from the disk again, since the model in memory would not show whether the file had been
    // rewritten.
    const QImage source(model->path());
    ASSERT_FALSE(source.isNull());
    EXPECT_TRUE(dark(source, 50, 30)) << "the source carries the bar";
    const QImage copy(pictures + "/shot 2.png");
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(dark(copy, 50, 30));
    QFile unrelated(pictures + "/shot.png");
    ASSERT_TRUE(unrelated.open(QIODevice::ReadOnly));
    EXPECT_EQ(unrelated.readAll(), "unrelated");
    const std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    // The message names the folder as it is called on the disk, which need not be the English
    // word.
    EXPECT_EQ(hud->text, "Saved to " + QFileInfo(pictures).fileName());
    EXPECT_EQ(hud->tint, NamedColors::color(NamedColor::Green));
    EXPECT_TRUE(hud->action);
    // Just over 3 s on the manual clock, after which the message must have gone.
    time.clock.advance(3.01);
    EXPECT_FALSE(NotchModel::shared().hud());
}

TEST_F(MarkupViewTest, SaveKeepsAJpegAJpeg) {
    // The fixture's own picture is a PNG, so this test opens a second model.
    std::unique_ptr<MarkupModel> jpeg = MarkupModel::open(picture(dir, "photo.jpg", {400, 200}, "JPEG"));
    ASSERT_TRUE(jpeg);
    jpeg->setMarks({redaction({10, 10}, {100, 60})});
    set("screenshots.saveTo", "Downloads");
    ASSERT_TRUE(Markup::save(*jpeg));
    QImageReader reader(jpeg->path());
    // The reader looks into the file: PNG data under a .jpg name would not be reported as jpeg.
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage saved = reader.read();
    EXPECT_TRUE(dark(saved, 50, 30));
    EXPECT_TRUE(light(saved, 300, 150)) << "no black where the picture had no alpha";
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The copy keeps the format too, not just the source.
    EXPECT_EQ(QImageReader(downloads + "/photo.jpg").format(), "jpeg");
}

TEST_F(MarkupViewTest, ClipboardOnlyStillWritesTheSource) {
    set("screenshots.saveTo", "Clipboard Only");
    model->setMarks({redaction({10, 10}, {100, 60})});
    // Saving directly, without the view, shows that success is reported by the return value; the
    // view closes on its own account.
    ASSERT_TRUE(Markup::save(*model));
    EXPECT_TRUE(dark(QImage(model->path()), 50, 30));
    ASSERT_TRUE(board.content.contains("image/png"));
    EXPECT_TRUE(dark(QImage::fromData(board.content.value("image/png")), 50, 30));
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Copied to the clipboard");
    // This message has a shorter life than the one for a saved file: it is gone after 2.01 s.
    time.clock.advance(2.01);
    EXPECT_FALSE(NotchModel::shared().hud());
}

TEST_F(MarkupViewTest, CopyPutsTheMarkedPictureOnTheClipboard) {
    model->setMarks({redaction({10, 10}, {100, 60})});
    // The shortcut goes to the view itself, not to the canvas, and ends the editing like a
    // successful save.
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(board.content.contains("image/png"));
    const QImage copied = QImage::fromData(board.content.value("image/png"));
    EXPECT_EQ(copied.size(), QSize(400, 200));
    EXPECT_TRUE(dark(copied, 50, 30));
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Marked-up screenshot copied");
}

TEST_F(MarkupViewTest, AFailedCopyOrSaveKeepsTheWindowAndTheFile) {
    // The watermark is wanted but nothing can draw it.
    set("watermark.enabled", true);
    // An empty function while the setting is on makes the output fail. An unmarked picture must
    // not be written or copied in its place.
    Markup::setWatermark({});
    model->setMarks({redaction({10, 10}, {100, 60})});
    set("screenshots.saveTo", "Desktop");

    // Both are tried in this order because each posts a message: the one checked below is the
    // copy's, the later of the two.
    view->saveButton()->click();
    view->copyButton()->click();

    EXPECT_EQ(closed, 0);
    // The marks survive the failure, so nothing that was drawn has to be done again.
    EXPECT_EQ(model->marks().size(), 1);
    EXPECT_TRUE(light(QImage(model->path()), 50, 30)) << "the source is untouched";
    EXPECT_FALSE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/shot.png"));
    EXPECT_TRUE(board.content.isEmpty());
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_EQ(NotchModel::shared().hud()->text, "Couldn't copy the marked-up screenshot");

    // With a watermark that draws, both work.
    Markup::setWatermark([](const QImage& image) { return std::optional<QImage>(image); });
    // The same view and marks as before, which shows that a failed attempt does not block the next
    // one.
    view->saveButton()->click();
    EXPECT_EQ(closed, 1);
    // The function is held globally and would otherwise carry over into later tests.
    Markup::setWatermark({});
}

TEST(MarkupEditor, OpensOneWindowPerPictureAndForgetsItWhenClosed) {
    QTemporaryDir dir;
    writeFile(dir.filePath("notes.png"), "not a picture");
    Markup::open(dir.filePath("notes.png"));
    EXPECT_TRUE(Markup::windows().isEmpty()) << "no window for what is no picture";

    Markup::open(picture(dir, "Team photo.png", {200, 100}));
    Markup::open(picture(dir, "second.png", {1000, 600}));
    // Windows are listed in the order in which they were opened, which the indexes below rely on.
    const QList<QWidget*> open = Markup::windows();
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0]->windowTitle(), "Mark Up — Team photo");
    EXPECT_TRUE(open[0]->isVisible());
    // The width floor: the toolbar fits in it.
    EXPECT_EQ(open[0]->width(), 560);
    // A toolbar that needed more than 560 would force the window wider than its placement says.
    EXPECT_LE(open[0]->minimumSizeHint().width(), 560);
    EXPECT_EQ(open[0]->height(), 184);
    ASSERT_NE(open[0]->findChild<MarkupView*>(), nullptr);

    open[0]->close();
    // A closed window is deleted later, by an event. No event loop runs here, so that event has to
    // be sent explicitly before the list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Markup::windows().size(), 1);
    // The list has closed up: the second window is now at index 0.
    EXPECT_EQ(Markup::windows()[0]->windowTitle(), "Mark Up — second");
    Markup::windows()[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Markup::windows().isEmpty());
}

TEST_F(MarkupViewTest, AnAnnotatedScreenshotIsRedactedAndSavedToTheDesktop) {
    const QString shot = picture(dir, "Screenshot 1700000000.png");
    // The whole path from a finished capture to the saved copy. Handed over with true, the picture
    // opens in an editor window of its own.
    Capture::delivered(shot, QImage(shot), true);
    ASSERT_EQ(Markup::windows().size(), 1);
    QWidget* window = Markup::windows().first();
    auto* editor = window->findChild<MarkupView*>();
    ASSERT_NE(editor, nullptr);
    editor->toolButton(MarkupTool::Redact)->click();
    // The picture is small enough to be shown at scale 1, so the bar covers 10 to 100 across and
    // 10 to 60 down in the saved file as well.
    drag(editor->canvas(), {{10, 10}, {60, 30}, {100, 60}});
    ASSERT_EQ(editor->model().marks().size(), 1);

    editor->saveButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(Markup::windows().isEmpty()) << "Save finishes the editing";
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Saved to Desktop");
    // No folder has been chosen in this test, so this also covers the default.
    const QImage copy(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/Screenshot 1700000000.png");
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(dark(copy, 50, 30));
    EXPECT_TRUE(light(copy, 300, 150));
}

// The editor and every tooltip (the approval's cut command among them) are dark like the island,
// whatever the desktop's colours.
TEST(MarkupEditor, TheEditorAndTheTooltipsHaveTheIslandsDarkLook) {
    // The palette belongs to the whole application and is put back at the end, so that later tests
    // see the usual colours.
    const QPalette before = QApplication::palette();
    // Comes before the window is opened, so that it is built with the dark colours already in
    // place.
    WindowLook::useForApplication();
    QTemporaryDir dir;
    Markup::open(picture(dir, "dark.png", {400, 200}));
    ASSERT_EQ(Markup::windows().size(), 1);
    QWidget* window = Markup::windows()[0];
    const QImage shot = window->grab().toImage();
    // The toolbar's ground between Undo and Copy, and the ground beside the picture.
    EXPECT_LT(shot.pixelColor(window->width() / 2, 4).lightness(), 60);
    EXPECT_LT(shot.pixelColor(4, window->height() - 4).lightness(), 60);
    EXPECT_LT(QToolTip::palette().color(QPalette::ToolTipBase).lightness(), 60);
    EXPECT_GT(QToolTip::palette().color(QPalette::ToolTipText).lightness(), 200);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::setPalette(before);
}
