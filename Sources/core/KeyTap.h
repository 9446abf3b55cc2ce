#pragma once

#include <QList>
#include <QSet>
#include <QtGlobal>

#include <optional>

// A key tapped alone: one of the chosen keys pressed while no other key is down and let go within
// the time limit, with no other key pressed in between. Times are milliseconds on a clock that
// only grows (the X server's, which wraps after 49 days: differences are taken unsigned).
class KeyTap {
public:
    static constexpr quint32 kDefaultLimitMs = 400;
    explicit KeyTap(QList<quint32> keysyms = {}, quint32 limitMs = kDefaultLimitMs);

    // Other keys from now on; a tap under way is forgotten.
    void setKeys(QList<quint32> keysyms);
    QList<quint32> keys() const { return m_keys; }

    // One key going down or up; true when it completes a tap. A press of a key already down (an
    // auto-repeat) changes nothing.
    bool key(quint32 keysym, bool down, quint32 ms);

private:
    QList<quint32> m_keys;
    quint32 m_limitMs;
    QSet<quint32> m_down;
    std::optional<quint32> m_candidate;
    quint32 m_candidateAt = 0;
};
