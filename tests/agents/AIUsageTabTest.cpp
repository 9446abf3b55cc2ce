// The AI usage tab on screen: what each section shows, the section buttons, the refresh, copy and
// settings buttons, and the timer that runs only while the tab is shown.
#include "agents/AIUsageTab.h"

#include "agents/AIUsage.h"
#include "agents/ClaudeLimits.h"
#include "agents/UsageViews.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/AgentCredentials.h"
#include "platform/files/Defaults.h"
#include "support/FakePasteboard.h"
#include "support/OffMain.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test its own home folder, settings, meter and limits, with nothing signed in. The
// members are declared in the order they depend on each other: ai needs home, and limits needs
// defaults and home.
struct TabFixture : ::testing::Test {
    // No sign-in anywhere: not in the home folder, not in the desktop's keyring.
    TabFixture() {
        // A process-wide hook shared with other tests, so the destructor puts the real reader
        // back.
        AgentCredentials::secretServiceItem = nullptr;
        ClaudeLimits::forgetSignIn();
    }
    ~TabFixture() override { AgentCredentials::secretServiceItem = &AgentCredentials::readSecretService; }

    QTemporaryDir home;
    Defaults defaults{QString()};
    AIUsage ai{home.path(), [] { return 0; }};
    ClaudeLimits limits{defaults, [](const QString&, const ClaudeLimits::Window&, bool) {}, home.path()};

    std::unique_ptr<AIUsageTab> tab(const std::optional<QString>& stored) {
        // Without a choice the stored section is left alone, so a second tab can open on what the
        // first one stored.
        if (stored) defaults.set(AIUsageTab::kSectionKey, *stored);
        auto t = std::make_unique<AIUsageTab>(ai, limits, defaults);
        t->resize(620, 900);
        return t;
    }

    QStringList selected(const AIUsageTab& t) {
        // A list, so that no lit button, or two at once, shows up in a comparison.
        QStringList out;
        for (auto* b : t.sectionButtons())
            if (b->selected()) out << b->title();
        return out;
    }

    // Lets a scan and a limits attempt that were started hand their results back.
    void settle() {
        // scanning() may still be true once the scan has finished, so the event loop runs until it
        // turns false, for at most 5 seconds.
        ai.waitForScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ai.scanning(); }, 5000));
        settleQueued();
    }
};

} // namespace

TEST_F(TabFixture, EachSectionShowsItsParts) {
    const QStringList all = {"claudeCard", "codexCard", "apiRow", "forecast", "perDay", "streak", "footnote"};
    struct Case {
        std::optional<QString> stored;
        QStringList parts;
        QString perDayTitle;
        QStringList lit;
    };
    // No stored choice opens Overview. The unknown "Everything" also shows all parts, but lights
    // no button.
    const Case cases[] = {
        {std::nullopt, all, "Claude Code API estimate per day", {"Overview"}},
        {"Codex", {"codexCard", "apiRow", "perDay", "streak", "footnote"}, "Codex API estimate per day", {"Codex"}},
        {"Claude",
         {"claudeCard", "apiRow", "forecast", "perDay", "streak", "footnote"},
         "Claude Code API estimate per day",
         {"Claude"}},
        {"Everything", all, "Claude Code API estimate per day", {}},
    };
    for (const Case& c : cases) {
        const QString name = c.stored.value_or("(none)");
        // tab() writes nothing for an absent choice, so a section stored earlier has to be cleared
        // here for that case to hold.
        defaults.remove(AIUsageTab::kSectionKey);
        auto t = tab(c.stored);
        EXPECT_EQ(t->parts(), c.parts) << name.toStdString();
        EXPECT_EQ(selected(*t), c.lit) << name.toStdString();
        auto* perDay = qobject_cast<UsageViews::PerDayView*>(t->part("perDay"));
        // The cast gives null both for a missing part and for one of another type, so the title is
        // read only after this check.
        ASSERT_NE(perDay, nullptr);
        EXPECT_EQ(perDay->title(), c.perDayTitle) << name.toStdString();
    }
}

TEST_F(TabFixture, SectionButtonsStoreTheChoice) {
    auto t = tab(std::nullopt);
    t->show();
    // The same button objects are clicked throughout, so they have to survive a change of section.
    QList<UsageViews::SectionButton*> buttons = t->sectionButtons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->title(), "Overview");
    EXPECT_EQ(buttons[1]->title(), "Claude");
    EXPECT_EQ(buttons[2]->title(), "Codex");

    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(defaults.string(AIUsageTab::kSectionKey), QString("Codex"));
    EXPECT_EQ(t->parts(), (QStringList{"codexCard", "apiRow", "perDay", "streak", "footnote"}));
    EXPECT_EQ(selected(*t), QStringList{"Codex"});

    // The lit button again changes nothing.
    QSignalSpy stored(&defaults, &Defaults::changed);
    // The pointer is kept so that a card rebuilt with equal contents can be told from one left
    // alone.
    QWidget* card = t->part("codexCard");
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(stored.count(), 0);
    EXPECT_EQ(t->part("codexCard"), card);

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(defaults.string(AIUsageTab::kSectionKey), QString("Claude"));
    EXPECT_EQ(t->part("codexCard"), nullptr);
    // A new tab, as after a restart, opens on the stored section.
    auto again = tab(std::nullopt);
    EXPECT_EQ(selected(*again), QStringList{"Claude"});
}

