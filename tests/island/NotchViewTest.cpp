/*
 * Checks which face, outline and shadow the island's view picks for a given state, and how the
 * view then handles clicks, file drags, painting, accessibility and animation. Two table tests
 * call NotchView's static functions on plain values. The fixture tests change the model, the
 * settings or shared sources such as BannerMirror and AgentHook, then read the result back from
 * the live view. The fixture lets the springs settle at once, so a new outline can be read
 * straight after the change that caused it; the two animation tests switch that off and step the
 * springs by hand.
 */
#include "island/NotchView.h"

#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "agents/ApprovalView.h"
#include "agents/TurnSummaryView.h"
#include "clipboard/Shelf.h"
#include "core/Motion.h"
#include "desktop/SnapZonesView.h"
#include "desktop/WindowDragSnap.h"
#include "island/CollapsedView.h"
#include "island/ExpandedView.h"
#include "island/FaceEffect.h"
#include "island/IslandShadow.h"
#include "island/PeekView.h"
#include "island/ScaledPanel.h"
#include "notifications/BannerMirror.h"
#include "notifications/BannerView.h"
#include "platform/files/Defaults.h"
#include "support/IslandFixture.h"
#include "support/PixelDistance.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLayout>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using Face = NotchView::Face;
using Kind = Activity::Kind;

// The rows fix an order of precedence: request, banner, summary, snapping, open panel, peek,
// closed. Each middle row sets two neighbours at once, so swapping two checks in chooseFace fails
// a named row. An overlay counts as expanded even while the panel itself is closed.
TEST(NotchViewChoice, FaceTable) {
    const QUuid r = QUuid::createUuid(), b = QUuid::createUuid(), s = QUuid::createUuid();
    using In = NotchView::Inputs;
    struct Row {
        const char* name;
        In in;
        Face face;
        bool expanded;
    };
    // The fields are positional: open, snapping, request id, banner id, summary id, peeked kind.
    // In "summary over snapping" the second field and the summary id are both set, and Summary has
    // to win.
    const Row rows[] = {
        {"idle", In{}, Face::Collapsed, false},
        {"request and banner", In{false, false, r, b, std::nullopt, std::nullopt}, Face::Approval, true},
        {"banner and summary", In{false, false, std::nullopt, b, s, std::nullopt}, Face::Banner, true},
        {"summary over snapping", In{false, true, std::nullopt, std::nullopt, s, std::nullopt}, Face::Summary, true},
        {"snapping over the open panel", In{true, true, {}, {}, {}, std::nullopt}, Face::SnapZones, true},
        {"open", In{true, false, {}, {}, {}, std::nullopt}, Face::Expanded, true},
        {"open with an overlay", In{true, false, {}, b, {}, std::nullopt}, Face::Banner, true},
        {"peek", In{false, false, {}, {}, {}, Kind::Timer}, Face::Peek, false},
        {"overlay over the peek", In{false, false, r, {}, {}, Kind::Music}, Face::Approval, true},
    };
    for (const Row& row : rows) {
        const auto choice = NotchView::chooseFace(row.in);
        EXPECT_EQ(choice.face, row.face) << row.name;
        EXPECT_EQ(NotchView::expanded(row.in), row.expanded) << row.name;
    }
    // Overlays carry their record's id, so a new record is a new face.
    EXPECT_EQ(NotchView::chooseFace(In{false, false, r, b, {}, {}}).id, r);
    EXPECT_NE(NotchView::chooseFace(In{false, false, QUuid::createUuid(), {}, {}, {}}),
              NotchView::chooseFace(In{false, false, r, {}, {}, {}}));
    // The peeked kind is part of the choice as well, so the view can tell a music peek from a
    // timer peek although both have the face Peek.
    EXPECT_EQ(NotchView::chooseFace(In{false, false, {}, {}, {}, Kind::Music}).peek, Kind::Music);
}

