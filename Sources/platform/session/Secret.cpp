/*
 * Keeps a password as UTF-8 in one heap buffer that changes hands only by move and is zeroed
 * before it is freed. Both ways of filling it leave m_size counting the text without the spare
 * zero byte behind it, and wipe() clears that byte too. Reading code points depends on valid()
 * having passed, because decodeAt() checks nothing itself.
 */
#include "platform/session/Secret.h"

#include <QStringEncoder>

#include <cstring>
#include <string.h>

Secret::Secret(const char* bytes, std::size_t length) : m_size(length) {
    m_bytes = std::make_unique<char[]>(length + 1);
    if (length) std::memcpy(m_bytes.get(), bytes, length);
}

Secret Secret::fromText(const QString& text) {
    // Sized once, encoded into place: no intermediate byte array to leave behind.
    QStringEncoder utf8(QStringEncoder::Utf8);
    // requiredSpace() is an upper bound, so the real length is taken from where the encoder
    // stopped. make_unique zero-filled the rest, which is why wiping m_size + 1 bytes is enough.
    const qsizetype room = utf8.requiredSpace(text.size());
    auto bytes = std::make_unique<char[]>(std::size_t(room) + 1);
    char* end = utf8.appendToBuffer(bytes.get(), text);
    Secret s;
    s.m_size = std::size_t(end - bytes.get());
    s.m_bytes = std::move(bytes);
    return s;
}

Secret::~Secret() { wipe(); }

// A moved unique_ptr empties itself but m_size does not; without the reset the source would claim
// bytes it no longer has.
Secret::Secret(Secret&& other) noexcept : m_bytes(std::move(other.m_bytes)), m_size(other.m_size) { other.m_size = 0; }

Secret& Secret::operator=(Secret&& other) noexcept {
    if (this != &other) {
        wipe();
        m_bytes = std::move(other.m_bytes);
        m_size = other.m_size;
        other.m_size = 0;
    }
    return *this;
}

void Secret::wipe() {
    // A plain memset right before the free could be optimised away; explicit_bzero is not.
    if (m_bytes) explicit_bzero(m_bytes.get(), m_size + 1);
    m_bytes.reset();
    m_size = 0;
}

namespace {
// Gives 0 for bytes that cannot start a sequence: continuation bytes (0x80 to 0xBF), 0xC0 and 0xC1
// (overlong only) and anything above 0xF4.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
} // namespace

bool Secret::valid() const {
    const auto* b = reinterpret_cast<const unsigned char*>(m_bytes.get());
    for (std::size_t i = 0; i < m_size;) {
        const int n = sequenceLength(b[i]);
        // The length check comes before the continuation bytes are read, so a sequence cut off at
        // the end is refused without reading past the text.
        if (n == 0 || i + std::size_t(n) > m_size) return false;
        for (int k = 1; k < n; ++k)
            if ((b[i + std::size_t(k)] & 0xC0) != 0x80) return false;
        // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
        if (n == 3 && ((b[i] == 0xE0 && b[i + 1] < 0xA0) || (b[i] == 0xED && b[i + 1] >= 0xA0))) return false;
        if (n == 4 && ((b[i] == 0xF0 && b[i + 1] < 0x90) || (b[i] == 0xF4 && b[i + 1] >= 0x90))) return false;
        i += std::size_t(n);
    }
    return true;
}

// Needs bytes that passed valid(): a lead of length 0 would never advance `at`. For E2 82 AC the
// lead gives 0x2, then 0x82, then 0x20AC, and `at` moves by 3.
char32_t Secret::decodeAt(std::size_t& at) const {
    const auto* b = reinterpret_cast<const unsigned char*>(m_bytes.get());
    const int n = sequenceLength(b[at]);
    char32_t c = n == 1 ? b[at] : n == 2 ? (b[at] & 0x1F) : n == 3 ? (b[at] & 0x0F) : (b[at] & 0x07);
    for (int k = 1; k < n; ++k) c = (c << 6) | (b[at + std::size_t(k)] & 0x3F);
    at += std::size_t(n);
    return c;
}
