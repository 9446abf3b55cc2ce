/*
 * Exercises the app delegate from three sides: reading show links, ordering and timing the launch,
 * and reporting failed settings saves. For links, showRequest is the yardstick: the hand-over test
 * shortens a link, parses the result again and expects the same text and seconds. The launches act
 * on the shared settings, island model and shortcut counter, so each launching test first sets
 * faceUnlockOnly to the value it needs and compares reload counts with one taken beforehand. The
 * save test avoids that shared state with its own store and models.
 */
#include "app/AppDelegate.h"

#include "core/NamedColor.h"
#include "platform/files/Defaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(AppDelegateURL, ShowRequests) {
    // 620 characters is the longest text accepted; the row that appends "y" makes 621 and expects
    // a refusal of the whole link, not a shortened message.
    const QString long620(620, 'x');
    struct Case {
        QString url;
        // Passed as the second argument. With false, even a well-formed link gives no request.
        bool enabled;
        // nullopt means no request at all, so a link whose title and message are both empty counts
        // as refused rather than as an empty message.
        std::optional<QString> text;
        // nullopt means the request carries no time of its own. A duration that is not a finite
        // positive number loses only the duration; the message still goes through.
        std::optional<double> seconds;
    };
    // Title and message are joined by a dash only when both are there, and the first of a repeated
    // parameter wins. Encoded markup must come out as literal characters.
    const Case cases[] = {
        {"lumbra://show?title=Hi&message=There", true, "Hi — There", std::nullopt},
        {"lumbra://show?message=There", true, "There", std::nullopt},
        {"lumbra://show?title=&message=", true, std::nullopt, std::nullopt},
        {"lumbra://show?title=A&title=B", true, "A", std::nullopt},
        {"lumbra://show?title=Hello&message=From%20Shortcuts", true, "Hello — From Shortcuts", std::nullopt},
        {"lumbra://show?title=Hi", false, std::nullopt, std::nullopt},
        {"lumbra://other?title=Hi", true, std::nullopt, std::nullopt},
        {"lumbra://SHOW?title=Hi", true, "Hi", std::nullopt}, // hosts are case-insensitive in URLs
        {"lumbra://show?title=Hi&duration=3", true, "Hi", 3.0},
        {"lumbra://show?title=Hi&duration=soon", true, "Hi", std::nullopt},
        {"lumbra://show?title=Hi&duration=0", true, "Hi", std::nullopt},
        {"lumbra://show?title=Hi&duration=-2", true, "Hi", std::nullopt},
        {"lumbra://show?title=Hi&duration=inf", true, "Hi", std::nullopt},
        {"lumbra://show?title=Hi&duration=nan", true, "Hi", std::nullopt},
        {"lumbra://show?title=" + long620, true, long620, std::nullopt},
        {"lumbra://show?title=" + long620 + "y", true, std::nullopt, std::nullopt},
        {"lumbra://show?title=%3Cb%3Ebold%3C/b%3E", true, "<b>bold</b>", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = AppDelegate::showRequest(QUrl(c.url), c.enabled);
        const std::string label = c.url.left(80).toStdString();
        // This has to be an ASSERT: past it both sides agree, so dereferencing c.text below cannot
        // hit an empty optional.
        ASSERT_EQ(r.has_value(), c.text.has_value()) << label;
        if (!r) continue;
        EXPECT_EQ(r->text, *c.text) << label;
        EXPECT_EQ(r->seconds, c.seconds) << label;
    }
}

TEST(AppDelegateURL, TheLimitCountsCharactersNotCodeUnits) {
    QString flags;
    // Each thumb with its skin tone is one visible character but two code points and four UTF-16
    // units. The text is therefore 620 characters long while QString::size() gives 2480, which a
    // limit on code units would refuse.
    for (int i = 0; i < 620; ++i) flags += QString::fromUtf8("👍🏽");
    EXPECT_TRUE(AppDelegate::showRequest(QUrl("lumbra://show?title=" + flags), true));
}

