// The clip row's classification, texts and hover buttons, and what its click does.
#include "clipboard/ClipRow.h"
#include "clipboard/Clipboard.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/FakePasteboard.h"
#include "support/RecordingApplications.h"
#include "ui/SymbolButton.h"

#include <QAbstractButton>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Runs clip rows against the shared Clipboard model, with a fake pasteboard, a fake application
// list and a manual clock in place of the desktop. The first tests call the static functions that
// turn a clip into a kind, a title, a subtitle and a list of actions; the later ones build a row,
// give it a clip through setClip and then press its buttons or activate it. Effects are read back
// from the model, the pasteboard and the notch's message. The model and the settings are shared
// between tests, so the fixture puts them into a known state before each one.
Clip textClip(const QString& text) {
    Clip c;
    c.text = text;
    return c;
}

struct ClipRowFixture : ::testing::Test {
    FakePasteboard board;
    RecordingApplications apps;
    ScopedManualClock time;
    // The sources are replaced so that no test depends on the desktop: no application is in front,
    // key presses cannot be sent, and image recognition finds no text. The tracking setting is
    // removed so that its registered default applies.
    void SetUp() override {
        registerSettingDefaults();
        Clipboard::Sources s;
        s.front = [] { return std::optional<QString>(); };
        s.canPostKeys = [] { return false; };
        s.recognize = [](const QByteArray&) { return QString(); };
        Clipboard::shared().setSources(s);
        Clipboard::shared().reset();
        Clipboard::shared().restore(std::nullopt);
        Defaults::shared().remove("clipboard.trackingLinks");
    }
    // Clips and the tracking setting live in shared objects that outlast the fixture, so they are
    // emptied here for whichever test comes next.
    void TearDown() override {
        Clipboard::shared().setItems({});
        Defaults::shared().remove("clipboard.trackingLinks");
    }
};

struct TextCase {
    const char* text;
    const char* kind;
    const char* title;
    const char* subtitle;
};

