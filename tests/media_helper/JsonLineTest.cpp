/*
 * Checks the writer of one-line JSON objects, mostly by handing its output to Qt's JSON reader and
 * comparing what comes back. Members are added one at a time and finish() closes the object with a
 * line feed. The reader on the other side splits on line feeds, so the tests also make sure that
 * none gets into a line from a value.
 */
#include "media_helper/JsonLine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zorbel::JsonLine;

TEST(JsonLine, IsCompactAndEndsWithOneLineFeed) {
    JsonLine l;
    l.integer("pid", 42);
    l.integer("playing", 1);
    l.string("title", "A");
    EXPECT_EQ(l.finish(), "{\"pid\":42,\"playing\":1,\"title\":\"A\"}\n");
    EXPECT_EQ(JsonLine().finish(), "{}\n");
}

TEST(JsonLine, NonFiniteNumbersAreLeftOutNotTheLine) {
    JsonLine l;
    l.integer("pid", 1);
    // JSON has no spelling for NaN or infinity; writing one would make the whole line unparsable,
    // so just that key is dropped and its neighbours stay.
    l.number("rate", std::nan(""));
    l.number("duration", std::numeric_limits<double>::infinity());
    l.number("elapsed", -std::numeric_limits<double>::infinity());
    l.number("timestamp", 1700000000.25);
    EXPECT_EQ(l.finish(), "{\"pid\":1,\"timestamp\":1700000000.25}\n");
}

TEST(JsonLine, NumbersReadBackExactly) {
    // The comparison below is exact, so enough digits must be written: 1.0 / 3.0 comes back
    // unequal if it is cut to 15 significant digits.
    for (const double v : {0.0, -0.5, 1.0 / 3.0, 180.0, 1e-7, 1e21, 1797652536.2184002, -1e300}) {
        JsonLine l;
        l.number("v", v);
        const std::string text = l.finish();
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text));
        ASSERT_TRUE(doc.isObject()) << text;
        EXPECT_EQ(doc.object().value("v").toDouble(), v) << text;
    }
}

TEST(JsonLine, StringsSurviveAJsonReader) {
    struct Case {
        std::string in;
        QString expected;
    };
    // The string with a NUL gets an explicit length of 9, since a plain literal would end at the
    // NUL. The last row is a surrogate encoded as UTF-8, which is invalid: each of its three bytes
    // becomes a U+FFFD of its own.
    const Case cases[] = {
        {"plain", "plain"},
        {"quote \" and \\ backslash", "quote \" and \\ backslash"},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
        {std::string("nul\0bell\x07", 9), QString::fromUtf8("nul\0bell\x07", 9)},
        {"Beyonc\xC3\xA9 \xF0\x9F\x8E\xB5", QString::fromUtf8("Beyonc\xC3\xA9 \xF0\x9F\x8E\xB5")},
        // Broken UTF-8 becomes U+FFFD instead of making the line unreadable.
        {"bad \xC3 end", QString::fromUtf8("bad \xEF\xBF\xBD end")},
        {"\xED\xA0\x80", QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")},
    };
    for (const auto& c : cases) {
        JsonLine l;
        l.string("t", c.in);
        const std::string text = l.finish();
        // The first line feed found must also be the last character.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "a raw line feed inside the line";
        QJsonParseError err{};
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &err);
        ASSERT_EQ(err.error, QJsonParseError::NoError) << text;
        EXPECT_EQ(doc.object().value("t").toString(), c.expected) << text;
    }
}

TEST(JsonLine, Base64ValuesAreStandardBase64Strings) {
    // The length is spelled out because the bytes hold a NUL, which would otherwise end the string
    // after 8 of the 10.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
    JsonLine l;
    l.base64("artwork", bytes);
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(l.finish()));
    EXPECT_EQ(QByteArray::fromBase64(doc.object().value("artwork").toString().toLatin1()).toStdString(), bytes);
}
