// Rows, their controls and the sections that hold them, as real widgets offscreen.
#include "core/Motion.h"
#include "core/Tab.h"
#include "platform/files/Defaults.h"
#include "settings/DynamicRows.h"
#include "settings/IconTile.h"
#include "settings/InfoRow.h"
#include "settings/NavigateTrailing.h"
#include "settings/PickerControl.h"
#include "settings/RowHeader.h"
#include "settings/RowView.h"
#include "settings/SectionView.h"
#include "settings/SegmentedControl.h"
#include "settings/SettingsCard.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsState.h"
#include "settings/StatusText.h"
#include "settings/TabsOffRow.h"
#include "settings/ToggleControl.h"
#include "ui/SymbolView.h"
#include "ui/TextBlock.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Readable failure output for texts (found by argument lookup, so at global scope).
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The key is passed after the subtitle here because makeRow takes it in that place. An empty key
// gives a row that stores nothing under a name, as the add card and button cases use it.
Row keyed(const QString& key, RowKind kind, const QString& icon = "gearshape", const QString& subtitle = {}) {
    return makeRow(icon, NamedColor::Blue, "A Row", subtitle, key, kind);
}

// Lays the widget out at a width, as a section would.
template <class W> W* shown(W* w, int width = 460) {
    // A widget whose height does not depend on its width answers heightForWidth with -1, so the
    // test for a positive value falls back to the size hint. Without it such a widget would be
    // resized to a negative height.
    w->resize(width, w->heightForWidth(width) > 0 ? w->heightForWidth(width) : w->sizeHint().height());
    w->show();
    // Showing and resizing only queue some of the layout work. Running the event loop once
    // delivers it, so the geometry a test reads next is the final one.
    QCoreApplication::processEvents();
    return w;
}

// Clicks whatever widget lies at `p` of `row`, as the pointer would.
void clickAt(QWidget* row, QPoint p) {
    // childAt gives the innermost visible child, or null where the row itself is bare, and then
    // the row takes the click. The point is mapped into the target's own coordinates, since
    // mouseClick expects those. A press that the child ignores is passed on by Qt to its parents,
    // which is how a click on a label can reach the row.
    QWidget* target = row->childAt(p);
    if (!target) target = row;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(row, p));
}

// GoogleTest builds a new fixture for each test, so the pane held in state starts fresh. The
// reference d points to an object outside the fixture, so what a test stores through it is not
// undone when the fixture goes.
class SettingsRows : public ::testing::Test {
protected:
    // Runs before each test body, so a control built there already finds the registered defaults,
    // which win over the fallback its row carries.
    void SetUp() override { registerSettingDefaults(); }
    Defaults& d = Defaults::shared();
    SettingsState state;
};

} // namespace

