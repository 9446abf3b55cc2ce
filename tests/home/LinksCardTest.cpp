// The Saved Links card over "links.saved": how a line reads and what it opens, offscreen, with the
// desktop's opener replaced by a recorder.
#include "home/LinksCard.h"
#include "platform/files/Defaults.h"
#include "support/OpenedUrls.h"
#include "ui/LineButton.h"
#include "ui/TextLine.h"

#include <QDesktopServices>
#include <gtest/gtest.h>

TEST(LinksCard, ALineIsALabelABarAndAnAddressOrTheAddressAlone) {
    const struct {
        const char* line;
        const char* label;
        std::optional<QString> opens;
    } cases[] = {
        {"Docs|https://doc.qt.io", "Docs", "https://doc.qt.io"},
        {"https://example.com/a?b=c", "https://example.com/a?b=c", "https://example.com/a?b=c"},
        {"a|b|https://example.com", "a", "https://example.com"},
        {"Wiki| https://example.com", "Wiki", std::nullopt}, // nothing is trimmed
        {"Notes|not a url", "Notes", std::nullopt},
        {"Bare|example.com", "Bare", std::nullopt},
        {"Mail|mailto:someone@example.com", "Mail", "mailto:someone@example.com"},
        {"Old|http://example.com", "Old", "http://example.com"},
        // Only web and mail addresses: a saved line never starts a file or a custom handler.
        {"Home|file:///etc/passwd", "Home", std::nullopt},
        {"Run|myapp://do-something", "Run", std::nullopt},
        {"Code|javascript:alert(1)", "Code", std::nullopt},
        {"|https://example.com", "", "https://example.com"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(LinksCard::label(line), QString::fromUtf8(c.label)) << c.line;
        const std::optional<QUrl> target = LinksCard::target(line);
        // The optional URL is turned into an optional string, so that "opens nothing" and a wrong
        // address both show up in one comparison.
        EXPECT_EQ(target ? std::optional(target->toString()) : std::nullopt, c.opens) << c.line;
    }
}

TEST(LinksCard, ShowsFourRowsAndOpensOnlyAnAddress) {
    const QVariantMap stored = Defaults::shared().snapshot();
    OpenedUrls opened;
    // "file" and "myapp" are caught as well, although neither should be opened: a wrong click
    // would then be recorded and counted below and would not reach the desktop.
    for (const char* scheme : {"http", "https", "mailto", "file", "myapp"})
        QDesktopServices::setUrlHandler(scheme, &opened, "open");

    Defaults::shared().remove(LinksCard::kKey);
    LinksCard card;
    EXPECT_EQ(card.title(), "Saved Links");
    EXPECT_FALSE(card.hasAction());
    ASSERT_TRUE(card.empty());
    EXPECT_EQ(card.empty()->text(), "Add links in Settings › Home");

    // Blank lines take no row. The other five lines are cut to the first four, so "Five" is not
    // shown.
    Defaults::shared().set(LinksCard::kKey, "One|https://one.example\n\n\nTwo|file:///tmp\nThree|nothing\n"
                                            "https://four.example\nFive|https://five.example\n");
    EXPECT_FALSE(card.empty());
    QStringList labels;
    for (const LineButton* b : card.rows()) labels << b->text();
    EXPECT_EQ(labels, (QStringList{"One", "Two", "Three", "https://four.example"}));
    for (LineButton* b : card.rows()) b->click();
    // All four rows are clicked, but "Two" is a file and "Three" no address, which leaves the
    // first and the fourth.
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0], QUrl("https://one.example"));
    EXPECT_EQ(opened.urls[1], QUrl("https://four.example"));

    // The handlers point at `opened`, a local object, so they must be taken out before it goes.
    for (const char* scheme : {"http", "https", "mailto", "file", "myapp"}) QDesktopServices::unsetUrlHandler(scheme);
    Defaults::shared().restore(stored);
}
