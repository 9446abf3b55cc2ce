// The agenda, task, note, clipboard, shelf and saved-item cards as the home grid gets them from the
// composition root: each id's title, symbol and the tab its title row opens.
#include "app/HomeCards.h"
#include "core/NotchModel.h"
#include "home/HomeCard.h"
#include "platform/files/Defaults.h"

#include <QTest>
#include <gtest/gtest.h>

// The cards come from HomeCard::make() by id, so this checks the registration as well as the cards
// themselves.
TEST(HomeCardRoutes, EachCardHasItsTitleSymbolAndTab) {
    const QVariantMap stored = Defaults::shared().snapshot();
    registerHomeCards();
    NotchModel& island = NotchModel::shared();
    const struct {
        const char* id;
        const char* title;
        const char* icon;
        // Empty for a card whose title row opens nothing. Such a card must report no action, and
        // the loop skips the click.
        std::optional<Tab> tab;
    } cases[] = {
        {"upNext", "Up Next", "calendar.badge.clock", Tab::Calendar},
        {"calendar", "Today", "calendar", Tab::Calendar},
        {"reminders", "Reminders", "checklist", Tab::Reminders},
        {"tasks", "Tasks", "checklist.checked", Tab::Todo},
        {"note", "Note", "square.and.pencil", std::nullopt},
        {"clipboard", "Clipboard", "list.clipboard.fill", Tab::Clipboard},
        {"shelf", "Shelf", "tray.full.fill", Tab::Shelf},
        {"calculator", "Calculator", "plus.forwardslash.minus", Tab::Calculator},
        {"emoji", "Emoji", "face.smiling", Tab::Emoji},
        {"links", "Saved Links", "link", std::nullopt},
        {"apps", "Apps", "square.grid.3x3.fill", Tab::Launcher},
    };
    for (const auto& c : cases) {
        // Back to Home before each case. Up Next and Today both open the calendar, so without this
        // the second would pass on the tab left by the first.
        island.select(Tab::Home);
        // Owns the card and deletes it at the end of each round.
        QWidget parent;
        auto* card = qobject_cast<Card*>(HomeCard::make(QString::fromLatin1(c.id), &parent));
        ASSERT_TRUE(card) << c.id;
        EXPECT_EQ(card->title(), QString::fromUtf8(c.title)) << c.id;
        EXPECT_EQ(card->icon(), QString::fromUtf8(c.icon)) << c.id;
        EXPECT_EQ(card->hasAction(), bool(c.tab)) << c.id;
        if (!c.tab) continue;
        parent.resize(260, 152);
        card->resize(260, 152);
        parent.show();
        // QTest delivers the event to the widget it is given and does not look for a child under
        // the point. The click is therefore repeated on whatever child covers the title row.
        // Selecting the same tab twice would do no harm.
        QTest::mouseClick(card, Qt::LeftButton, {}, card->headerRect().center());
        if (QWidget* header = card->childAt(card->headerRect().center()))
            QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
        EXPECT_EQ(island.tab(), *c.tab) << c.id;
    }
    // The island's model is shared too, so it is left on Home for the tests that follow.
    island.select(Tab::Home);
    Defaults::shared().restore(stored);
}