// A closed pill's bottom radius is half its adjusted height: (32 + 4) / 2 = 18, and 24 / 2 = 12.
// The notch peek has a fixed 18, as half of 32 would give 16. Expanded is decided before peek and
// shape, so the last three rows agree. The shape name is matched with its case, and any other name
// listed here falls back to the notch.
TEST(NotchViewChoice, RadiiTable) {
    struct Row {
        const char* name;
        bool expanded, peek;
        const char* shape;
        double notch, adjust;
        double top, bottom, shadow;
    };
    const Row rows[] = {
        {"closed notch", false, false, "Notch", 32, 0, 6, 12, 0},
        {"closed pill is a capsule", false, false, "Pill", 32, 4, 0, 18, 0},
        {"pill capsule follows the height", false, false, "Pill", 24, 0, 0, 12, 0},
        {"peek", false, true, "Notch", 32, 0, 6, 18, 0},
        {"peek of the pill", false, true, "Pill", 32, 4, 0, 18, 0},
        {"lower-case pill is the notch", false, false, "pill", 32, 4, 6, 12, 0},
        {"unknown shape", false, false, "", 32, 0, 6, 12, 0},
        {"open", true, false, "Notch", 32, 0, 14, 24, 0.45},
        {"open pill", true, false, "Pill", 32, 4, 14, 24, 0.45},
        {"expanded while peeking", true, true, "Pill", 32, 0, 14, 24, 0.45},
    };
    for (const Row& r : rows) {
        const auto o = NotchView::outlineFor(r.expanded, r.peek, r.shape, r.notch, r.adjust);
        EXPECT_DOUBLE_EQ(o.shape.top, r.top) << r.name;
        EXPECT_DOUBLE_EQ(o.shape.bottom, r.bottom) << r.name;
        EXPECT_DOUBLE_EQ(o.shadowOpacity, r.shadow) << r.name;
    }
    // Black falls in a straight line from 1 at translucency 0 to 0.45 at 100, so halfway is 1 −
    // 0.55 × 0.5 = 0.725. Even full translucency keeps some black behind the content.
    EXPECT_DOUBLE_EQ(NotchView::glassBlack(100), 0.45);
    EXPECT_DOUBLE_EQ(NotchView::glassBlack(0), 1);
    EXPECT_DOUBLE_EQ(NotchView::glassBlack(50), 0.725);
}

namespace {

class NotchViewTest : public IslandTest {
protected:
    NotchViewTest() {
        // The view member is already built when this body runs, so the switch counts from the
        // resize on. Without it, islandRect() would still give the old size right after a state
        // change.
        Motion::setSettleAtOnce(true);
        view.resize(1512, 700);
    }
    // The switch belongs to the whole process, so it is put back for tests outside this fixture. A
    // test that turns it off itself ends in the same state and needs no cleanup.
    ~NotchViewTest() override { Motion::setSettleAtOnce(false); }

    // Names the face by its Qt meta object, which spares a cast for each type. With no face it
    // gives an empty string, so EXPECT_STREQ prints a readable mismatch instead of a null.
    const char* faceClass() const { return view.faceView() ? view.faceView()->metaObject()->className() : ""; }
    QPointF islandCentre() const { return view.islandRect().center(); }

    // QTest::mouseClick delivers to exactly the widget it is given and does no hit testing. The
    // child under the point is looked up here and the point mapped into its coordinates; where no
    // child lies, the view itself gets the click.
    void click(QPointF at) {
        QWidget* target = view.childAt(at.toPoint());
        if (!target) target = &view;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&view, at.toPoint()));
    }

    // Draws the children without the window background onto a clear image, so a pixel's alpha is
    // what the island painted there and 0 means nothing was painted.
    QImage render() {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // The caller owns the result. Drag and drop events hold just a pointer to it, so it has to
    // outlive each event built on it.
    static QMimeData* files() {
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile("/tmp/report.pdf")});
        return mime;
    }

    NotchView view{model};
};

} // namespace