TEST_F(SettingsRows, EachKindGetsItsLayoutAndControl) {
    // The factory has to be registered before the table's live row is built, because the row looks
    // it up by this name. It is given the parent widget, which then owns the label.
    DynamicRows::add("test.live", [](QWidget* parent) {
        auto* w = new QLabel("live", parent);
        w->setObjectName("live view");
        return w;
    });
    // Whether the row has a header at all. Kinds that lay out the whole row by themselves have
    // None and put their view in the body.
    enum class Header { None, Plain };
    struct Case {
        const char* name;
        Row row;
        Header header;
        const char* trailing; // class of the view on the right, "" for none
        const char* body;     // class of what stands under or in place of the header, "" for none
    };
    // The picker keyed showOn expects a body of its own instead of the usual control on the right.
    // The two segmented cases differ in their options: Pill and Notch are two options with 9
    // characters together and go beside the title, while three options go under it.
    const QList<Case> cases = {
        {"toggle", keyed("t.toggle", RowKind::toggle(true)), Header::Plain, "ToggleControl", ""},
        {"picker", keyed("t.picker", RowKind::picker({"A", "B"}, "A")), Header::Plain, "PickerControl", ""},
        {"the display picker", keyed("showOn", RowKind::picker({"Main Display"}, "Main Display")), Header::None, "",
         "DisplayPickerRow"},
        {"segmented beside its title", keyed("t.seg", RowKind::segmented({"Pill", "Notch"}, "Pill")), Header::Plain,
         "SegmentedControl", ""},
        {"segmented under its title", keyed("t.seg3", RowKind::segmented({"A", "B", "C"}, "A")), Header::Plain, "",
         "SegmentedControl"},
        {"value", makeRow("timer", NamedColor::Orange, "Emergency", {}, {}, RowKind::valueText("⌃⌥⌘O")), Header::Plain,
         "TextBlock", ""},
        {"navigate", makeRow("bell", NamedColor::Red, "Popups", {}, {}, RowKind::navigate("popups", QString("x.on"))),
         Header::Plain, "NavigateTrailing", ""},
        {"link", makeRow("grid", NamedColor::Teal, "Workspaces", {}, {}, RowKind::link()), Header::Plain, "SymbolView",
         ""},
        {"info", makeRow("info.circle", NamedColor::Blue, "A note.", {}, {}, RowKind::info()), Header::None, "",
         "InfoRow"},
        {"registered live row", makeRow({}, NamedColor::Clear, {}, {}, {}, RowKind::dynamic("test.live")), Header::None,
         "", "QLabel"},
        // Views that lay out the whole row.
        {"slider", keyed("t.slider", RowKind::slider(0, 1, 0.5, " s")), Header::None, "", "SliderRow"},
        {"field", keyed("t.field", RowKind::field("City")), Header::None, "", "FieldRow"},
        {"cards", keyed("t.cards", RowKind::cards({"Pill|Round"}, "Pill")), Header::None, "", "CardsRow"},
        {"home preview", keyed("home.cards", RowKind::homePreview()), Header::None, "", "HomePreview"},
        {"shortcut", keyed("t.short", RowKind::shortcut("⌃⌥N")), Header::Plain, "ShortcutRecorder", ""},
        {"sound", keyed("t.sound", RowKind::sound("Glass")), Header::Plain, "SoundControl", ""},
        {"add card", keyed({}, RowKind::addCard("camera")), Header::Plain, "AddCardButton", ""},
        {"button", keyed({}, RowKind::button("Restore…")), Header::Plain, "ActionButton", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is shown here, since the parts exist as soon as the row is constructed. The view
        // lives on the stack without a parent, so each pass destroys its own widgets.
        RowView view(c.row, false, "general", nullptr, d, &state);
        EXPECT_EQ(view.header() != nullptr, c.header == Header::Plain);
        // className names the actual class of the object, not the declared pointer type, so one
        // table can check controls of unrelated classes. A null pointer becomes an empty text,
        // which matches the "" entries.
        const QString trailing = view.trailing() ? view.trailing()->metaObject()->className() : "";
        const QString body = view.body() ? view.body()->metaObject()->className() : "";
        EXPECT_EQ(trailing, c.trailing);
        EXPECT_EQ(body, c.body);
        EXPECT_FALSE(view.showsNothing());
        EXPECT_EQ(view.paneID(), "general");
    }
    // Index 5 is the value row, counted from 0 in the table above. A case inserted before it
    // shifts the index and this line must follow.
    RowView value(cases[5].row, false, {}, nullptr, d, &state);
    EXPECT_EQ(qobject_cast<TextBlock*>(value.trailing())->text(), "⌃⌥⌘O");

    // A live row nobody registered shows nothing and takes no room.
    RowView unknown(makeRow({}, NamedColor::Clear, "Live", {}, {}, RowKind::dynamic("no.such.row")), false, {}, nullptr,
                    d, &state);
    EXPECT_TRUE(unknown.showsNothing());
    EXPECT_EQ(unknown.body(), nullptr);
    EXPECT_EQ(unknown.header(), nullptr);
    // A maximum height of 0 keeps a surrounding layout from giving the empty row any space.
    EXPECT_EQ(unknown.maximumHeight(), 0);
    // The registry is shared, so the test's factory is taken out again and later lookups of this
    // name find nothing.
    DynamicRows::remove("test.live");
}

TEST_F(SettingsRows, ALongNoteWrapsOntoEveryLineItNeeds) {
    const QString text = "Closing the lid sleeps a laptop whatever the keep-awake switch does. Only an outside "
                         "display and power keep it working with the lid closed.";
    // The row sits in a parent with a margin-free layout, so its width comes from the layout, as
    // it does in a card, and not from a direct resize.
    QWidget card;
    auto* layout = new QVBoxLayout(&card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RowView(makeRow("info.circle", NamedColor::Blue, text, {}, {}, RowKind::info()), false,
                                  "caffeine", &card, d, &state));
    shown(&card, 320);
    auto* block = card.findChild<TextBlock*>();
    ASSERT_TRUE(block);
    // The block is asked for its lines at the width it really got. At 320 px the text cannot fit
    // on one line, and the check for more than one line keeps the comparison below from passing on
    // an unwrapped text.
    const QStringList lines = block->lines(block->width());
    ASSERT_GT(lines.size(), 1);
    // Joining the lines and collapsing white space must give back the whole note. A dropped word
    // or an ellipsis at the end of a line would show up as a difference.
    EXPECT_EQ(lines.join(' ').simplified(), text);
    EXPECT_LE(block->geometry().right(), card.width());
    EXPECT_GE(block->height(), block->heightForWidth(block->width()));
}

TEST_F(SettingsRows, ASegmentedControlSitsBesideItsTitleUpToFourteenCharacters) {
    struct Case {
        QStringList options;
        bool inline_;
    };
    // The limit counts both options together, spaces included: "All Apps" is 8 and "Media!" is 6,
    // which makes 14. It applies to exactly two options, so three single letters still go under
    // the title. Each emoji with a skin tone is one character but four UTF-16 units, so the last
    // pair is 14 characters and 56 units; counting with QString::size() would put it under the
    // title.
    const Case cases[] = {
        {{"All Apps", "Media!"}, true},   // 14
        {{"All Apps", "Media!!"}, false}, // 15
        {{"A", "B", "C"}, false},         // three options
        {{"Only"}, false},                // one
        {{"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽",
          "👎🏽👎🏽👎🏽👎🏽👎🏽👎🏽👎🏽"},
         true}, // 14 characters, many more code units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join("|").toStdString());
        EXPECT_EQ(RowView::segmentedInline(c.options), c.inline_);
        auto* view = shown(
            new RowView(keyed("t.seg", RowKind::segmented(c.options, c.options[0])), true, {}, nullptr, d, &state));
        // The control is looked for only in the slot the case expects. If the row chose the other
        // form, the cast gives null and the assertion stops the test before the pointer is used.
        auto* control = qobject_cast<SegmentedControl*>(c.inline_ ? view->trailing() : view->body());
        ASSERT_NE(control, nullptr);
        // The form under the title fills the row, the one beside it keeps its natural width. The
        // geometry checks below test the same rule on the laid-out widget.
        EXPECT_EQ(control->stretched(), !c.inline_);
        // Both forms take the plain header, even in a tile section.
        EXPECT_EQ(view->header()->iconTile()->width(), RowHeader::kPlainSize);
        const QRect title = view->header()->title()->geometry();
        // geometry() is relative to the control's parent, which need not be the row. Adding the
        // parent's position in the row gives row coordinates, so the insets can be compared with
        // the row's own edges.
        const QRect at = control->geometry().translated(control->parentWidget()->mapTo(view, QPoint()));
        if (c.inline_) {
            EXPECT_LE(at.width(), control->sizeHint().width());
            EXPECT_GT(at.left(), title.right());
        } else {
            // Under the title, 12 px in and across the row.
            EXPECT_GT(at.top(), view->header()->geometry().bottom());
            EXPECT_EQ(at.left(), 12);
            // QRect::right() is the last pixel inside the rectangle, so a 12 px margin gives width
            // minus 13. In a row 460 wide the control runs from 12 to 447, which is 436 px.
            EXPECT_EQ(at.right(), view->width() - 13);
        }
        // The view has no parent, so nothing else would delete it.
        delete view;
    }
}

TEST_F(SettingsRows, TheHeaderShowsTileTitleAndSubtitleAsTheRowHasThem) {
    const Row full = keyed("t.toggle", RowKind::toggle(false), "gearshape", "A subtitle");
    // The second argument of RowView selects the tile form. The same row is built in both forms,
    // so the differences in tile size, fill and title weight come from that flag alone.
    auto* tile = shown(new RowView(full, true, {}, nullptr, d, &state));
    ASSERT_NE(tile->header()->iconTile(), nullptr);
    EXPECT_EQ(tile->header()->iconTile()->size(), QSize(34, 34));
    EXPECT_TRUE(tile->header()->iconTile()->filled());
    EXPECT_EQ(tile->header()->title()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(tile->header()->subtitle()->text(), "A subtitle");
    EXPECT_EQ(tile->header()->subtitle()->font().pixelSize(), 11);

    auto* plain = shown(new RowView(full, false, {}, nullptr, d, &state));
    EXPECT_EQ(plain->header()->iconTile()->size(), QSize(28, 28));
    EXPECT_FALSE(plain->header()->iconTile()->filled());
    EXPECT_EQ(plain->header()->title()->font().weight(), QFont::Normal);
    EXPECT_EQ(plain->header()->title()->font().pixelSize(), 13);
    // The row insets: 12 at the sides, 9 above and below.
    EXPECT_EQ(plain->header()->geometry().topLeft(), QPoint(12, 9));
    // The 18 is the 9 px inset above plus the 9 px below, so the header alone decides the row's
    // height.
    EXPECT_EQ(plain->height(), plain->header()->height() + 18);

    // No icon: no tile, the title starts at the row's inset. An empty subtitle takes no line.
    auto* bare = shown(new RowView(makeRow({}, NamedColor::Clear, "Bare", "", "t.bare", RowKind::toggle(false)), false,
                                   {}, nullptr, d, &state));
    EXPECT_EQ(bare->header()->iconTile(), nullptr);
    EXPECT_EQ(bare->header()->subtitle(), nullptr);
    // The title lies inside the header, so its position is mapped to the row before it is compared
    // with the 12 px inset.
    EXPECT_EQ(bare->header()->title()->mapTo(bare, QPoint()).x(), 12);

    // A long subtitle wraps to as many lines as it needs, cut nowhere.
    const QString words = QString("every word of this subtitle has to stay on screen ").repeated(6);
    auto* wrapped = shown(
        new RowView(keyed("t.toggle", RowKind::toggle(false), "gearshape", words), false, {}, nullptr, d, &state), 360);
    TextBlock* subtitle = wrapped->header()->subtitle();
    // Four lines is a lower bound that holds without knowing the exact font metrics. The next
    // check is the strict one: the label must be at least as tall as its text needs at the width
    // it got.
    EXPECT_GE(subtitle->height(), 4 * QFontMetrics(subtitle->font()).lineSpacing());
    EXPECT_GE(subtitle->height(), subtitle->heightForWidth(subtitle->width()));
    for (QWidget* w : {tile, plain, bare, wrapped}) delete w;
}

TEST_F(SettingsRows, ANavigateRowTakesAClickAnywhereOnIt) {
    const Row row = makeRow("bell.badge.fill", NamedColor::Red, "Popups", "Banners and sounds", {},
                            RowKind::navigate("popups", QString("t.status")));
    auto* view = shown(new RowView(row, false, {}, nullptr, d, &state));
    // Positions of the header's children are relative to the header, so its own position is added
    // to get a point in the row.
    const QPoint title = view->header()->title()->geometry().center() + view->header()->pos();
    // At the width of 460 this is x = 290, meant to fall in the gap between the texts on the left
    // and the status on the right.
    const QPoint empty(view->width() / 2 + 60, view->height() / 2);
    const QPoint chevron = view->trailing()->geometry().center() + view->header()->pos();
    const QPoint tile = view->header()->iconTile()->geometry().center() + view->header()->pos();
    // The last point lies inside the 12 by 9 px inset, outside the header, so the row itself has
    // to handle it.
    for (QPoint p : {title, empty, chevron, tile, QPoint(2, 2)}) {
        // The pane is set back before each click. Otherwise the first click that worked would
        // leave "popups" in place and the remaining points would pass without doing anything.
        state.setPane("general");
        clickAt(view, p);
        EXPECT_EQ(state.pane(), "popups") << p.x() << "," << p.y();
    }
    // Its status: "Off" while the key holds nothing, "On" in green once it is on.
    auto* status = static_cast<NavigateTrailing*>(view->trailing())->status();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Off");
    // The label fetched before the change is read again afterwards, so the status must update in
    // place and not wait for the row to be rebuilt.
    d.set("t.status", true);
    EXPECT_EQ(status->text(), "On");
    EXPECT_EQ(status->color(), Look::named(NamedColor::Green));
    // Without a status key, only the chevron.
    NavigateTrailing bare(std::nullopt);
    EXPECT_EQ(bare.status(), nullptr);
    delete view;
}

TEST_F(SettingsRows, ControlsStoreTheChoiceAndFollowChangesMadeElsewhere) {
    // The switch, with the registered default before anything is stored.
    ToggleControl toggle("expandOnHover", false);
    // The fallback passed in is false, yet the switch is on, because a registered default comes
    // first.
    EXPECT_TRUE(toggle.isOn()); // registered true; the row's fallback is only for unregistered keys
    toggle.click();
    EXPECT_FALSE(d.boolValue("expandOnHover"));
    // Written past the control, as another part of the program would do it. The switch must follow
    // although nobody clicked it.
    d.set("expandOnHover", true);
    EXPECT_TRUE(toggle.isChecked());
    ToggleControl unregistered("t.unregistered", true);
    EXPECT_TRUE(unregistered.isOn());

    // The segmented control.
    SegmentedControl seg("timeFormat", {"System", "12-Hour", "24-Hour"}, "System");
    // The control is never shown or laid out here, so it needs a real size before segmentRect can
    // give a point worth clicking. Index 2 is the third option, "24-Hour".
    seg.resize(seg.sizeHint());
    EXPECT_EQ(seg.selectedIndex(), 0);
    QTest::mouseClick(&seg, Qt::LeftButton, {}, seg.segmentRect(2).center());
    EXPECT_EQ(d.stringOr("timeFormat", {}), "24-Hour");
    d.set("timeFormat", "12-Hour");
    EXPECT_EQ(seg.selectedIndex(), 1);

    // The menu picker lists the options verbatim and in order, the stored one checked.
    PickerControl picker("defaultTab", {"Previous Tab", "Home", "Now Playing"}, "Previous Tab");
    QMenu* menu = picker.buildMenu();
    QStringList items;
    // A star in front of a checked entry lets one comparison cover the texts, their order and
    // which entry is checked.
    for (QAction* a : menu->actions()) items << (a->isChecked() ? "*" : "") + a->text();
    EXPECT_EQ(items, (QStringList{"*Previous Tab", "Home", "Now Playing"}));
    // Triggering the action stores the choice without opening the menu on screen.
    menu->actions()[2]->trigger();
    EXPECT_EQ(d.stringOr("defaultTab", {}), "Now Playing");
    d.set("defaultTab", "Home");
    EXPECT_EQ(picker.value(), "Home");
}

TEST_F(SettingsRows, APickerNeverRewritesAValueThatIsNoOption) {
    // The value is stored before the row is built, so construction is covered too: neither that
    // nor opening the menu nor painting may replace it with an option or the default.
    d.set("defaultTab", "Clipboard Later");
    RowView view(keyed("defaultTab", RowKind::picker({"Previous Tab", "Home"}, "Previous Tab")), false, {}, nullptr, d,
                 &state);
    view.show();
    auto* picker = qobject_cast<PickerControl*>(view.trailing());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->value(), "Clipboard Later");
    QMenu* menu = picker->buildMenu();
    for (QAction* a : menu->actions()) EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
    menu->close();
    // update only schedules a repaint and processEvents carries it out, so the stored value is
    // checked after the picker has had the chance to paint.
    picker->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.stringOr("defaultTab", {}), "Clipboard Later");

    SegmentedControl seg("timeFormat", {"System", "12-Hour"}, "System");
    d.set("timeFormat", "Martian");
    // An index of -1 means that no segment is selected. Falling back to 0 would show "System" as
    // chosen while something else is stored.
    EXPECT_EQ(seg.selectedIndex(), -1);
    seg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.stringOr("timeFormat", {}), "Martian");
}

