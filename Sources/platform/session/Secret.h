#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <memory>

// A password in memory: one heap buffer of UTF-8 bytes, never copied, zeroed when it is dropped.
// It never becomes a QString that lingers; the few reads that need one build it for a moment.
class Secret {
public:
    Secret() = default;
    Secret(const char* bytes, std::size_t length);
    // The text as UTF-8. The caller's QString stays; it is theirs to drop.
    static Secret fromText(const QString& text);
    ~Secret();
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    const char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Zeroes and drops the bytes now.
    void wipe();

    // The Unicode code points of the text in order; false (having called nothing) when the bytes
    // are no valid UTF-8.
    template <typename F> bool forEachCodePoint(F&& f) const {
        if (!valid()) return false;
        for (std::size_t i = 0; i < m_size;) f(decodeAt(i));
        return true;
    }
    bool valid() const;

private:
    char32_t decodeAt(std::size_t& at) const;
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
};