// Walks one view through its states in a fixed order. The panel stays open while overlays come and
// go, so taking the last one away has to lead back to ExpandedView and not to the closed face.
TEST_F(NotchViewTest, ShowsTheFaceOfTheState) {
    EXPECT_STREQ(faceClass(), "CollapsedView");
    EXPECT_EQ(view.islandRect().size(), model.size());
    // The fixture makes the view 1512 wide, so an island centred along the top edge has its middle
    // at 756.
    EXPECT_DOUBLE_EQ(view.islandRect().center().x(), 756);
    EXPECT_DOUBLE_EQ(view.islandRect().top(), 0);
    EXPECT_EQ(view.animatedOutline().value().shape, (NotchShape{6, 12}));

    model.open(Tab::Home);
    EXPECT_STREQ(faceClass(), "ExpandedView");
    EXPECT_EQ(view.islandRect().size(), model.size());
    EXPECT_EQ(view.animatedOutline().value().shape, (NotchShape{14, 24}));

    // An overlay over the open panel keeps the open outline and shadow.
    BannerMirror::Banner banner;
    banner.app = "Mail";
    BannerMirror::shared().setCurrent(banner);
    EXPECT_STREQ(faceClass(), "BannerView");
    EXPECT_EQ(view.animatedOutline().value().shape, (NotchShape{14, 24}));
    EXPECT_DOUBLE_EQ(view.animatedOutline().value().shadowOpacity, 0.45);

    // The request comes first; the banner shows again once the request is gone.
    AgentHook::Request request;
    request.title = "Run tests?";
    AgentHook::shared().setQueue({request});
    EXPECT_STREQ(faceClass(), "ApprovalView");
    EXPECT_EQ(static_cast<ApprovalView*>(view.faceView())->request().id, request.id);
    AgentHook::shared().setQueue({});
    EXPECT_STREQ(faceClass(), "BannerView");
    EXPECT_EQ(static_cast<BannerView*>(view.faceView())->banner().id, banner.id);

    BannerMirror::shared().setCurrent(std::nullopt);
    AgentTurns::shared().setCurrent(AgentTurns::Summary{});
    EXPECT_STREQ(faceClass(), "TurnSummaryView");
    AgentTurns::shared().setCurrent(std::nullopt);
    WindowDragSnap::shared().setActive(true);
    EXPECT_STREQ(faceClass(), "SnapZonesView");
    WindowDragSnap::shared().setActive(false);
    EXPECT_STREQ(faceClass(), "ExpandedView");

    model.close();
    make(Busy::Timer);
    set("peek.timer", true);
    model.setPeeking(true);
    EXPECT_STREQ(faceClass(), "PeekView");
    EXPECT_EQ(static_cast<PeekView*>(view.faceView())->kind(), Kind::Timer);
    // Same top radius as the closed notch but a bottom of 18 instead of 12, which tells the peek's
    // outline from the resting one.
    EXPECT_EQ(view.animatedOutline().value().shape, (NotchShape{6, 18}));
}

TEST_F(NotchViewTest, ANewRecordIsANewFace) {
    // The two banners differ in nothing but the id each gets on construction, so the id alone has
    // to bring about the new face.
    BannerMirror::Banner first, second;
    BannerMirror::shared().setCurrent(first);
    // A QPointer turns null when its widget is deleted. The comparison below therefore holds
    // whether the old face is gone or still waiting for deletion, and a new widget placed at the
    // freed address can't be taken for the old one.
    QPointer<QWidget> old = view.faceView();
    BannerMirror::shared().setCurrent(second);
    EXPECT_NE(view.faceView(), old.data());
    EXPECT_EQ(static_cast<BannerView*>(view.faceView())->banner().id, second.id);
}

// A HUD's action takes the click in place of opening the panel. Without an action the same click
// falls through to opening.
TEST_F(NotchViewTest, ClickOnTheClosedIsland) {
    int ran = 0;
    model.flash(textHUD("Paste", 40, [&] { ++ran; }));
    click(islandCentre());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(model.isOpen());
    // The HUD's removal is read after the test clock has moved on by 1 ms. The HUD without an
    // action below outlives the same step, so it is the click that removes this one and not its
    // time running out.
    time.clock.advance(0.001);
    EXPECT_FALSE(model.hud().has_value());

    // A HUD without an action: the click opens the panel and the HUD stays.
    model.flash(textHUD("Saved", 40));
    click(islandCentre());
    EXPECT_TRUE(model.isOpen());
    time.clock.advance(0.001);
    EXPECT_TRUE(model.hud().has_value());

    // Clicks on the open panel are the panel's own.
    const Tab tab = model.tab();
    click(QPointF(view.islandRect().left() + 60, view.islandRect().bottom() - 20));
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), tab);
}

// The view is far wider than the island, so a point 30 px to its left still reaches the view,
// which has to compare the point with the island before it opens anything.
TEST_F(NotchViewTest, ClickBesideTheIslandDoesNothing) {
    click(QPointF(view.islandRect().left() - 30, 10));
    EXPECT_FALSE(model.isOpen());
}

// The shelf keeping what it is given, for the drop rules of a built shelf.
struct ShelfOn {
    // Availability is a switch on the shared shelf, so it is tied to a scope: the destructor runs
    // even when a failed ASSERT leaves the test early.
    ShelfOn() { Shelf::shared().setAvailable(true); }
    ~ShelfOn() { Shelf::shared().setAvailable(false); }
};
// A shelf that keeps nothing, for the refusal of a drop nothing would keep.
struct ShelfOff {
    ShelfOff() { Shelf::shared().setAvailable(false); }
    ~ShelfOff() { Shelf::shared().setAvailable(true); }
};

