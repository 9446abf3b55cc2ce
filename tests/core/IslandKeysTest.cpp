#include "core/IslandKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Action = IslandKeys::Decision::Action;

std::unique_ptr<QEvent> key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, k, mods, text);
}

std::unique_ptr<QEvent> click(Qt::MouseButton b, QEvent::Type type = QEvent::MouseButtonPress) {
    return std::make_unique<QMouseEvent>(type, QPointF(10, 10), QPointF(10, 10), QPointF(960, 10), b, b,
                                         Qt::NoModifier);
}

IslandKeys::State clipboardTab(qsizetype clips = 3) {
    IslandKeys::State s;
    s.isOpen = true;
    s.tab = Tab::Clipboard;
    s.pasteNumbers = true;
    s.clips = clips;
    return s;
}

IslandKeys::State closed() { return {}; }

IslandKeys::State openOn(Tab t) {
    IslandKeys::State s;
    s.isOpen = true;
    s.tab = t;
    return s;
}

IslandKeys::State with(IslandKeys::State s, auto change) {
    change(s);
    return s;
}

} // namespace

TEST(IslandKeys, RuleTable) {
    struct Case {
        const char* what;
        std::unique_ptr<QEvent> event;
        IslandKeys::State state;
        IslandKeys::Decision expected;
    };
    Case cases[] = {
        {"right click on the closed island", click(Qt::RightButton), closed(), {Action::OpenSettings}},
        {"second right click in a row",
         click(Qt::RightButton, QEvent::MouseButtonDblClick),
         closed(),
         {Action::OpenSettings}},
        {"right click on the open island", click(Qt::RightButton), openOn(Tab::Home), {}},
        {"left click on the closed island", click(Qt::LeftButton), closed(), {}},
        {"Escape while open", key(Qt::Key_Escape), openOn(Tab::Home), {Action::Close}},
        {"Escape with Shift", key(Qt::Key_Escape, Qt::ShiftModifier), openOn(Tab::Home), {Action::Close}},
        {"Ctrl+,", key(Qt::Key_Comma, Qt::ControlModifier), openOn(Tab::Home), {Action::OpenSettings}},
        {"a plain comma", key(Qt::Key_Comma, Qt::NoModifier, ","), openOn(Tab::Home), {}},
        {"Alt+,", key(Qt::Key_Comma, Qt::AltModifier), openOn(Tab::Home), {}},
        {"2 with three clips", key(Qt::Key_2, Qt::NoModifier, "2"), clipboardTab(), {Action::Paste, 2}},
        {"1 with three clips", key(Qt::Key_1, Qt::NoModifier, "1"), clipboardTab(), {Action::Paste, 1}},
        {"3 with three clips", key(Qt::Key_3, Qt::NoModifier, "3"), clipboardTab(), {Action::Paste, 3}},
        {"4 with three clips", key(Qt::Key_4, Qt::NoModifier, "4"), clipboardTab(), {}},
        {"9 with nine clips", key(Qt::Key_9, Qt::NoModifier, "9"), clipboardTab(9), {Action::Paste, 9}},
        {"0 is no position", key(Qt::Key_0, Qt::NoModifier, "0"), clipboardTab(9), {}},
        {"keypad 2", key(Qt::Key_2, Qt::KeypadModifier, "2"), clipboardTab(), {Action::Paste, 2}},
        {"Alt-2", key(Qt::Key_2, Qt::AltModifier), clipboardTab(), {}},
        {"Ctrl-2", key(Qt::Key_2, Qt::ControlModifier), clipboardTab(), {}},
        {"Super-2", key(Qt::Key_2, Qt::MetaModifier), clipboardTab(), {}},
        {"Shift-2 gives @, not a digit", key(Qt::Key_At, Qt::ShiftModifier, "@"), clipboardTab(), {}},
        {"2 typed into a text field",
         key(Qt::Key_2, Qt::NoModifier, "2"),
         with(clipboardTab(), [](auto& s) { s.textFocus = true; }),
         {}},
        {"2 with pasteNumbers off",
         key(Qt::Key_2, Qt::NoModifier, "2"),
         with(clipboardTab(), [](auto& s) { s.pasteNumbers = false; }),
         {}},
        {"2 in another tab",
         key(Qt::Key_2, Qt::NoModifier, "2"),
         with(clipboardTab(), [](auto& s) { s.tab = Tab::Home; }),
         {}},
        {"Escape in the clipboard tab", key(Qt::Key_Escape), clipboardTab(), {Action::Close}},
        {"a letter", key(Qt::Key_A, Qt::NoModifier, "a"), clipboardTab(), {}},
    };
    for (const Case& c : cases) {
        const IslandKeys::Decision d = IslandKeys::decide(*c.event, c.state);
        EXPECT_EQ(d.action, c.expected.action) << c.what;
        EXPECT_EQ(d.clip, c.expected.clip) << c.what;
        EXPECT_EQ(d.swallows(), c.expected.action != Action::Pass) << c.what;
    }
}

TEST(IslandKeys, OtherEventsPass) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(IslandKeys::decide(release, openOn(Tab::Home)).swallows());
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    EXPECT_FALSE(IslandKeys::decide(move, closed()).swallows());
}