TEST_F(TabFixture, RefreshIsDimmedWhileScanningAndStillForcesBoth) {
    // With the time standing still, the fetch time can be compared exactly with the clock.
    ManualClock clock;
    Clock::install(&clock);
    auto t = tab(std::nullopt);
    // The spy is attached before show(), which starts the first fetch, so its signal cannot be
    // missed.
    QSignalSpy limitsDone(&limits, &ClaudeLimits::changed);
    t->show(); // asks for a scan and a limits fetch
    ASSERT_TRUE(ai.scanning());
    EXPECT_DOUBLE_EQ(t->refreshButton()->opacity(), 0.5);
    EXPECT_EQ(limits.fetched(), clock.now());
    settle();
    EXPECT_DOUBLE_EQ(t->refreshButton()->opacity(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return limitsDone.count() == 1; }, 5000));
    EXPECT_EQ(limits.status(), QString("Sign in to Claude Code to see your limits"));

    // The clock stands still, so only a forced fetch can answer again.
    ai.refresh(true);
    ASSERT_TRUE(ai.scanning());
    EXPECT_DOUBLE_EQ(t->refreshButton()->opacity(), 0.5);
    // Dimming is only a look: the button stays enabled, so a click during a scan still gets
    // through and starts a limits fetch.
    EXPECT_TRUE(t->refreshButton()->isEnabled());
    const int requests = ai.refreshRequests();
    QTest::mouseClick(t->refreshButton(), Qt::LeftButton);
    EXPECT_EQ(ai.refreshRequests(), requests + 1); // taken, then absorbed by the running scan
    ASSERT_TRUE(QTest::qWaitFor([&] { return limitsDone.count() == 2; }, 5000));
    settle();

    // Idle again: the click forces a scan right after the last one.
    QTest::mouseClick(t->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(ai.scanning());
    settle();
    // The clock is a local of this test, so the installed pointer has to go before it does.
    Clock::install(nullptr);
}

TEST_F(TabFixture, ShownTabShowsTheLimitsStatusOnTheClaudeCard) {
    auto t = tab(std::nullopt);
    t->show();
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return limits.status().has_value(); }, 5000));
    auto* card = qobject_cast<UsageViews::LimitCard*>(t->part("claudeCard"));
    ASSERT_NE(card, nullptr);
    // Status and token count are joined into one line, and with no limits known the value is a
    // dash.
    EXPECT_EQ(card->lines(), QStringList{"Sign in to Claude Code to see your limits \u00b7 0 tokens today"});
    EXPECT_EQ(card->card().value, "\u2014");
    EXPECT_FALSE(card->showsWarning());
}

TEST_F(TabFixture, TickRunsOnlyWhileShown) {
    auto t = tab(std::nullopt);
    EXPECT_FALSE(t->ticking());
    t->show();
    EXPECT_TRUE(t->ticking());
    t->hide();
    EXPECT_FALSE(t->ticking());
    // Showing the tab started a scan and a limits fetch, which are given time to finish before the
    // fixture is taken down.
    settle();
}

TEST_F(TabFixture, CopyPutsTheSummaryOnTheClipboardWithAMessage) {
    FakePasteboard board;
    // Seeded with other text, so a click that copied nothing would fail the comparison.
    board.copyText("before");
    auto t = tab(std::nullopt);
    // The model is shared between tests, so a HUD left by an earlier one is cleared first.
    NotchModel::shared().setHUD(std::nullopt);
    QTest::mouseClick(t->copyButton(), Qt::LeftButton);
    EXPECT_EQ(board.plainText(),
              QString("Claude Code API estimate: $0 today, $0 over 30 days (0 tokens)\nProjected 30 days: $0"));
    ASSERT_TRUE(NotchModel::shared().hud().has_value());
    EXPECT_EQ(NotchModel::shared().hud()->text, QString("Usage summary copied"));
    EXPECT_EQ(NotchModel::shared().hud()->icon, "doc.on.doc.fill");
}

