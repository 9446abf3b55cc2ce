#include "platform/x11/HotKeyTable.h"

#include "platform/x11/KeyCodes.h"

namespace {
// Shift, Lock, Control and Mod1 to Mod5; the pointer-button bits of a key state are not modifiers.
constexpr quint16 kModifierBits = 0xff;
} // namespace

QList<quint16> HotKeyTable::variants(quint16 modifiers) const {
    const quint16 caps = KeyCodes::XLock;
    const quint16 num = m_lockMask & ~caps;
    QList<quint16> out{modifiers, quint16(modifiers | caps)};
    if (num) out << quint16(modifiers | num) << quint16(modifiers | caps | num);
    return out;
}

bool HotKeyTable::contains(quint8 keycode, quint16 modifiers) const { return m_ids.contains(pack(keycode, modifiers)); }

bool HotKeyTable::add(quint32 id, quint8 keycode, quint16 modifiers) {
    if (contains(keycode, modifiers)) return false;
    m_ids.insert(pack(keycode, modifiers), id);
    m_grabs.append({id, keycode, modifiers});
    return true;
}

void HotKeyTable::clear() {
    m_grabs.clear();
    m_ids.clear();
    m_down.clear();
}

std::optional<quint32> HotKeyTable::press(quint8 keycode, quint16 state) {
    const quint16 modifiers = state & kModifierBits & ~(m_lockMask | KeyCodes::XLock);
    const auto it = m_ids.find(pack(keycode, modifiers));
    if (it == m_ids.end()) return std::nullopt;
    if (m_down.contains(keycode)) return std::nullopt;
    m_down.insert(keycode);
    return *it;
}

void HotKeyTable::release(quint8 keycode) { m_down.remove(keycode); }
