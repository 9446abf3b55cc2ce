/*
 * Compares the encoder with Qt's own and decodes its output again, then pins down which malformed
 * input the decoder refuses.
 */
#include "media_helper/Base64.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace b64 = zorbel::base64;

TEST(Base64, EncodesLikeTheStandardAlphabet) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    // The lengths cover each remainder modulo 3, and so each amount of padding; 256 also runs
    // through every byte value.
    for (size_t n : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) {
        const std::string bytes = all.substr(0, n);
        const std::string ours = b64::encode(bytes);
        EXPECT_EQ(ours, QByteArray::fromStdString(bytes).toBase64().toStdString());
        EXPECT_EQ(b64::decode(ours), bytes);
    }
}

TEST(Base64, DecodeRefusesWhatIsNotBase64) {
    EXPECT_EQ(b64::decode("aGk"), "hi");    // padding left out
    EXPECT_EQ(b64::decode("aG\nk="), "hi"); // line breaks skipped
    EXPECT_FALSE(b64::decode("aGk*"));
    // One character carries 6 bits, too few for a byte.
    EXPECT_FALSE(b64::decode("a"));        // a lone sextet
    EXPECT_FALSE(b64::decode("aGk=aGk=")); // data after padding
    EXPECT_FALSE(b64::decode("aG==="));
}
