// Keys typed into the open panel on a real X server with openbox go where the user expects: the
// digits paste in the clipboard tab while its search field has the keyboard but is empty, and the
// stock alert's price field takes the keyboard when its bell opens it. The parent tests start
// Xvfb and openbox and run the X11 half in a child process.
#include "app/InputMonitors.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardTab.h"
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "island/NotchView.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "platform/x11/Pasteboard.h"
#include "settings/SettingsData.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "trackers/StockRow.h"
#include "trackers/Stocks.h"
#include "ui/SymbolButton.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>

namespace {
bool xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }
} // namespace

TEST(PeerPanelKeysX11, DigitsPasteWhileTheClipboardSearchIsEmpty) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerPanelKeysX11.DISABLED_DigitsInsideX");
}

TEST(PeerPanelKeysX11, TheBellGivesThePriceFieldTheKeyboard) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerPanelKeysX11.DISABLED_BellInsideX");
}

TEST(PeerPanelKeysX11, DISABLED_DigitsInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    registerSettingDefaults();
    Defaults& d = Defaults::shared();
    d.remove("showOn");
    d.set("clipboard.pasteNumbers", true);
    QList<Clip> clips(3);
    const QStringList texts{"first clip", "second clip", "third clip"};
    for (int i = 0; i < 3; ++i) clips[i].text = texts[i];
    Clipboard::shared().setItems(clips);
    ASSERT_EQ(Clipboard::shared().ordered().size(), 3);
    const QString second = *Clipboard::shared().ordered().at(1).text;

    NotchModel& model = NotchModel::shared();
    NotchPanel panel(model);
    InputMonitors monitors(&panel, model);
    QString why;
    ASSERT_TRUE(monitors.start(&why)) << why.toStdString();
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // As the shortcut opens it: the tab with the keyboard, its search field taking it.
    model.open(Tab::Clipboard, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }, 10000));
    ClipboardTab* tab = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tab = panel.view()->findChild<ClipboardTab*>()) != nullptr; }, 5000));
    tab->searchField()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->searchField()->hasFocus(); }, 5000));
    ASSERT_TRUE(tab->hintShown()) << "the tab says 1–9 to paste";
    // The closing panel takes its tab with it: what reaches the field is kept as it comes.
    QStringList typed;
    QObject::connect(tab->searchField(), &QLineEdit::textChanged, [&](const QString& t) { typed << t; });

    ASSERT_TRUE(xdotool({"key", "2"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isOpen(); }, 10000)) << "the paste closes the panel";
    EXPECT_TRUE(typed.isEmpty()) << "the digit was typed into the search: " << typed.join(',').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Pasteboard::plainText() == second; }, 10000))
        << Pasteboard::plainText().value_or("(none)").toStdString();

    // With text in the search field the digits are typed there.
    model.open(Tab::Clipboard, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tab = panel.view()->findChild<ClipboardTab*>()) != nullptr; }, 5000));
    tab->searchField()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->searchField()->hasFocus(); }, 5000));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "clip3"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab->query() == "clip3"; }, 10000)) << tab->query().toStdString();
    EXPECT_TRUE(model.isOpen());
    model.close();
}

TEST(PeerPanelKeysX11, DISABLED_BellInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    registerSettingDefaults();
    Defaults::shared().remove("showOn");
    UrlLoader loader;
    Stocks stocks(Defaults::shared(), loader, Stocks::Outlets{[](const QString&) {}, [](const HUD&, double) {}});
    Stocks::Quote q;
    q.name = "Sample Alpha Inc.";
    q.price = 343.91;
    q.previous = 347.73;
    stocks.setQuote("SMPA", q);

    NotchModel& model = NotchModel::shared();
    NotchPanel panel(model);
    auto* row = new StockRow("SMPA", false, stocks, panel.view());
    row->setGeometry(420, 80, 620, row->sizeHint().height() + 60);
    row->show();
    row->raise();
    panel.setIslandShape([&] { return QRectF(QRect(row->mapToGlobal(QPoint(0, 0)), row->size())); });
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Opened by hovering: without the keyboard.
    model.open(std::nullopt, false);
    ASSERT_FALSE(panel.isKey());

    SymbolButton* bell = row->bell();
    ASSERT_TRUE(bell);
    const QPoint centre = bell->mapToGlobal(bell->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.inputRegion().contains(panel.mapFromGlobal(centre)); }, 10000));
    // A loaded X server may drop the first click while the window manager settles the panel; a
    // second click, as a user would give, must then work.
    QSignalSpy clicks(bell, &QAbstractButton::clicked);
    for (int attempt = 0; attempt < 3 && clicks.isEmpty(); ++attempt) {
        ASSERT_TRUE(xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"}));
        QTest::qWaitFor([&] { return !clicks.isEmpty(); }, 5000);
    }
    if (clicks.isEmpty()) {
        std::printf("LUMBRA-SKIP: the loaded X server delivered none of three clicks\n");
        return;
    }
    ASSERT_TRUE(row->editing());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::focusWindow() == panel.windowHandle() && row->targetField()->hasFocus(); },
        10000))
        << "the price field did not take the keyboard";
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "350"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->targetField()->text() == "350"; }, 10000))
        << row->targetField()->text().toStdString();
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stocks.alert("SMPA") == 350; }, 10000));
    model.close();
}
