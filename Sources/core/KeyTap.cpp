#include "core/KeyTap.h"

KeyTap::KeyTap(QList<quint32> keysyms, quint32 limitMs) : m_keys(std::move(keysyms)), m_limitMs(limitMs) {}

void KeyTap::setKeys(QList<quint32> keysyms) {
    m_keys = std::move(keysyms);
    m_candidate.reset();
}

bool KeyTap::key(quint32 keysym, bool down, quint32 ms) {
    if (down) {
        if (m_down.contains(keysym)) return false;
        // Only a key pressed on its own can become a tap; any other press ends one under way.
        if (m_down.isEmpty() && m_keys.contains(keysym)) {
            m_candidate = keysym;
            m_candidateAt = ms;
        } else {
            m_candidate.reset();
        }
        m_down.insert(keysym);
        return false;
    }
    m_down.remove(keysym);
    if (!m_candidate || *m_candidate != keysym) return false;
    m_candidate.reset();
    return quint32(ms - m_candidateAt) < m_limitMs;
}