// MARK: Sections

TEST_F(SettingsRows, DividersStandBetweenRowsInsetByTheRowBelow) {
    // The third row has an empty icon and the fifth is a live row that nobody registered. They
    // cover the two special cases for dividers: a smaller inset and no divider at all.
    const Section section =
        makeSection("Titled", {
                                  keyed("a", RowKind::toggle(false)),
                                  keyed("b", RowKind::toggle(false)),
                                  keyed("c", RowKind::toggle(false), ""),
                                  keyed("d", RowKind::toggle(false)),
                                  makeRow({}, NamedColor::Clear, {}, {}, {}, RowKind::dynamic("no.such.row")),
                              });
    auto* view = shown(new SectionView(section, "general", nullptr, d, &state));
    // The title above the card, and no header in it.
    ASSERT_NE(view->outerTitle(), nullptr);
    EXPECT_EQ(view->outerTitle()->text(), "Titled");
    EXPECT_EQ(view->outerTitle()->font().pixelSize(), 12);
    EXPECT_LT(view->outerTitle()->geometry().bottom(), view->card()->geometry().top());
    EXPECT_EQ(view->header(), nullptr);

    QList<int> insets;
    for (SettingsDivider* divider : view->dividers()) {
        insets << divider->inset();
        // Drawn from the inset to the card's trailing edge.
        const QPoint start = divider->mapTo(view->card(), divider->lineRect().topLeft());
        EXPECT_EQ(start.x(), divider->inset());
        // topRight() names the last pixel inside the line, so a line that reaches the edge of a
        // card 400 wide ends at 399.
        EXPECT_EQ(divider->mapTo(view->card(), divider->lineRect().topRight()).x(), view->card()->width() - 1);
    }
    // Below a and before b, c (no icon) and d; none for the live row that shows nothing.
    EXPECT_EQ(insets, (QList<int>{52, 12, 52}));
    // The row that shows nothing is still in the list, only hidden, so the list keeps matching the
    // section's rows one to one.
    EXPECT_EQ(view->rows().size(), 5);
    EXPECT_TRUE(view->rows().last()->isHidden());
    // The rows reach the card's edges.
    EXPECT_EQ(view->rows().first()->mapTo(view->card(), QPoint()).x(), 0);
    EXPECT_EQ(view->rows().first()->width(), view->card()->width());
    delete view;
}

