/*
 * Checks the artwork loader from outside: which file URLs turn into paths, which data URLs turn
 * into bytes, and which files are read at all. The URL tests need no disk, while the last test
 * builds a temporary directory with ordinary files, a FIFO and a symbolic link and asks for each.
 * A refusal is an empty optional throughout, so it can't be confused with bytes that were read.
 */
#include "media_helper/Artwork.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace art = zorbel::artwork;

TEST(Artwork, FileUrls) {
    struct Case {
        const char* url;
        // Empty when the URL must be refused.
        std::optional<std::string> path;
    };
    // The query and fragment have to be cut off before escapes are decoded: "%23" ends up as a '#'
    // inside the path, while a raw '#' ends it. An escaped NUL is refused because it would cut the
    // path short once passed on as a C string.
    const Case cases[] = {
        {"file:///tmp/a.png", "/tmp/a.png"},       {"file:///tmp/a%20b%23.png", "/tmp/a b#.png"},
        {"FILE://localhost/tmp/x", "/tmp/x"},      {"file:/tmp/x", "/tmp/x"},
        {"file:///tmp/x?query#frag", "/tmp/x"},    {"file://otherhost/tmp/x", std::nullopt},
        {"file://localhostx/tmp/x", std::nullopt}, {"file:///tmp/%00evil", std::nullopt},
        {"file:///tmp/%zz", std::nullopt},         {"file:///tmp/%2", std::nullopt},
        {"file:relative", std::nullopt},           {"https://example.com/a.png", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(art::fileUrlPath(c.url), c.path) << c.url;
}

TEST(Artwork, DataUrls) {
    EXPECT_EQ(art::decodeDataUrl("data:image/png;base64,aGVsbG8="), "hello");
    // "%62" is 'b', so the escapes must be undone before the base64 is read, giving "aGVsbG8=".
    // The base64 marker matches in either case.
    EXPECT_EQ(art::decodeDataUrl("data:;BASE64,aGVs%62G8="), "hello");
    EXPECT_EQ(art::decodeDataUrl("data:image/png,%89PNG"), "\x89PNG");
    EXPECT_FALSE(art::decodeDataUrl("data:image/png;base64,!!!"));
    EXPECT_FALSE(art::decodeDataUrl("data:image/png;base64"));
    EXPECT_FALSE(art::decodeDataUrl("data:image/png;base64,"));
    // The decoded "hello" has 5 bytes, one more than the cap of 4.
    EXPECT_FALSE(art::decodeDataUrl("data:;base64,aGVsbG8=", 4)) << "over the cap";
    EXPECT_EQ(art::load("data:;base64,aGVsbG8="), "hello");
    EXPECT_FALSE(art::load("http://example.com/a.png"));
}

TEST(Artwork, OnlyRegularFilesWithinTheCap) {
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    const std::string file = root + "/art.png", big = root + "/big.png", empty = root + "/empty.png";
    const std::string fifo = root + "/fifo", link = root + "/link";
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG pixels");
    f.close();
    QFile b(QString::fromStdString(big));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // 101 bytes let one file test both sides of the limit: a cap of 101 still reads it, a cap of
    // 100 does not.
    b.write(QByteArray(101, 'x'));
    b.close();
    QFile(QString::fromStdString(empty)).open(QIODevice::WriteOnly);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link points at the FIFO, so a check that looked only at the link itself would miss what
    // opening it leads to.
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);

    EXPECT_EQ(art::readRegularFile(file), "\x89PNG pixels");
    EXPECT_EQ(art::load("file://" + file), "\x89PNG pixels");
    EXPECT_EQ(art::readRegularFile(big, 101)->size(), 101u);
    EXPECT_FALSE(art::readRegularFile(big, 100));
    EXPECT_FALSE(art::readRegularFile(empty));
    // None of these may block or be read: a FIFO without a writer, a link to it, a device, a folder.
    EXPECT_FALSE(art::readRegularFile(fifo));
    EXPECT_FALSE(art::readRegularFile(link));
    EXPECT_FALSE(art::readRegularFile("/dev/zero"));
    EXPECT_FALSE(art::readRegularFile(root));
    EXPECT_FALSE(art::readRegularFile(root + "/missing"));
}