// The shelf tab is switched on and both copy and link are offered, so the missing shelf is the one
// reason left to refuse. Enter, move and drop each carry their own accepted flag and are checked
// one by one.
TEST_F(NotchViewTest, WithoutAShelfFileDropsAreRefused) {
    ShelfOff off;
    const QPoint over = islandCentre().toPoint();
    std::unique_ptr<QMimeData> mime(files());
    set("tab.shelf", true);
    QDragEnterEvent enter(over, Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "no copy or link cursor over the island";
    QDragMoveEvent move(over, Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &move);
    EXPECT_FALSE(move.isAccepted());
    QDropEvent drop(over, Qt::CopyAction | Qt::LinkAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &drop);
    EXPECT_FALSE(drop.isAccepted()) << "the source keeps its files";
    EXPECT_FALSE(model.isOpen());
}

TEST_F(NotchViewTest, FileDragsOpenTheShelfWhenItIsOn) {
    ShelfOn shelf;
    const QPoint over = islandCentre().toPoint();
    std::unique_ptr<QMimeData> mime(files());

    set("tab.shelf", false);
    // The source offers a move too. Had the view answered with MoveAction, the source would be
    // free to delete its file after the drop, while the shelf holds just the file's URL.
    QDragEnterEvent enter(over, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    EXPECT_FALSE(model.isOpen());
    QDropEvent drop(over, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction); // never a move
    EXPECT_TRUE(Shelf::shared().files().contains(QUrl::fromLocalFile("/tmp/report.pdf")));
    EXPECT_FALSE(model.isOpen());

    set("tab.shelf", true);
    // With the tab switched on, entering is enough to open the panel on the shelf, before any
    // drop. The view is the same as above, so the setting has to be read at the time of the drag.
    QDragEnterEvent again(over, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &again);
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), Tab::Shelf);
}

TEST_F(NotchViewTest, DropsAreCopiesOrLinksOfFilesOnly) {
    ShelfOn shelf;
    const QPoint over = islandCentre().toPoint();
    std::unique_ptr<QMimeData> mime(files());
    // Accepting a drag that offers nothing but a move would mean taking the file away from its
    // source, so it is refused on entry. The link case below also offers a move, and there the
    // link is chosen.
    QDragEnterEvent moveOnly(over, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted());

    QDragEnterEvent link(over, Qt::LinkAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &link);
    EXPECT_TRUE(link.isAccepted());
    EXPECT_EQ(link.dropAction(), Qt::LinkAction);

    // This data has a URL just like the file drags, so checking for the presence of URLs is not
    // enough: each drop needs a local file.
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.pdf")});
    QDragEnterEvent remote(over, Qt::CopyAction, &web, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &remote);
    EXPECT_FALSE(remote.isAccepted());

    // Beside the island the drop is refused even though the view takes the drag.
    QDropEvent beside(QPointF(20, 300), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &beside);
    EXPECT_FALSE(beside.isAccepted());
}

TEST_F(NotchViewTest, GlassOnlyOnTheOpenIslandWithACompositor) {
    set("glass.enabled", true);
    view.setCompositing(true);
    // Renders the whole view again on each call, so a setting changed between two calls shows in
    // the second.
    const auto alphaAt = [&](QPointF p) { return qAlpha(render().pixel(p.toPoint())); };
    // The closed pill stays opaque black.
    EXPECT_EQ(alphaAt(QPointF(view.islandRect().center().x(), 4)), 255);

    model.open(Tab::Home);
    // Lies 40 px in from the side, past the bottom corner radius of 24, and 12 px above the edge,
    // below the panel's content. Nothing but the island's fill is drawn here.
    const QPointF body(view.islandRect().left() + 40, view.islandRect().bottom() - 12);
    // 0.45 × 255 is 114.75, hence 115. The tolerance takes in rounding while painting.
    EXPECT_NEAR(alphaAt(body), 115, 2); // black at 0.45 over nothing
    set("glass.translucency", 0.0);
    EXPECT_EQ(alphaAt(body), 255);
    set("glass.translucency", 100.0);
    // The shadow hangs below the open island.
    EXPECT_GT(alphaAt(QPointF(view.islandRect().center().x(), view.islandRect().bottom() + 4)), 0);

    // Without a compositor: opaque, no shadow.
    view.setCompositing(false);
    // Translucency is still at 100, so the opaque black comes from the missing compositor alone.
    EXPECT_EQ(alphaAt(body), 255);
    EXPECT_EQ(alphaAt(QPointF(view.islandRect().center().x(), view.islandRect().bottom() + 4)), 0);
}