TEST_F(SettingsRows, ATileSectionShowsEachRowAsItsOwnCard) {
    // The third argument makes a section foldable and the fourth shows its rows as tiles. Only the
    // fourth is set here.
    const Section section = makeSection(
        std::nullopt, {keyed("a", RowKind::toggle(false)), keyed("b", RowKind::toggle(false))}, false, true);
    auto* view = shown(new SectionView(section, {}, nullptr, d, &state));
    EXPECT_TRUE(view->dividers().isEmpty());
    EXPECT_EQ(view->outerTitle(), nullptr);
    QList<QRect> tiles;
    for (RowView* row : view->rows()) {
        EXPECT_TRUE(row->tile());
        auto* card = qobject_cast<SettingsCard*>(row->parentWidget());
        ASSERT_NE(card, nullptr);
        EXPECT_NE(card, view->card());
        // Each tile's rectangle is taken in the coordinates of the outer card, so margins and gaps
        // can be worked out from plain differences.
        tiles << QRect(card->mapTo(view->card(), QPoint()), card->size());
    }
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0].topLeft(), QPoint(10, 10));
    // QRect::bottom() is the last pixel inside, hence the extra 1. If the first tile ends at pixel
    // 55 and the second starts at 64, then 64 - 55 - 1 gives the gap of 8.
    EXPECT_EQ(tiles[1].top() - tiles[0].bottom() - 1, 8);
    EXPECT_EQ(tiles[0].width(), view->card()->width() - 20);
    EXPECT_EQ(view->card()->height() - tiles[1].bottom() - 1, 10);
    delete view;
}