TEST_F(ClipRowFixture, ClassifiesAndTitlesTexts) {
    const TextCase cases[] = {
        {"hello", "Text", "hello", "Text"},
        {"ann@example.org", "Email", "ann@example.org", "Email"},
        {" ann@example.org", "Text", "ann@example.org", "Text"}, // the pattern sees the text as stored
        {"#ff8800", "Color", "#ff8800", "Color"},
        {"first\n  second  \n\nthird", "Text", "first", "second third"},
        {"https://www.example.com/a?b=1", "Link", "www.example.com", "example.com/a?b=1"},
        {"http://example.com", "Link", "example.com", "example.com"},
        {"https://bücher.de/x", "Link", "xn--bcher-kva.de", "bücher.de/x"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Clip clip = textClip(c.text);
        EXPECT_EQ(ClipRow::kind(clip).name, c.kind);
        EXPECT_EQ(ClipRow::title(clip), c.title);
        EXPECT_EQ(ClipRow::subtitle(clip), c.subtitle);
    }
}

// An image file decides the kind even if the clip also has text, and the text then shows in
// neither title nor subtitle.
TEST_F(ClipRowFixture, ImageClipIsPurplePhotoNamedByTheModel) {
    Clip clip;
    clip.imageFile = "shot.png";
    clip.name = "Screenshot 14:03";
    clip.text = "ignored\nlines";
    const ClipRow::Kind k = ClipRow::kind(clip);
    EXPECT_EQ(k.name, "Image");
    EXPECT_EQ(k.icon, "photo");
    EXPECT_EQ(k.tint, NamedColors::color(NamedColor::Purple));
    EXPECT_EQ(ClipRow::title(clip), "Screenshot 14:03");
    EXPECT_EQ(ClipRow::subtitle(clip), "Image");
    // A clip with neither text nor image still gets a title, so its row is never blank.
    const Clip blank;
    EXPECT_EQ(ClipRow::title(blank), "Text");
}

// The wand is offered only if the setting asks for it and the link really has something to remove.
// With automatic cleaning or none, the other buttons stay the same.
TEST_F(ClipRowFixture, HoverButtonsFollowTheKindAndTheTrackingSetting) {
    using A = QList<QString>;
    auto icons = [](const Clip& c) {
        A out;
        for (const auto& a : ClipRow::actions(c)) out << a.icon;
        return out;
    };
    const Clip tracked = textClip("https://example.com/p?utm_source=x&id=3");
    struct {
        const char* mode;
        A expected;
    } modes[] = {
        {"Offer a Clean Copy", {"wand.and.stars", "arrow.up.right.square", "pin", "trash"}},
        {"Clean Automatically", {"arrow.up.right.square", "pin", "trash"}},
        {"Off", {"arrow.up.right.square", "pin", "trash"}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        Defaults::shared().set("clipboard.trackingLinks", QString(m.mode));
        EXPECT_EQ(icons(tracked), m.expected);
    }
    Defaults::shared().set("clipboard.trackingLinks", QString("Offer a Clean Copy"));
    // Without tracking items in the link there is nothing to clean, so even the offering mode
    // shows no wand.
    EXPECT_EQ(icons(textClip("https://example.com/p")), (A{"arrow.up.right.square", "pin", "trash"}));
    // Both a link and an address by the pattern.
    EXPECT_EQ(icons(textClip("http://a@b.com")), (A{"arrow.up.right.square", "envelope", "pin", "trash"}));
    Clip pinned = textClip("note");
    pinned.pinned = true;
    // Plain text has no link or mail button, so the pin action comes first, and it turns into its
    // opposite for a pinned clip.
    EXPECT_EQ(ClipRow::actions(pinned).at(0), (ClipRow::Action{"pin.slash", "Unpin"}));
}

TEST_F(ClipRowFixture, ButtonsShowOnlyUnderThePointerAndActOnTheModel) {
    Clipboard::shared().setItems({textClip("keep"), textClip("drop")});
    ClipRow row;
    row.resize(340, ClipRow::kHeight);
    // The row gets the clip from the model itself, so that a click on Delete concerns an entry the
    // model really holds.
    row.setClip(Clipboard::shared().items().at(1), std::nullopt);
    EXPECT_TRUE(row.actionButtons().isEmpty());
    row.setHover(true);
    // A plain text clip has two actions, pin and then delete, so index 1 is the delete button.
    ASSERT_EQ(row.actionButtons().size(), 2);
    EXPECT_EQ(row.actionButtons().at(1)->toolTip(), "Delete");
    row.actionButtons().at(1)->click();
    ASSERT_EQ(Clipboard::shared().items().size(), 1);
    EXPECT_EQ(Clipboard::shared().items().at(0).text, "keep");
}

// The fake application list knows only the first id. A clip from an application that is no longer
// there shows no icon at all.
TEST_F(ClipRowFixture, AppIconOnlyForAnInstalledApplication) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    apps.icons.insert("org.gnome.TextEditor", QIcon(pixmap));
    Clip known = textClip("a");
    known.app = "org.gnome.TextEditor";
    Clip gone = textClip("b");
    gone.app = "org.example.Removed";
    ClipRow row;
    row.setClip(known, std::nullopt);
    EXPECT_TRUE(row.showsAppIcon());
    row.setClip(gone, std::nullopt);
    EXPECT_FALSE(row.showsAppIcon());
}

// Without a done callback a click just copies and says so. With one, the callback runs first and
// the clip reaches the clipboard after it.
TEST_F(ClipRowFixture, ClickCopiesWithoutDoneAndPastesAfterDone) {
    Clipboard::shared().setItems({textClip("new"), textClip("old")});
    ClipRow row;
    row.setClip(Clipboard::shared().items().at(1), std::nullopt);
    row.activate();
    EXPECT_EQ(board.plainText(), "old");
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Copied");

    // Emptying the board removes "old", so whatever the callback sees can only come from the
    // second click.
    board.clear();
    // The starting value tells a callback that never ran from one that ran and found an empty
    // clipboard.
    QString seenWhenDone = "unset";
    row.setDone([&] { seenWhenDone = board.plainText().value_or(QString()); });
    row.setClip(textClip("pasted"), std::nullopt);
    row.activate();
    EXPECT_EQ(seenWhenDone, ""); // done ran before the clip reached the clipboard
    EXPECT_EQ(board.plainText(), "pasted");
}

// The badge and the extra menu entry depend on recognised text, not on the clip being an image.
// The clip is handed to the row again after ocr is filled in, and only then are both expected.
TEST_F(ClipRowFixture, RecognisedTextOffersItsBadgeAndMenuEntry) {
    Clip image;
    image.imageFile = "x.png";
    ClipRow row;
    row.setClip(image, 3);
    EXPECT_EQ(row.textBadge(), nullptr);
    EXPECT_FALSE(row.menuEntries().contains("Copy Text in Image"));
    EXPECT_EQ(row.menuEntries(), (QStringList{"Paste", "Copy", "Pin", "", "Delete"}));
    image.ocr = "Invoice 42";
    row.setClip(image, 3);
    ASSERT_NE(row.textBadge(), nullptr);
    EXPECT_EQ(row.textBadge()->toolTip(), "Copy the text in this image");
    EXPECT_TRUE(row.menuEntries().contains("Copy Text in Image"));
    // The badge copies the recognised text instead of the image and has a message of its own.
    row.textBadge()->click();
    EXPECT_EQ(board.plainText(), "Invoice 42");
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Copied the text in the image");
}

} // namespace