TEST_F(TabFixture, PlusOpensTheSettingsHandler) {
    auto t = tab(std::nullopt);
    int opened = 0;
    // The handler belongs to the class, not to one tab, and holds a reference to a local; clearing
    // it below tests the empty case and also drops that reference.
    AIUsageTab::setOpenSettings([&] { ++opened; });
    QTest::mouseClick(t->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    AIUsageTab::setOpenSettings({});
    QTest::mouseClick(t->settingsButton(), Qt::LeftButton); // nothing wired: nothing happens
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(t->settingsButton()->toolTip(), "AI Usage settings");
    EXPECT_EQ(t->refreshButton()->toolTip(), "Refresh");
    EXPECT_EQ(t->copyButton()->toolTip(), "Copy a summary");
}

// A card narrower than its joined line cuts the reset text, never the day's tokens after it.
TEST(LimitCardLines, TheLastPartOfAJoinedLineStaysWhole) {
    const UsageFigures::Card figures =
        UsageFigures::limitCard("Claude Code", 40, QColor(Qt::cyan),
                                {"Weekly: 12%", "Resets in 2 hr 14 min \u00b7 1.0M tokens today"}, std::nullopt);
    for (const int width : {420, 230, 190}) {
        UsageViews::LimitCard card(figures, QString(), QColor(Qt::cyan));
        card.resize(width, 160);
        card.show();
        QCoreApplication::processEvents();
        // lines() has to report the full texts at each width, so cutting is looked for in the
        // child widgets.
        EXPECT_EQ(card.lines(), figures.lines) << width;
        // Stays false when no such TextLine exists, so a missing part fails too.
        bool tokensWhole = false;
        for (const TextLine* l : card.findChildren<TextLine*>()) {
            // The part after the reset text is a TextLine of its own, with the separator at its
            // front. Both checks are needed: the text may be uncut and still lie partly outside
            // the card.
            if (l->text() == " \u00b7 1.0M tokens today") {
                tokensWhole = l->shownText() == l->text() &&
                              card.rect().contains(QRect(l->mapTo(&card, QPoint(0, 0)), l->size()));
            }
        }
        EXPECT_TRUE(tokensWhole) << width;
    }
}

// Every text the tab shows, hovers or reads out, and what Copy puts on the clipboard.
static QStringList everyText(AIUsageTab& t) {
    QStringList out;
    for (QWidget* w : t.findChildren<QWidget*>()) {
        // isVisibleTo leaves out children hidden inside the tab without requiring the tab itself
        // to be on screen.
        if (!w->isVisibleTo(&t)) continue;
        if (auto* line = qobject_cast<TextLine*>(w)) out << line->text();
        if (auto* block = qobject_cast<TextBlock*>(w)) out << block->text();
        if (auto* label = qobject_cast<QLabel*>(w)) out << label->text();
        out << w->toolTip() << w->accessibleName();
    }
    FakePasteboard board;
    t.copySummary();
    out << board.plainText().value_or(QString());
    // A null QString equals an empty one, so this drops the blank tooltips and names.
    out.removeAll(QString());
    return out;
}

// The user's transcripts name their project folders, paths and accounts; the tab shows figures
// only, so none of that reaches it, with "Hide Personal Information" on (the default) or off.
TEST_F(TabFixture, ShowsNoProjectPathOrAccountOfTheTranscripts) {
    const QDateTime now = Clock::current().now();
    const QString log = home.path() + "/.claude/projects/-home-alice-src-launch-codes/s.jsonl";
    QDir().mkpath(QFileInfo(log).path());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The personal names are planted in the folder name, the working directory, the branch and the
    // message, in one JSON line.
    f.write(R"({"type":"assistant","cwd":"/home/alice/src/launch-codes","gitBranch":"alice@example.org",)"
            R"("requestId":"r1","timestamp":")" +
            now.toUTC().toString(Qt::ISODateWithMs).toUtf8() +
            R"(","message":{"id":"m1","model":"claude-sonnet-4","content":"mail alice@example.org",)"
            R"("usage":{"input_tokens":1000}}})"
            "\n");
    f.close();
    AIUsage working{home.path(), [] { return 1; }};
    working.refresh(true);
    working.waitForScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !working.agents().isEmpty(); }, 10000));
    // Without this the test could pass because the project had not been read at all.
    ASSERT_FALSE(working.agents().first().project.isEmpty()) << "the meter knows the project";

    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "shown");
        defaults.set("ai.hidePersonal", hide);
        AIUsageTab t(working, limits, defaults);
        t.resize(620, 1200);
        t.show();
        const QStringList texts = everyText(t);
        // Shows that the transcript reached the tab, since an empty tab would pass the checks
        // below. The model's prefix is dropped: claude-sonnet-4 reads sonnet-4.
        EXPECT_TRUE(texts.contains("sonnet-4")) << texts.join(" | ").toStdString();
        // The folder's two words are looked for separately, so a shortened or split name is caught
        // as well.
        for (const QString& text : texts)
            for (const char* personal : {"launch", "codes", "alice", "/home", "example.org"})
                EXPECT_FALSE(text.contains(QLatin1String(personal))) << text.toStdString();
    }
    settle();
}