TEST_F(SettingsRows, ATitledFoldingSectionFoldsAndUnfoldsFromItsHeader) {
    // With this on, a fold reaches its end state within the click, so the checks can follow at
    // once. The setting is static and holds for the whole process, so it is switched off again
    // before the spring is tested.
    Motion::setSettleAtOnce(true);
    const Section section =
        makeSection("Menu Bar", {keyed("a", RowKind::toggle(false)), keyed("b", RowKind::toggle(false))}, true);
    auto* view = shown(new SectionView(section, {}, nullptr, d, &state));
    ASSERT_NE(view->header(), nullptr);
    EXPECT_EQ(view->outerTitle(), nullptr); // the title is shown once, in the card
    EXPECT_FALSE(view->collapsed());
    EXPECT_EQ(view->chevron()->rotation(), 0);
    EXPECT_TRUE(view->headerDivider()->isVisible());
    // The open height is kept so that unfolding can be shown to restore exactly the same size.
    const int open = view->card()->sizeHint().height();

    // A click anywhere on the header, also away from its title.
    QTest::mouseClick(view->header(), Qt::LeftButton, {}, QPoint(view->header()->width() / 2, 6));
    EXPECT_TRUE(view->collapsed());
    EXPECT_EQ(view->chevron()->rotation(), -90);
    EXPECT_FALSE(view->rowsArea()->isVisible());
    EXPECT_FALSE(view->headerDivider()->isVisible());
    // Folded, the card is as tall as its header, so neither the rows nor the divider under the
    // header may leave any space behind.
    EXPECT_EQ(view->card()->sizeHint().height(), view->header()->sizeHint().height());

    view->header()->click();
    EXPECT_FALSE(view->collapsed());
    EXPECT_EQ(view->chevron()->rotation(), 0);
    EXPECT_TRUE(view->rowsArea()->isVisible());
    EXPECT_EQ(view->card()->sizeHint().height(), open);
    Motion::setSettleAtOnce(false);

    // With the spring: the fold moves for a while, then rests folded.
    view->header()->click();
    EXPECT_TRUE(view->folding());
    // The macro keeps running the event loop while it waits, which the spring needs to advance. It
    // gives up after 5000 ms, and the final state is read only once the motion has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!view->folding(), 5000);
    EXPECT_FALSE(view->rowsArea()->isVisible());
    EXPECT_EQ(view->chevron()->rotation(), -90);

    // A folding section without a title has no header and always shows its rows.
    auto* untitled = shown(
        new SectionView(makeSection(std::nullopt, {keyed("a", RowKind::toggle(false))}, true), {}, nullptr, d, &state));
    EXPECT_EQ(untitled->header(), nullptr);
    // The request is ignored here. A folded section without a header would offer nothing to click
    // to bring its rows back.
    untitled->setCollapsed(true);
    EXPECT_FALSE(untitled->collapsed());
    EXPECT_TRUE(untitled->rowsArea()->isVisible());
    delete view;
    delete untitled;
}

