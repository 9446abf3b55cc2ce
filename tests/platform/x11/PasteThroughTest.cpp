// Pasting through the clipboard on a real X server: the line edit in front gets the text, and the
// clipboard gets back what it held before, an image as much as text.
#include "platform/x11/PasteThrough.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

#include <optional>

TEST(PeerPasteThroughX11, TheWindowInFrontGetsTheTextAndTheClipboardItsContentBack) {
    LUMBRA_RUN_IN_X11_CHILD("PeerPasteThroughX11.DISABLED_InsideX");
}

TEST(PeerPasteThroughX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    ASSERT_TRUE(X11::available()) << X11::unavailableReason().toStdString();
    if (!X11Keyboard::hasXTest()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest\n");
        return;
    }
    QLineEdit edit;
    edit.setGeometry(300, 300, 400, 40);
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    bool restored = false;
    PasteThrough::onRestored([&] { restored = true; });

    const auto pasted = [&](const QString& text) {
        restored = false;
        edit.clear();
        EXPECT_TRUE(PasteThrough::paste(text));
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text() == text; }, 5000)) << edit.text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return restored; }, 5000));
    };

    clipboard->setText("what was there");
    pasted("hello world");
    EXPECT_EQ(clipboard->text(), "what was there");

    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    clipboard->setImage(image);
    pasted("second phrase");
    const QMimeData* back = clipboard->mimeData();
    ASSERT_TRUE(back && back->hasImage()) << "the image is not lost";
    EXPECT_EQ(qvariant_cast<QImage>(back->imageData()).size(), image.size());
    EXPECT_FALSE(back->hasText());

    clipboard->clear();
    pasted("third");
    EXPECT_EQ(clipboard->text(), "third") << "an empty clipboard keeps the words";

    // No window of ours in front and nobody asks for the text (a terminal ignores Ctrl+V): the
    // paste was not taken, and the words stay on the clipboard for the user's own paste key.
    clipboard->setText("what was there");
    edit.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 5000));
    std::optional<bool> taken;
    ASSERT_TRUE(PasteThrough::paste(
        "not taken", [&](bool t) { taken = t; }, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.has_value(); }, 5000));
    EXPECT_FALSE(*taken);
    EXPECT_EQ(clipboard->text(), "not taken");
}