namespace {
// One character of `bytes` UTF-8 bytes: an emoji carrying combining accents.
QString heavyCharacter(int bytes) {
    QString c = QString::fromUtf8("😀");
    // The emoji takes 4 bytes and each accent 2, so 64 gives 30 accents: 4 + 30 * 2 = 64. An odd
    // size comes out one byte larger, and anything up to 4 is the bare emoji.
    for (int b = 4; b < bytes; b += 2) c += QChar(0x0301);
    return c;
}

// Percent-encoding leaves only ASCII, so fromLatin1 loses nothing. It also hides characters such
// as & and # that would otherwise end the parameter early.
QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
} // namespace

// A character may be any number of code points; the bytes a message may take are bounded too.
TEST(AppDelegateURL, ACharacterOfEndlessMarksDoesNotMakeMessagesUnbounded) {
    QString widest;
    // Fills both limits at once: the full number of characters, each 64 bytes wide.
    for (int i = 0; i < AppDelegate::kMaxMessageLength; ++i) widest += heavyCharacter(64);
    // The checks below need the byte limit to be exactly 64 times the character limit. If either
    // constant changes alone, the test stops here instead of testing the wrong edge.
    ASSERT_EQ(widest.toUtf8().size(), AppDelegate::kMaxMessageBytes);
    EXPECT_TRUE(AppDelegate::showRequest(QUrl("lumbra://show?message=" + encoded(widest)), true));
    // The extra accent joins the last character, so the character count stays at its limit and
    // only the two added bytes can cause the refusal.
    EXPECT_FALSE(AppDelegate::showRequest(QUrl("lumbra://show?message=" + encoded(widest + QChar(0x0301))), true));
    // One single character, far below the character limit, is still refused for its bytes.
    EXPECT_FALSE(AppDelegate::showRequest(QUrl("lumbra://show?message=" + encoded(heavyCharacter(50000))), true));
}

// The running copy, given the short form, posts exactly what the link asks for; links that would post
// nothing are not handed over at all.
TEST(AppDelegateURL, AHandOverAsksForTheSameMessageInBoundedSpace) {
    QString widest;
    for (int i = 0; i < AppDelegate::kMaxMessageLength; ++i) widest += heavyCharacter(64);
    // Holds what a careless rewrite would break: query separators, a plus, a percent sign that
    // starts no valid escape, a newline and text outside Latin-1.
    const QString tricky = encoded(QString::fromUtf8("a&b=c#d+e%f g\nh; 你好 👍🏽"));
    // The durations include the largest and the smallest positive double, which must survive being
    // written out and read back. The padding row is long only through a parameter that adds
    // nothing to the message, so the short form has to drop it. The last three rows post nothing.
    const QString cases[] = {
        "lumbra://show?title=Hi&message=There",
        "lumbra://show?message=" + tricky + "&title=" + tricky,
        "lumbra://SHOW?title=%20spaced%20&duration=2.5",
        "lumbra://show?title=Hi&duration=0.1&duration=7",
        "lumbra://show?title=Hi&duration=soon",
        "lumbra://show?title=Hi&duration=1e-300",
        "lumbra://show?title=Hi&duration=1.7976931348623157e308",
        "lumbra://show?title=Hi&duration=4.9406564584124654e-324",
        "lumbra://show?title=Hi&padding=" + QString(200000, 'x'),
        "lumbra://show?message=" + QString("%E4%BD%A0").repeated(452),
        "lumbra://show?message=" + encoded(widest) + "&duration=1.2345678901234567e-300",
        "lumbra://show?title=" + QString(621, 'x'),
        "lumbra://show?title=&message=",
        "lumbra://other?title=Hi",
    };
    for (const QString& text : cases) {
        const QUrl url(text);
        const std::string label = text.left(80).toStdString();
        // Parsed as enabled, so that only the link itself decides whether there is something to
        // hand over.
        const auto wanted = AppDelegate::showRequest(url, true);
        const auto shortest = AppDelegate::handOverURL(url);
        ASSERT_EQ(shortest.has_value(), wanted.has_value()) << label;
        if (!shortest) continue;
        // The bound is on UTF-8 bytes, so it is measured after conversion and not on the QString's
        // length.
        EXPECT_LE(shortest->toUtf8().size(), AppDelegate::kMaxHandOverURL) << label;
        // The newline inside the tricky text has to travel in encoded form.
        EXPECT_FALSE(shortest->contains('\n')) << label;
        const auto got = AppDelegate::showRequest(QUrl(*shortest), true);
        ASSERT_TRUE(got) << label;
        EXPECT_EQ(got->text, wanted->text) << label;
        // Compared without a tolerance: the short form must write enough digits to give back the
        // identical double, as for 1.2345678901234567e-300.
        EXPECT_EQ(got->seconds, wanted->seconds) << label;
    }
}

