#include "platform/session/LoginPassword.h"

#include "support/PamMatrix.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LoginPassword, PamDecidesOnTheTextAsTyped) {
    PamMatrix pam;
    if (!pam.start(QString::fromUtf8("s3cr\xc3\xa9t \xf0\x9f\x94\x91")))
        GTEST_SKIP() << "pam_matrix (libpam-wrapper) is not installed";
    LoginPassword::setConfigDir(pam.dir());
    using V = LoginPassword::Verdict;
    struct Case {
        const char* what;
        QString text;
        V verdict;
    };
    const Case cases[] = {
        {"the right password", QString::fromUtf8("s3cr\xc3\xa9t \xf0\x9f\x94\x91"), V::Accepted},
        {"a wrong one", "s3cret", V::Rejected},
        {"the right one with a character more", QString::fromUtf8("s3cr\xc3\xa9t \xf0\x9f\x94\x91!"), V::Rejected},
        {"nothing", "", V::Rejected},
        {"cut at a NUL", QString::fromUtf8("s3cr\xc3\xa9t \xf0\x9f\x94\x91") + QChar(0) + "x", V::Rejected},
    };
    for (const Case& c : cases) EXPECT_EQ(LoginPassword::check(Secret::fromText(c.text)), c.verdict) << c.what;
    LoginPassword::setConfigDir(QString());
}

TEST(LoginPassword, AServiceThatCannotRunIsNoVerdict) {
    QTemporaryDir empty;
    LoginPassword::setConfigDir(empty.path());
    // Neither "lumbra" nor "other" there: PAM cannot even start the check.
    EXPECT_NE(LoginPassword::check(Secret::fromText("anything")), LoginPassword::Verdict::Accepted);
    LoginPassword::setConfigDir(QString());
}

TEST(Secret, CodePointsAndWiping) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool valid;
        std::u32string points;
    };
    const Case cases[] = {
        {"ASCII", "ab", true, U"ab"},
        {"Latin-1 and BMP", "\xc3\xa9\xe2\x82\xac", true, U"\u00e9\u20ac"},
        {"astral", "\xf0\x9f\x94\x91", true, U"\U0001F511"},
        {"base and combining mark", "e\xcc\x81", true, U"e\u0301"},
        {"cut sequence", "\xe2\x82", false, U""},
        {"overlong", "\xc0\xaf", false, U""},
        {"surrogate", "\xed\xa0\x80", false, U""},
    };
    for (const Case& c : cases) {
        const Secret s(c.bytes.constData(), std::size_t(c.bytes.size()));
        std::u32string got;
        EXPECT_EQ(s.forEachCodePoint([&](char32_t p) { got += p; }), c.valid) << c.what;
        EXPECT_EQ(got, c.points) << c.what;
    }
    Secret s = Secret::fromText(QString::fromUtf8("pa\xc3\x9f"));
    EXPECT_EQ(QByteArray(s.data(), qsizetype(s.size())), QByteArray("pa\xc3\x9f"));
    Secret moved = std::move(s);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(moved.size(), 4u);
    moved.wipe();
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_EQ(moved.data(), nullptr);
}