// A row whose effect cannot happen here says so and takes no clicks: its switch stays as it was,
// and a navigating row stays where it is. The table names every such row.
TEST_F(SettingsRows, ARowThatCannotActHereIsDrawnDisabledAndTakesNoClick) {
    // Collects the rows found by key, or by title for a row that has no key, so that the list at
    // the end can check which ones were met.
    QSet<QString> unavailable;
    for (const Pane& p : panes())
        for (const Section& s : p.sections)
            for (const Row& r : s.rows) {
                if (!unavailableHere(r)) continue;
                unavailable.insert(r.key ? *r.key : r.title);
                auto* view = shown(new RowView(r, false, p.id, nullptr, d, &state));
                EXPECT_FALSE(view->isEnabled()) << r.title.toStdString();
                // The stored value is read before the clicks and compared after them. The pane is
                // set to the row's own one for the same purpose: any navigation would then show as
                // a change.
                const QVariant before = r.key ? d.object(*r.key) : QVariant();
                state.setPane(p.id);
                // Only some rows have a control on the right. For the others the click in the
                // middle of the row is the only one tried.
                if (view->trailing()) clickAt(view, view->trailing()->geometry().center() + view->header()->pos());
                clickAt(view, QPoint(view->width() / 2, view->height() / 2));
                if (r.key) EXPECT_EQ(d.object(*r.key), before) << r.title.toStdString();
                EXPECT_EQ(state.pane(), p.id) << r.title.toStdString();
                delete view;
            }
    // Without this list the loop would also pass if unavailableHere accepted no row at all.
    // Further rows may be in the set, but these seven must be. "Menu Bar Hiding" is a title, since
    // that row is recorded without a key.
    for (const QString& key : {"menubar.hider", "menubar.revealOnHover", "menubar.rehide", "menubar.alwaysHidden",
                               "menubar.revealKey", "hideNotch", "Menu Bar Hiding"})
        EXPECT_TRUE(unavailable.contains(key)) << key.toStdString();
    // The others keep their controls.
    const Row live = keyed("t.live", RowKind::toggle(false), "gearshape", "Works here");
    RowView view(live, false, {}, nullptr, d, &state);
    EXPECT_TRUE(view.isEnabled());
}