// The resting open island is drawn from its kept picture, its opaque inside filled rather than
// copied: along its edges, corners and shadow it is the shadow and fill as painted straight.
TEST_F(NotchViewTest, TheRestingOpenIslandIsItsShadowAndFillAsPaintedStraight) {
    set("glass.enabled", true);
    view.setCompositing(true);
    model.open(Tab::Home);
    // 0 gives opaque black and 60 gives 1 − 0.55 × 0.6 = 0.67, so both an opaque and a translucent
    // inside are compared.
    for (const double translucency : {0.0, 60.0}) {
        set("glass.translucency", translucency);
        const QImage drawn = render();
        const QRectF island = view.islandRect();
        QImage straight(view.size(), QImage::Format_ARGB32_Premultiplied);
        straight.fill(Qt::transparent);
        {
            QPainter p(&straight);
            p.setRenderHint(QPainter::Antialiasing);
            const NotchShape shape = NotchView::outlineFor(true, false, "Notch", model.notch().height(), 0).shape;
            IslandShadow::paint(p, island, shape, 0.45);
            p.fillPath(shape.path(island), Look::black(NotchView::glassBlack(translucency)));
        }
        // The panel's own content keeps clear of this ring along the sides and the bottom.
        const QRect ring = IslandShadow::area(island).toAlignedRect();
        const QRect content = island.adjusted(24, 30, -24, -16).toAlignedRect();
        QPoint where;
        // One step in 255 is allowed for rounding between the kept picture and direct painting.
        // The worst pixel's place is handed back so that a failure says where to look.
        EXPECT_LE(farthest(drawn, straight, ring, content, &where), 1)
            << "translucency " << translucency << " at " << where.x() << "," << where.y();
    }
}

TEST_F(NotchViewTest, HiddenKeepsTheLayoutButShowsNothing) {
    const QRectF before = view.islandRect();
    model.setHidden(true);
    EXPECT_EQ(view.islandRect(), before);
    const QImage image = render();
    EXPECT_EQ(qAlpha(image.pixel(before.center().toPoint())), 0);
    // Nothing to click either.
    click(before.center());
    EXPECT_FALSE(model.isOpen());
}

TEST_F(NotchViewTest, MinimalLayoutScalesThePanelAboutItsTopCentre) {
    set("minimal.enabled", true);
    set("minimal.scale", 40.0);
    model.open(Tab::Home);
    ASSERT_STREQ(faceClass(), "ExpandedView");
    const auto* panel = view.findChild<ScaledPanel*>();
    ASSERT_NE(panel, nullptr);
    // A setting of 40 comes out as 0.5 and not 0.4: the scale stops at half.
    EXPECT_DOUBLE_EQ(panel->scale(), 0.5);
    const QSizeF e = model.expandedSize();
    // Halves are rounded up so that no partial pixel is cut off: a width of 641 would give 320.5
    // and so 321.
    EXPECT_EQ(panel->size(), QSize(int(std::ceil(e.width() / 2)), int(std::ceil(e.height() / 2))));
    const QRect placed(panel->mapTo(&view, QPoint(0, 0)), panel->size());
    // Rounding the size up and QRect's whole-number centre can each shift the middle a little,
    // hence the tolerance of 1.
    EXPECT_NEAR(placed.center().x(), view.islandRect().center().x(), 1);
    EXPECT_EQ(placed.top(), 0);
    // The panel's own side padding is 64, so 32 on screen.
    EXPECT_EQ(view.faceView()->layout()->contentsMargins().left(), 64);
}