TEST(AppDelegateLaunch, StepsRunInTheFixedOrder) {
    AppDelegate delegate;
    QStringList names;
    // Only the names are read; the loop runs none of the steps.
    for (const auto& s : delegate.launchSteps()) names << s.name;
    // The whole list is compared, so adding, removing or moving a step in launchSteps() means
    // changing it here too. The defaults are registered before any step that could read a setting.
    const QStringList expected{"registerSettingDefaults",
                               "notchPanel",
                               "monitors",
                               "Services.start",
                               "AgentHook.start",
                               "FaceUnlock.start",
                               "SystemMedia.start",
                               "FocusModes.start",
                               "LockScreen.start",
                               "LockFeed.serve",
                               "SpaceIsland.start",
                               "BrightnessHUD.sync",
                               "DesktopWidgets.sync",
                               "Knock.sync",
                               "PointerFX.sync",
                               "MenuBarHider.sync",
                               "LauncherBadges.start",
                               "BannerMirror.sync",
                               "AgentTurns.start",
                               "VolumeBoost.apply",
                               "ClaudeLimits.watch",
                               "LowPower.start",
                               "ClipboardClear.start",
                               "BatteryMenu.sync",
                               "BatteryDevices.refreshIfStale",
                               "CalendarMenu.sync",
                               "ActivityOrb.sync",
                               "NotchModel.watchMenus",
                               "PointerFX.screens",
                               "ActivityTracker.sync",
                               "faceUnlockOnly",
                               "Tools.install",
                               "HotKeys.reload",
                               "tick",
                               "Tour.startIfFirstLaunch"};
    EXPECT_EQ(names, expected);
}

#include "app/HotKeys.h"
#include "core/Alerts.h"
#include "platform/files/Defaults.h"
#include "support/ScriptedAlerts.h"

TEST(AppDelegateLaunch, FaceUnlockOnlyHidesTheIslandAndReopenOffersTheWayBack) {
    // Has to be set before the launch, which decides from it whether the island is hidden.
    Defaults::shared().set("faceUnlockOnly", true);
    AppDelegate delegate;
    const int reloads = HotKeys::reloadCount();
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(NotchModel::shared().hidden());
    // Exactly one more reload shows that the launch reached its late steps, and reached them once.
    EXPECT_EQ(HotKeys::reloadCount(), reloads + 1);
    EXPECT_TRUE(Defaults::shared().contains("tabs.order")); // defaults registered first

    ScriptedAlerts alerts;
    alerts.answers = {1001}; // Keep Paused
    // Keeping the pause must leave the setting alone, so that the next reopen asks again.
    EXPECT_FALSE(delegate.applicationShouldHandleReopen());
    EXPECT_TRUE(Defaults::shared().boolValue("faceUnlockOnly"));
    alerts.answers = {1000}; // Turn Back On
    EXPECT_FALSE(delegate.applicationShouldHandleReopen());
    // The recorder keeps both questions, hence the same title twice.
    EXPECT_EQ(alerts.titles(), (QStringList{"Face Unlock Only is on", "Face Unlock Only is on"}));
    EXPECT_FALSE(Defaults::shared().boolValue("faceUnlockOnly"));
    // The way back works in the running program: the same delegate shows the island without a
    // second launch.
    EXPECT_FALSE(NotchModel::shared().hidden());
}