// A feature whose only switch is its entry: the switch flips the key, a click beside it opens the
// pane. The two entries the table gives it are switches.
TEST_F(SettingsRows, AFeatureEntryCarriesItsSwitchBesideTheWayToItsPane) {
    const Row row = makeRow("cursorarrow", NamedColor::Gray, "Pointer Styles", "Effects", {},
                            RowKind::navigateSwitch("pointer", "t.master"));
    auto* view = shown(new RowView(row, true, "allTools", nullptr, d, &state));
    auto* trailing = static_cast<NavigateTrailing*>(view->trailing());
    // The switch takes the place of the On or Off text, so a trailing view built this way has a
    // toggle and no status.
    ASSERT_NE(trailing->toggle(), nullptr);
    EXPECT_EQ(trailing->status(), nullptr);
    state.setPane("allTools");
    // The click goes straight to the switch and must end there. If it also reached the row, the
    // pane would change along with the key.
    QTest::mouseClick(trailing->toggle(), Qt::LeftButton);
    EXPECT_TRUE(d.boolValue("t.master"));
    EXPECT_EQ(state.pane(), "allTools") << "the switch does not navigate";
    clickAt(view, view->header()->title()->geometry().center() + view->header()->pos());
    EXPECT_EQ(state.pane(), "pointer");
    EXPECT_TRUE(d.boolValue("t.master"));
    delete view;

    QSet<QString> switches;
    for (const Pane& p : panes())
        for (const Section& s : p.sections)
            for (const Row& r : s.rows)
                if (r.kind.statusSwitch && r.kind.statusKey) switches.insert(*r.kind.statusKey);
    // The sets must be equal, so another entry with a switch in the table fails here until its key
    // is added.
    EXPECT_EQ(switches, QSet<QString>({"pointer.enabled", "breaks.enabled"}));
}

