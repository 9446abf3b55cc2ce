// The shortcut recorder on a real X server: a recorded combination works at once, the old one
// stops working, and recording the combination the island is bound to does not open the island.
// The X11 half runs in a child process on the xcb platform.
#include "app/HotKeys.h"
#include "app/SettingsControlsRegistrations.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/SyntheticKeys.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"
#include "settings/SettingsData.h"
#include "settings/ShortcutRecorder.h"
#include "support/XvfbSession.h"
#include "ui/IslandButton.h"
#include "ui/SymbolButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(PeerShortcutRecorderX11, RecordedShortcutsWorkAtOnce) {
    LUMBRA_RUN_IN_X11_CHILD("PeerShortcutRecorderX11.DISABLED_InsideX");
}

TEST(PeerShortcutRecorderX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    using namespace KeyCodes;
    ASSERT_TRUE(X11::available()) << X11::unavailableReason().toStdString();
    if (!X11Keyboard::hasXTest()) {
        std::printf("LUMBRA-SKIP: the X server lacks XTest\n");
        return;
    }
    registerSettingDefaults();
    registerSettingsControls();
    Defaults& d = Defaults::shared();
    d.remove("shortcut.open");
    HotKeys::reload();
    ASSERT_NE(HotKeys::idFor("shortcut.open"), 0u) << "⌃⌥N is ours";

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* recorder = new ShortcutRecorder("shortcut.open", "⌃⌥N", &window, d);
    layout->addWidget(field);
    layout->addWidget(recorder);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000)) << "the settings window takes the focus";
    field->setFocus();

    NotchModel& model = NotchModel::shared();
    model.close();
    const auto press = [](quint16 code, quint32 flags) { ASSERT_TRUE(SyntheticKeys::post(code, flags)); };
    const quint16 J = 38;

    // Recording ⌃⌥J: the keys reach the recorder, not the island's grab.
    QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(recorder->recording());
    EXPECT_EQ(HotKeys::idFor("shortcut.open"), 0u) << "the grabs are let go while recording";
    press(J, Control | Option);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->recording(); }, 5000));
    EXPECT_EQ(d.string("shortcut.open"), "⌃⌥J");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(model.isOpen());

    // ⌃⌥J opens the island at once; ⌃⌥N no longer does. The ⌃⌥J after ⌃⌥N arrives after it, so
    // once ⌃⌥J has toggled the island, ⌃⌥N would have too.
    QSignalSpy openings(&model, &NotchModel::isOpenChanged);
    press(N, Control | Option);
    press(J, Control | Option);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isOpen(); }, 5000)) << "⌃⌥J opens the island";
    EXPECT_EQ(openings.count(), 1) << "⌃⌥N still toggled the island";
    model.close();

    // Reset brings ⌃⌥N back; recording it again does not open the island.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    QTest::mouseClick(recorder->resetButton(), Qt::LeftButton);
    EXPECT_EQ(d.string("shortcut.open"), "⌃⌥N");
    ASSERT_NE(HotKeys::idFor("shortcut.open"), 0u);
    QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
    openings.clear();
    press(N, Control | Option);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->recording(); }, 5000)) << "the recorder got ⌃⌥N";
    EXPECT_EQ(d.string("shortcut.open"), "⌃⌥N");
    QCoreApplication::processEvents();
    EXPECT_EQ(openings.count(), 0) << "recording ⌃⌥N opened the island";
    press(N, Control | Option);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isOpen(); }, 5000)) << "and afterwards ⌃⌥N works again";
    model.close();
}