TEST(AppDelegateLaunch, TheRestOfTheLaunchWaitsForTheIslandsFirstFrame) {
    // Set explicitly because the store is shared, and a true value would make the launch run every
    // step at once, as the next test shows.
    Defaults::shared().set("faceUnlockOnly", false);
    AppDelegate delegate;
    const int reloads = HotKeys::reloadCount();
    // The argument asks for the later steps to wait. Defaults and panel must be ready when the
    // call returns, while the shortcut reload is still to come.
    delegate.applicationDidFinishLaunching(true);
    EXPECT_TRUE(Defaults::shared().contains("tabs.order"));
    ASSERT_NE(delegate.panel(), nullptr);
    EXPECT_TRUE(delegate.panel()->isVisible());
    EXPECT_EQ(HotKeys::reloadCount(), reloads); // the later steps wait for the paint
    // The macro runs the event loop while it polls, which is what lets the panel paint and the
    // waiting steps follow.
    QTRY_COMPARE_WITH_TIMEOUT(HotKeys::reloadCount(), reloads + 1, 30000);
    // A second call starts nothing again.
    delegate.applicationDidFinishLaunching(true);
    // Gives steps queued by a second launch the chance to run; without this the count below could
    // match too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(HotKeys::reloadCount(), reloads + 1);
}

TEST(AppDelegateLaunch, APausedIslandRunsEveryStepAtOnceSoItNeverShows) {
    Defaults::shared().set("faceUnlockOnly", true);
    AppDelegate delegate;
    const int reloads = HotKeys::reloadCount();
    delegate.applicationDidFinishLaunching(true);
    EXPECT_TRUE(NotchModel::shared().hidden());
    // Checked with no event loop in between: despite the same argument as above, a hidden island
    // has no first frame to wait for.
    EXPECT_EQ(HotKeys::reloadCount(), reloads + 1);
}

TEST(AppDelegateURL, AShowURLPostsAPlainMessageHUD) {
    // Links post messages only with this setting on.
    Defaults::shared().set("automation.showMessages", true);
    AppDelegate delegate;
    delegate.openURLs({QUrl("lumbra://show?title=Hi&message=There&duration=3")});
    const auto& hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->icon, "message.fill");
    EXPECT_EQ(hud->text, "Hi — There");
    // A message from a link is text and icon only: no level bar and nothing to run on a click.
    EXPECT_FALSE(hud->level);
    EXPECT_FALSE(hud->action);
}

TEST(AppDelegateLaunch, AFailedSettingsSaveShowsOneOrangeHUD) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Lumbra/Lumbra.conf");
    Defaults store(path);
    NotchModel notch;
    QObject wiring;
    AppDelegate::reportSaveFailures(store, notch, &wiring);
    // A directory under the file's own name makes the save fail whatever rights the user running
    // the test has, which a read-only folder would not do for root.
    QDir().mkpath(path); // a folder where the file belongs
    store.set("a", 1);
    store.sync();
    ASSERT_TRUE(notch.hud());
    ASSERT_TRUE(notch.hud()->text);
    EXPECT_TRUE(notch.hud()->text->startsWith("Settings can't be saved: ")) << notch.hud()->text->toStdString();
    EXPECT_TRUE(notch.hud()->text->contains("Lumbra.conf"));
    EXPECT_EQ(notch.hud()->tint, NamedColors::color(NamedColor::Orange));
    // The second failure gives the same text, so only the id can tell whether the HUD was
    // replaced.
    const QUuid shown = notch.hud()->id;
    store.set("a", 2);
    store.sync();
    EXPECT_EQ(notch.hud()->id, shown);

    // A failure from before the wiring shows as soon as it is made.
    NotchModel later;
    // Nothing is set or synced after this call, so the HUD can only come from the failure the
    // store already had.
    AppDelegate::reportSaveFailures(store, later, &wiring);
    ASSERT_TRUE(later.hud());
    EXPECT_EQ(later.hud()->text, notch.hud()->text);
}
