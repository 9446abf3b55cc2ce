/*
 * Checks the buttons at two levels: the colours Look works out from a ButtonState, then the pixels
 * real widgets draw when put into such states. The widgets are never shown; they are rendered into
 * a transparent image, so the alpha of a pixel is what the button itself painted there. The pixel
 * values expected follow from the colour table: an opacity of 0.6 is 153 of 255, and 0.4 is 102.
 */
#include "ui/IslandButton.h"
#include "ui/IslandRowButton.h"
#include "ui/QuietButton.h"

#include "ui/Look.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// DrawChildren alone leaves out DrawWindowBackground, which would otherwise fill the picture
// behind the button and hide its alpha. Each call paints the widget's present state afresh.
QImage shot(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// sendEvent returns after the widget has handled the event, so the next shot already shows the
// change.
void hover(QWidget& w, bool in) {
    QEvent e(in ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

double alphaOf(QColor c) { return c.alphaF(); }

} // namespace

TEST(ButtonStyles, ColoursByState) {
    using S = Look::ButtonState;
    const QColor tint = Look::named(NamedColor::Red);
    // One row feeds three functions: fill, highlight and opacity belong to islandButton, rowFill
    // to rowButtonFill and quiet to quietButtonLabel.
    struct Row {
        S state;
        double fill, highlight, opacity, rowFill, quiet;
    };
    // Pressing wins over hovering for the row fill (0.12) and the quiet label (0.5), while the
    // island highlight stays at 0.07 under a press. Disabling removes that highlight and dims
    // through opacity, leaving the fill at 1.0; the row and quiet values ignore it.
    const Row rows[] = {
        // pressed, hovering, enabled
        {S{false, false, true}, 1.0, 0.0, 1.0, 0.0, 0.6},  {S{false, true, true}, 1.0, 0.07, 1.0, 0.07, 0.9},
        {S{true, false, true}, 0.6, 0.0, 1.0, 0.12, 0.5},  {S{true, true, true}, 0.6, 0.07, 1.0, 0.12, 0.5},
        {S{false, true, false}, 1.0, 0.0, 0.4, 0.07, 0.9}, {S{false, false, false}, 1.0, 0.0, 0.4, 0.0, 0.6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.state.pressed << r.state.hovering << r.state.enabled);
        const auto c = Look::islandButton(tint, r.state);
        EXPECT_NEAR(alphaOf(c.fill), r.fill, 0.005);
        // rgb() leaves the alpha out, so the tint must keep its hue even where the fill is dimmed.
        EXPECT_EQ(c.fill.rgb(), tint.rgb());
        EXPECT_NEAR(alphaOf(c.highlight), r.highlight, 0.005);
        EXPECT_EQ(c.label, QColor(Qt::white)); // pressing dims the fill, never the label
        EXPECT_DOUBLE_EQ(c.opacity, r.opacity);
        EXPECT_NEAR(alphaOf(Look::rowButtonFill(r.state)), r.rowFill, 0.005);
        EXPECT_NEAR(alphaOf(Look::quietButtonLabel(r.state)), r.quiet, 0.005);
    }
    EXPECT_NEAR(Look::panelButtonTint().alphaF(), 0.13, 0.005);
    EXPECT_EQ(Look::panelButtonTint().rgb(), QColor(Qt::white).rgb());
}

TEST(ButtonStyles, IslandButtonDrawsItsCapsuleByState) {
    IslandButton button("Go", Look::named(NamedColor::Red));
    EXPECT_EQ(button.sizeHint().height(), 26);
    button.resize(button.sizeHint());
    // A point of the fill clear of the label and of the rounded ends.
    const QPoint probe(button.width() / 2, 3);
    const auto alphaAt = [&] { return qAlpha(shot(button).pixel(probe)); };

    EXPECT_NEAR(alphaAt(), 255, 1);
    button.setDown(true);
    EXPECT_NEAR(alphaAt(), 153, 2); // the fill at 60 %
    // The label stays white while pressed.
    int brightest = 0;
    // Green tells the white label from the red fill. The highest value of the whole picture is
    // taken because where the letters fall depends on the font.
    const QImage pressed = shot(button);
    for (int y = 0; y < pressed.height(); ++y)
        for (int x = 0; x < pressed.width(); ++x) brightest = std::max(brightest, qGreen(pressed.pixel(x, y)));
    EXPECT_GT(brightest, 240);
    button.setDown(false);

    const QRgb rest = shot(button).pixel(probe);
    hover(button, true);
    EXPECT_TRUE(button.hovering());
    EXPECT_GT(qGreen(shot(button).pixel(probe)), qGreen(rest)); // the white highlight over red
    // Disabled while the hover still stands, so this picture must already lack the highlight;
    // leaving afterwards then changes nothing.
    button.setEnabled(false);
    const QRgb disabled = shot(button).pixel(probe);
    EXPECT_NEAR(qAlpha(disabled), 102, 2); // 40 %
    hover(button, false);
    EXPECT_EQ(shot(button).pixel(probe), disabled); // no highlight while disabled
}

TEST(ButtonStyles, IslandButtonTakesClicksOnlyOnTheCapsule) {
    IslandButton button("Open");
    button.resize(120, 26);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    // The events go straight to the button, past any search for the widget under the pointer, so
    // the button has to turn the point down itself. A click counts only at the release, which is
    // why both are sent.
    const auto click = [&](QPoint p) {
        QMouseEvent press(QEvent::MouseButtonPress, p, button.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, button.mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&button, &release);
    };
    click({60, 13});
    EXPECT_EQ(clicks, 1);
    // The ends have a radius of 13, centred on (13, 13) at the left; (1, 1) lies about 17 from
    // there, within the widget but off the capsule.
    click({1, 1}); // outside the rounded end
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonStyles, RowAndQuietButtonsByState) {
    IslandRowButton row;
    row.resize(200, 30);
    const QPoint mid(100, 15);
    EXPECT_EQ(qAlpha(shot(row).pixel(mid)), 0);
    hover(row, true);
    EXPECT_NEAR(qAlpha(shot(row).pixel(mid)), 18, 1); // 0.07
    row.setDown(true);
    EXPECT_NEAR(qAlpha(shot(row).pixel(mid)), 31, 1); // 0.12 even under the pointer
    EXPECT_EQ(qAlpha(shot(row).pixel(0, 0)), 0);      // rounded corners

    QuietButton quiet("Skip");
    EXPECT_EQ(quiet.sizeHint().height(), 26);
    quiet.resize(quiet.sizeHint());
    // The strongest alpha stands for the label's opacity. Thin strokes may not reach full
    // coverage, so the values are compared with each other and not with 0.5, 0.6 and 0.9.
    const auto brightest = [&] {
        int best = 0;
        const QImage img = shot(quiet);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) best = std::max(best, qAlpha(img.pixel(x, y)));
        return best;
    };
    const int rest = brightest();
    quiet.setDown(true);
    const int pressed = brightest();
    // Released before the hover, since a press would keep the label at its pressed strength.
    quiet.setDown(false);
    hover(quiet, true);
    const int hovered = brightest();
    EXPECT_LT(pressed, rest);
    EXPECT_LT(rest, hovered);
}