// The Tabs pane's first line counts the tabs that are off as they are now, follows each switch and
// leads to All Tools.
TEST_F(SettingsRows, TheTabsOffLineCountsTheTabsThatAreOffNow) {
    auto* row = shown(new TabsOffRow(nullptr, d, &state));
    // The starting count is read at run time and not written down, so the test does not depend on
    // how many tabs are off by default.
    const int before = TabsOffRow::offCount();
    ASSERT_GT(before, 2);
    EXPECT_EQ(row->text(), QString("%1 tabs are off. See All Tools").arg(before));
    const Tab a = Tab::Timer, b = Tab::Terminal;
    // Both tabs must be off at the start. If one were already on, setting its key would change
    // nothing and the count would not drop by two.
    ASSERT_FALSE(Tabs::enabled(a));
    ASSERT_FALSE(Tabs::enabled(b));
    d.set("tab." + Tabs::rawName(a), true);
    d.set("tab." + Tabs::rawName(b), true);
    EXPECT_EQ(row->text(), QString("%1 tabs are off. See All Tools").arg(before - 2));
    // The singular wording is checked through the text function directly, without having to bring
    // the tabs into a state where just one is off.
    EXPECT_EQ(TabsOffRow::textFor(1), "1 tab is off. See All Tools");
    state.setPane("tabs");
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(state.pane(), "allTools");
    // Removing the keys, instead of storing false, lets the registered defaults apply again for
    // whatever runs next.
    d.remove("tab." + Tabs::rawName(a));
    d.remove("tab." + Tabs::rawName(b));
    delete row;
}

// A tab that follows another switch says so where the user looks for it: the Tabs pane's Activity
// row names Activity Tracking, shows whether it is on, and leads to it. Every tab's switch has a row
// the palette can name.
TEST(TabSwitchRows, TheActivityRowNamesTheSwitchThatShowsTheTab) {
    // This is a plain TEST without the fixture, so it registers the defaults itself.
    registerSettingDefaults();
    Defaults& d = Defaults::shared();
    // Clears a value stored earlier, because the status is expected to read "Off" further down.
    d.remove("activity.enabled");
    for (Tab tab : Tabs::allCases()) {
        SCOPED_TRACE(Tabs::rawName(tab).toStdString());
        const std::optional<SettingPlace> place = tabSwitchPlace(tab);
        // All Tools is the only tab without a switch, so it is the only one that may come back
        // empty. The loop skips it after the check.
        ASSERT_EQ(place.has_value(), tab != Tab::AllTools) << Tabs::rawName(tab).toStdString();
        if (!place) continue;
        const Pane* pane = paneByID(place->pane);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(place->text.startsWith(QString::fromUtf8("Settings › ") + pane->title + QString::fromUtf8(" › ")))
            << place->text.toStdString();
    }
    // The two examples show both routes: Activity follows a switch on its own pane, while Timer
    // has its row on the Tabs pane.
    EXPECT_EQ(tabSwitchPlace(Tab::Activity)->text, QString::fromUtf8("Settings › Activity › Activity Tracking"));
    EXPECT_EQ(tabSwitchPlace(Tab::Timer)->text, QString::fromUtf8("Settings › Tabs › Timer"));

    // Points into the pane's own row and not to a copy. It stays null if no row has the title,
    // which the assertion catches before it is used.
    const Row* activity = nullptr;
    for (const Section& s : paneByID("tabs")->sections)
        for (const Row& r : s.rows)
            if (r.title == "Activity") activity = &r;
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->kind.type, RowKind::Type::Navigate);
    // For a navigating row, kind.text holds the ID of the pane it opens.
    EXPECT_EQ(activity->kind.text, "activity");
    // The subtitle is compared with the place text itself, so it reads "Shown while Settings ›
    // Activity › Activity Tracking is on" and fails if the two ever drift apart.
    EXPECT_EQ(activity->subtitle, "Shown while " + tabSwitchPlace(Tab::Activity)->text + " is on");

    SettingsState state;
    auto* view = shown(new RowView(*activity, false, "tabs", nullptr, d, &state));
    TextBlock* subtitle = view->header()->subtitle();
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->text(), *activity->subtitle);
    EXPECT_GE(subtitle->height(), subtitle->heightForWidth(subtitle->width())) << "cut off";
    auto* status = static_cast<NavigateTrailing*>(view->trailing())->status();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Off");
    // One key drives both the status in the row and whether the tab is enabled, so both are
    // checked after a single change.
    d.set("activity.enabled", true);
    EXPECT_EQ(status->text(), "On");
    EXPECT_TRUE(Tabs::enabled(Tab::Activity));
    clickAt(view, QPoint(view->width() / 2, view->height() / 2));
    EXPECT_EQ(state.pane(), "activity");
    d.remove("activity.enabled");
    delete view;
}
