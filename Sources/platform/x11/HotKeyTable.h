#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

// The bookkeeping of global key grabs, apart from the X calls: which (keycode, modifiers) pair
// belongs to which hot-key id, which key states match it, and which key is held so an
// auto-repeated press does not run the action again.
class HotKeyTable {
public:
    struct Grab {
        quint32 id = 0;
        quint8 keycode = 0;
        quint16 modifiers = 0; // X core modifier mask without lock bits
    };

    // The lock bits a key state may carry on top of a grab's modifiers (Caps Lock and Num Lock).
    void setLockMask(quint16 mask) { m_lockMask = mask; }
    quint16 lockMask() const { return m_lockMask; }
    // The four modifier masks to grab so the combination works whatever the lock keys are.
    QList<quint16> variants(quint16 modifiers) const;

    bool contains(quint8 keycode, quint16 modifiers) const;
    // False when the combination is already held under another id: one combination, one action.
    bool add(quint32 id, quint8 keycode, quint16 modifiers);
    QList<Grab> grabs() const { return m_grabs; }
    void clear();

    // A key press: the id of the grab it matches, none for an unknown combination or a repeat of a
    // key that has not been released since it fired.
    std::optional<quint32> press(quint8 keycode, quint16 state);
    void release(quint8 keycode);
    bool isDown(quint8 keycode) const { return m_down.contains(keycode); }

private:
    static quint32 pack(quint8 keycode, quint16 modifiers) { return (quint32(keycode) << 16) | modifiers; }

    quint16 m_lockMask = 0;
    QList<Grab> m_grabs;
    QHash<quint32, quint32> m_ids; // packed combination -> id
    QSet<quint8> m_down;
};
