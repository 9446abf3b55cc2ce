// The values a clip's text reads as, and link cleaning: pure tables.
#include "clipboard/Clip.h"
#include "clipboard/Clipboard.h"

#include <gtest/gtest.h>

namespace {
// Feeds short texts to Clip's link and color and to Clipboard::cleaned, and compares each answer
// with a table. All three answer with an optional value, where nothing means that the text does
// not qualify or, for cleaned, that there is nothing to remove.
Clip textClip(const QString& text) {
    Clip c;
    c.text = text;
    return c;
}
} // namespace

// The whole text has to be one link: white space around it is trimmed, but a space or line break
// inside rules it out. The scheme has to be http or https in lower case.
TEST(Clip, Link) {
    const struct {
        const char* text;
        bool link;
    } cases[] = {
        {"https://example.com/path", true},
        {"  http://example.com/a?b=1\n", true},
        {"https://example.com/a b", false},
        {"example.com", false},
        {"HTTPS://example.com/", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/file", false},
        {"https://example.com/\nsecond line", false},
        {"", false},
        {"http", false},
    };
    for (const auto& c : cases) EXPECT_EQ(textClip(c.text).link().has_value(), c.link) << c.text;
    EXPECT_EQ(textClip(" https://example.com/p ").link(), QUrl("https://example.com/p"));
    EXPECT_FALSE(Clip{}.link());
}

// Three or six hex digits after the hash make a colour, in either case. Spaces and tabs around
// them are allowed, but a line break is not. In the short form each digit is a fraction of 15, so
// "a" is 10/15, or 170 of 255.
TEST(Clip, Colour) {
    const struct {
        const char* text;
        std::optional<QColor> colour;
    } cases[] = {
        {"  #f0a  ", QColor::fromRgbF(1, 0, 10 / 15.0f)},
        {"#f0a\n", std::nullopt},
        {"#f0a1", std::nullopt},
        {"#A1b2C3", QColor(0xA1, 0xB2, 0xC3)},
        {"#ggg", std::nullopt},
        {"#12345g", std::nullopt},
        {"f0a", std::nullopt},
        {"#", std::nullopt},
        {"\t#000000\t", QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const auto colour = textClip(c.text).color();
        // This has to stop the test on a mismatch, since the next line reads the expected colour
        // and it may be absent.
        ASSERT_EQ(colour.has_value(), c.colour.has_value()) << c.text;
        // Comparing rgba() works on 8-bit channels, so tiny differences from the floating-point
        // colour do not count.
        if (colour) { EXPECT_EQ(colour->rgba(), c.colour->rgba()) << c.text; }
    }
    EXPECT_FALSE(Clip{}.color());
}

TEST(Clip, EqualityTakesEveryField) {
    Clip a;
    Clip b = a;
    EXPECT_EQ(a, b);
    b.pinned = true;
    EXPECT_NE(a, b);
}

// Names match without regard to case and after decoding, so "%75tm_source" counts as "utm_source".
// The prefix "utm_" is enough, but plain "utm" stays. If no item is left the question mark goes
// too, while a fragment is kept.
TEST(Clipboard, CleanedDropsTrackingItemsAndKeepsTheRestAsWritten) {
    const struct {
        const char* text;
        std::optional<QString> cleaned;
    } cases[] = {
        {"https://example.com/a?utm_source=t&id=3", "https://example.com/a?id=3"},
        {"https://example.com/a?utm_source=t&fbclid=x", "https://example.com/a"},
        {"https://example.com/a?FBCLID=1&UTM_Campaign=2&q=1", "https://example.com/a?q=1"},
        {"https://example.com/a?utm=1&ref=2&utm_anything_else=3", "https://example.com/a?utm=1&ref=2"},
        {"https://example.com/a?id=3", std::nullopt},
        {"https://example.com/a", std::nullopt},
        {"  https://example.com/a?gclid=1&x=2\n", "https://example.com/a?x=2"},
        {"mailto:a@example.com?utm_source=x", std::nullopt},
        {"ftp://example.com/a?utm_source=x", std::nullopt},
        {"HTTPS://example.com/a?utm_source=x", std::nullopt},
        {"plain words", std::nullopt},
        {"https://example.com/a?si=1&k=v&si=2", "https://example.com/a?k=v"},
        // Kept items keep their escapes and plus signs exactly.
        {"https://example.com/s?q=a+b%2Bc&utm_medium=x&r=%E2%9C%93", "https://example.com/s?q=a+b%2Bc&r=%E2%9C%93"},
        {"https://example.com/a?flag&utm_source=x#part", "https://example.com/a?flag#part"},
        {"https://example.com/a?utm_source=x#top", "https://example.com/a#top"},
        {"https://example.com/a?%75tm_source=x&k=1", "https://example.com/a?k=1"},
        {"https://example.com/a?", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Clipboard::cleaned(c.text), c.cleaned) << c.text;
}