TEST_F(NotchViewTest, MonochromeGreysTheOpenPanelOnly) {
    set("ui.monochrome", true);
    EXPECT_EQ(view.faceView()->graphicsEffect(), nullptr);
    model.open(Tab::Home);
    const auto* effect = qobject_cast<FaceEffect*>(view.faceView()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->grayscale());
    set("ui.monochrome", false);
    EXPECT_EQ(view.faceView()->graphicsEffect(), nullptr);

    QImage colour(2, 1, QImage::Format_ARGB32_Premultiplied);
    colour.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // A clear pixel has to stay clear. If greying gave it any alpha, the empty parts of the face
    // would show as a box.
    colour.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QImage grey = FaceEffect::desaturated(colour);
    EXPECT_EQ(qRed(grey.pixel(0, 0)), qGreen(grey.pixel(0, 0)));
    EXPECT_EQ(qAlpha(grey.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(grey.pixel(1, 0)), 0);
}

TEST_F(NotchViewTest, FontDesignIsAnExactName) {
    set("ui.font", "Serif");
    // QFontInfo reports the family in use, not the one asked for, so this also needs both fonts to
    // be available to the test. The lower-case name below matches no design and falls back to
    // Inter.
    EXPECT_EQ(QFontInfo(view.faceView()->font()).family(), "DejaVu Serif");
    set("ui.font", "serif");
    EXPECT_EQ(QFontInfo(view.faceView()->font()).family(), "Inter");
}

TEST_F(NotchViewTest, OutlineSignalFollowsTheIsland) {
    QSignalSpy spy(&view, &NotchView::outlineChanged);
    model.open(Tab::Home);
    // ASSERT, because last() on an empty spy is invalid. One change may emit more than once, and
    // the last path is the one that has to match the settled island.
    ASSERT_GE(spy.count(), 1);
    const auto path = spy.last().at(0).value<QPainterPath>();
    EXPECT_EQ(path.boundingRect(), view.islandRect());
    EXPECT_TRUE(path.contains(view.islandRect().center()));
}

TEST_F(NotchViewTest, ChangesAnimateWithTheIslandSpring) {
    Motion::setSettleAtOnce(false);
    const QSizeF closed = view.islandRect().size();
    model.open(Tab::Home);
    auto& springs = view.animatedOutline();
    EXPECT_FALSE(springs.settled());
    EXPECT_EQ(springs.target().size, model.size());
    EXPECT_EQ(view.islandRect().size(), closed); // no frame has run yet
    springs.step(0.05);
    const QSizeF mid = view.islandRect().size();
    EXPECT_GT(mid.width(), closed.width());
    EXPECT_LT(mid.width(), model.size().width());
    // The face is laid out at its own size and revealed by the outline.
    EXPECT_EQ(view.faceView()->width(), int(std::lround(model.expandedSize().width())));
    // At most 400 frames of 1/60 s, about 6.7 s of animation. Springs that don't come to rest then
    // fail the size check instead of hanging the test.
    for (int i = 0; i < 400 && !springs.settled(); ++i) springs.step(1.0 / 60);
    EXPECT_EQ(view.islandRect().size(), model.size());
}

TEST_F(NotchViewTest, AnAnimationFrameRepaintsOnlyTheIsland) {
    Motion::setSettleAtOnce(false);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Lets the first paint of the whole view go through before the spy is installed; otherwise
    // that paint would count as part of the animation frame.
    QCoreApplication::processEvents();

    struct Spy : QObject {
        QRegion painted;
        // Adds up the regions of all paint events and returns false, so the view still paints as
        // usual.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    // The spy is destroyed before the view, which is fine because Qt drops a destroyed event
    // filter by itself.
    view.installEventFilter(&spy);
    model.flash(HUD::levelHUD("speaker.wave.2.fill", 0.5));
    view.animatedOutline().step(0.05);
    QCoreApplication::processEvents();
    ASSERT_FALSE(spy.painted.isEmpty());
    const QRect island = view.islandRect().toAlignedRect().adjusted(-40, 0, 40, 40);
    EXPECT_TRUE(island.contains(spy.painted.boundingRect())) << spy.painted.boundingRect().width();
    // Half of the 1512 px view is 756, so a repaint of the full width fails here even if the
    // island's rectangle itself came out too wide.
    EXPECT_LT(spy.painted.boundingRect().width(), view.width() / 2);
}

TEST_F(NotchViewTest, OneAccessibleButtonThatOpens) {
    // Qt keeps and owns this interface, so it is not deleted here, and the same pointer is asked
    // again once the panel is open.
    QAccessibleInterface* island = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->role(), QAccessible::Button);
    EXPECT_EQ(island->text(QAccessible::Name), "Lumbra");
    EXPECT_EQ(island->childCount(), 0); // closed: the pill's parts are hidden
    island->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(model.isOpen());
    EXPECT_GT(island->childCount(), 0);
}
