/*
 * Checks how codes are read from pictures and what the user is told about the result. The
 * detection tests draw their pictures with Barcodes::qr and read them back, so encoder and reader
 * have to agree. The tests on the island fixture hand payloads straight to QRScan::show, then look
 * at the clipboard and at the HUD in the shared model. Links go to a recorder in place of a
 * browser, and a clock moved by hand shows how long a message stays.
 */
#include "tools/QRScan.h"
#include "platform/engines/Barcodes.h"
#include "support/FakePasteboard.h"
#include "support/IslandFixture.h"
#include "support/OpenedUrls.h"

#include <QDesktopServices>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Two codes side by side on one white picture.
QImage twoCodes(const QByteArray& left, const QByteArray& right) {
    const QImage a = Barcodes::qr(left, 8, 40), b = Barcodes::qr(right, 8, 40);
    // The codes may differ in size, so the taller one sets the height. A new QImage holds
    // undefined pixels, hence the fill.
    QImage out(a.width() + b.width(), std::max(a.height(), b.height()), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, a);
    p.drawImage(a.width(), 0, b);
    return out;
}

class QRShowTest : public IslandTest {
protected:
    QRShowTest() {
        // The model is shared, so a message from an earlier test could pass for the one under
        // test.
        NotchModel::shared().setHUD(std::nullopt);
        QDesktopServices::setUrlHandler("https", &opened, "open");
    }
    // Runs before the members are destroyed, so the handler is withdrawn while its receiver still
    // exists.
    ~QRShowTest() override { QDesktopServices::unsetUrlHandler("https"); }
    FakePasteboard board;
    OpenedUrls opened;
};

} // namespace

TEST(QRScanDetect, ReadsWhatWasEncoded) {
    const QImage hello = Barcodes::qr("hello", 8, 40);
    ASSERT_FALSE(hello.isNull());
    EXPECT_EQ(QRScan::detect(hello), QStringList{"hello"});
    // Any pixel format reads the same.
    EXPECT_EQ(QRScan::detect(hello.convertToFormat(QImage::Format_ARGB32_Premultiplied)), QStringList{"hello"});
    EXPECT_EQ(QRScan::detect(Barcodes::qr("ünïcode ✓", 8, 40)), QStringList{"ünïcode ✓"});

    QStringList both = QRScan::detect(twoCodes("first", "second"));
    // Sorted because the order in which the two codes are found is not part of the check.
    both.sort();
    EXPECT_EQ(both, (QStringList{"first", "second"}));

    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(QRScan::detect(blank).isEmpty());
    EXPECT_TRUE(QRScan::detect(QImage()).isEmpty());
}

TEST(QRScanDetect, QrImagesHaveTheirQuietZone) {
    const QImage code = Barcodes::qr("hello", 8, 40);
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.width(), code.height());
    // 40 white pixels on each side leave a whole number of 8 pixel modules: a code of 21 modules
    // is 21 * 8 + 80 = 248 wide. Pixel 39 is therefore the last of the margin and 40 the first of
    // the code.
    EXPECT_EQ((code.width() - 80) % 8, 0);
    EXPECT_EQ(code.pixelColor(39, 39), QColor(Qt::white));
    EXPECT_EQ(code.pixelColor(40, 40), QColor(Qt::black)) << "a finder pattern's corner";
    EXPECT_TRUE(Barcodes::qr("", 8, 40).isNull());
}

TEST(QRScanDetect, OnlyWebLinksAreLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org", true},
        {"HTTPS://x", true},
        {"http://a.b/c?d=1", true},
        {"mailto:me@example.org", false},
        {"tel:+123", false},
        {"myapp://open", false},
        {"hello", false},
        {"", false},
        {"ftp://example.org", false},
    };
    // Only http and https count, in upper or lower case.
    for (const auto& [payload, link] : cases) EXPECT_EQ(QRScan::isLink(payload), link) << payload;
}

TEST(QRScanDetect, TheMessageShowsLongPayloadsShort) {
    EXPECT_EQ(QRScan::shown("short"), "short");
    EXPECT_EQ(QRScan::shown("two\nlines"), "two lines");
    const QString shown = QRScan::shown(QString(200, 'x'));
    // The ellipsis is included in the limit, so 200 characters come out at exactly kShownLength.
    EXPECT_EQ(shown.size(), QRScan::kShownLength);
    EXPECT_TRUE(shown.endsWith("…"));
}

TEST_F(QRShowTest, ALinkIsCopiedAndOpensOnClick) {
    // With several payloads only the first is copied and offered.
    QRScan::show({"https://example.org", "second"});
    EXPECT_EQ(Pasteboard::text(), "https://example.org");
    const std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text, "Link copied · click to open");
    EXPECT_EQ(hud->icon, "qrcode.viewfinder");
    EXPECT_EQ(hud->tint, NamedColors::color(NamedColor::Blue));
    ASSERT_TRUE(hud->action);
    hud->action();
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("https://example.org")});
    // The message lasts about six seconds: still there at 5.9, gone at 6.1. Running the action
    // above did not take it down.
    time.clock.advance(5.9);
    EXPECT_TRUE(NotchModel::shared().hud());
    time.clock.advance(0.2);
    EXPECT_FALSE(NotchModel::shared().hud());
}

TEST_F(QRShowTest, OtherPayloadsAreCopiedWhole) {
    const QString mail = "mailto:" + QString(100, 'm');
    QRScan::show({mail});
    EXPECT_EQ(Pasteboard::text(), mail);
    const std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    // Only the message is shortened; the clipboard holds all 107 characters. A mailto address is
    // no web link, so there is no action to click.
    EXPECT_EQ(hud->text, "Copied " + QRScan::shown(mail));
    EXPECT_FALSE(hud->action);
}

TEST_F(QRShowTest, NothingFoundLeavesTheClipboard) {
    board.copyText("kept");
    QRScan::show({});
    EXPECT_EQ(Pasteboard::text(), "kept");
    const std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text, "No QR code or barcode on screen");
    EXPECT_EQ(hud->tint, QColor(Qt::white));
    EXPECT_FALSE(hud->action);
    // With nothing to click, this message is gone after two seconds, much sooner than a link's.
    time.clock.advance(2.01);
    EXPECT_FALSE(NotchModel::shared().hud());
}
