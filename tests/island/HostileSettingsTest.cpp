// A settings file with every numeric row set to something its control could never set: the
// island still builds, lays out and opens within the screen.
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "island/NotchShape.h"
#include "island/NotchView.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/IslandFixture.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

bool finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Edge by edge, so an empty rectangle counts as inside too.
bool inside(const QRectF& outer, const QRectF& inner, double slack) {
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

class HostileSettings : public IslandTest {
protected:
    HostileSettings() { Motion::setSettleAtOnce(true); }
    ~HostileSettings() override { Motion::setSettleAtOnce(false); }

    // Loads a file holding `value` for every numeric row (the sliders and the column picker) into the
    // shared store, as a launch reads it.
    void load(const char* value, const char* shape) {
        QByteArray text =
            QByteArray("[General]\npill.shape=") + shape + "\nminimal.enabled=true\nhome.columns=" + value + '\n';
        const auto bounds = settingBoundsFromTable();
        for (auto it = bounds.cbegin(); it != bounds.cend(); ++it) text += it.key().toUtf8() + '=' + value + '\n';
        const QString path = dir.filePath("Lumbra.conf");
        writeFile(path, text);
        const Defaults file(path);
        ASSERT_TRUE(file.loadProblem().isEmpty());
        Defaults::shared().restore(file.snapshot());
        registerSettingDefaults();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(HostileSettings, TheIslandBuildsLaysOutAndOpens) {
    for (const char* value : {"3e9", "-3e9", "nan", "inf", "-inf"})
        for (const char* shape : {"Notch", "Pill"}) {
            SCOPED_TRACE(std::string(value) + " " + shape);
            load(value, shape);
            NotchPanel panel(model);
            ASSERT_TRUE(NotchPlacement::place(&panel, model));
            NotchPlacement::place(&panel, model, NotchPlacement::kFrame.expandedTo(model.maximumSize()));
            panel.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
            const QRectF screen = model.screen();
            const auto check = [&](const char* state) {
                SCOPED_TRACE(state);
                QCoreApplication::processEvents();
                const QSizeF size = model.size();
                EXPECT_TRUE(std::isfinite(size.width()) && std::isfinite(size.height()));
                EXPECT_GT(size.height(), 0);
                EXPECT_LE(size.height(), screen.height());
                EXPECT_LE(size.width(), screen.width());
                const QRectF island = panel.view()->islandRect();
                EXPECT_TRUE(finite(island));
                EXPECT_TRUE(QRectF(panel.view()->rect()).contains(island));
                EXPECT_TRUE(panel.rect().contains(panel.inputRegion()));
                EXPECT_TRUE(finite(panel.view()->outline().boundingRect()));
                QWidget* face = panel.view()->faceView();
                ASSERT_TRUE(face);
                EXPECT_GT(face->width(), 0);
                EXPECT_GT(face->height(), 0);
                EXPECT_LE(face->height(), screen.height());
            };
            check("closed");
            make(Busy::Timer);
            set("peek.timer", true);
            model.setPeeking(true);
            check("peeking");
            model.setPeeking(false);
            reset();
            for (Tab tab : {Tab::Home, Tab::Clipboard, Tab::Notes}) {
                model.open(tab);
                check(qPrintable(Tabs::title(tab)));
            }
            model.close();
            check("closed again");
        }
}

TEST(NotchShapeBounds, NoRegionIsBuiltFromAnUnboundedRectangle) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QRectF rects[] = {
        {0, 0, 224, 3e9}, {-3e9, 0, 3e9, 3e9}, {0, 0, inf, 32}, {nan, nan, nan, nan}, {0, 0, -50, 32}};
    const NotchShape shapes[] = {{6, 12}, {0, 1.5e9}, {inf, inf}, {nan, -4}};
    for (const QRectF& r : rects)
        for (const NotchShape& s : shapes) {
            SCOPED_TRACE(QStringLiteral("%1,%2 %3×%4 radii %5,%6")
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(s.top)
                             .arg(s.bottom)
                             .toStdString());
            const QRectF bounded = NotchShape::bounded(r);
            EXPECT_TRUE(finite(bounded));
            EXPECT_LE(bounded.width(), NotchShape::kLongestSide);
            EXPECT_LE(bounded.height(), NotchShape::kLongestSide);
            const QRectF outline = s.path(r).boundingRect();
            EXPECT_TRUE(finite(outline));
            EXPECT_TRUE(inside(bounded, outline, 0.5));
            // What the mask and the window's shape are made of: quick once the outline is bounded.
            const QRegion region(s.path(r).toFillPolygon().toPolygon());
            EXPECT_TRUE(region.isEmpty() || inside(bounded, QRectF(region.boundingRect()), 1));
        }
    // Radii that fit are kept as they are.
    EXPECT_EQ(NotchShape({14, 24}).path({0, 0, 684, 380}).boundingRect(), QRectF(0, 0, 684, 380));
}

TEST_F(HostileSettings, AnIslandWithoutAScreenYetStaysBounded) {
    // Before the panel is placed the model knows no screen, so nothing bounds its size but the view.
    NotchModel unplaced;
    NotchView view(unplaced);
    view.resize(1100, 700);
    unplaced.setContentHeight(3e9);
    unplaced.setCardHeight(3e9);
    unplaced.open(Tab::Home);
    QCoreApplication::processEvents();
    const QRectF island = view.islandRect();
    EXPECT_TRUE(finite(island));
    EXPECT_LE(island.height(), NotchShape::kLongestSide);
    EXPECT_TRUE(finite(view.outline().boundingRect()));
}
