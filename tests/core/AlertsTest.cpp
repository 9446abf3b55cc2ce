// The stock alert's answers, offscreen: the button given is the answer, however quickly it comes.
#include "core/Alerts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QPushButton* buttonOf(QWidget* box, const QString& text) {
    if (!box) return nullptr;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

} // namespace

// An answer given before the box's own first turn of its event loop (a quick click, a test) is the
// answer: the box is not shown again and does not forget which button it was.
TEST(Alerts, AnAnswerGivenAtOnceIsKept) {
    const QStringList buttons{QStringLiteral("Clear"), QStringLiteral("Keep"), QStringLiteral("Cancel")};
    for (int pick = 0; pick < int(buttons.size()); ++pick) {
        SCOPED_TRACE(buttons[pick].toStdString());
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            QPushButton* b = buttonOf(QApplication::activeModalWidget(), buttons[pick]);
            ASSERT_TRUE(b);
            b->click();
            clicked = true;
        });
        const int answer =
            Alerts::info(QStringLiteral("Clear Screen Time history?"), QStringLiteral("Forgotten."), buttons);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(answer, 1000 + pick);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible()) << "the answered box came back";
    }
}

// Esc and the window's close button keep things as they are: the last button.
TEST(Alerts, EscapeAndCloseAnswerWithTheLastButton) {
    const QStringList buttons{QStringLiteral("Reset"), QStringLiteral("Cancel")};
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "escape");
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            if (byClose)
                box->close();
            else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &press);
            }
        });
        EXPECT_EQ(Alerts::info(QStringLiteral("Reset every setting?"), QString(), buttons), 1001);
    }
}
