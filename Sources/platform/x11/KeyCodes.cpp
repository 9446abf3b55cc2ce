#include "platform/x11/KeyCodes.h"

#include <QHash>
#include <algorithm>

namespace KeyCodes {

namespace {

QList<Key> buildTable() {
    QList<Key> t = {
        // Letters: keysyms are the lower-case characters.
        {0, 'a', Qt::Key_A, false, "A"},
        {1, 's', Qt::Key_S, false, "S"},
        {2, 'd', Qt::Key_D, false, "D"},
        {3, 'f', Qt::Key_F, false, "F"},
        {4, 'h', Qt::Key_H, false, "H"},
        {5, 'g', Qt::Key_G, false, "G"},
        {6, 'z', Qt::Key_Z, false, "Z"},
        {7, 'x', Qt::Key_X, false, "X"},
        {8, 'c', Qt::Key_C, false, "C"},
        {9, 'v', Qt::Key_V, false, "V"},
        {11, 'b', Qt::Key_B, false, "B"},
        {12, 'q', Qt::Key_Q, false, "Q"},
        {13, 'w', Qt::Key_W, false, "W"},
        {14, 'e', Qt::Key_E, false, "E"},
        {15, 'r', Qt::Key_R, false, "R"},
        {16, 'y', Qt::Key_Y, false, "Y"},
        {17, 't', Qt::Key_T, false, "T"},
        {18, '1', Qt::Key_1, false, "1"},
        {19, '2', Qt::Key_2, false, "2"},
        {20, '3', Qt::Key_3, false, "3"},
        {21, '4', Qt::Key_4, false, "4"},
        {22, '6', Qt::Key_6, false, "6"},
        {23, '5', Qt::Key_5, false, "5"},
        {24, '=', Qt::Key_Equal, false, "="},
        {25, '9', Qt::Key_9, false, "9"},
        {26, '7', Qt::Key_7, false, "7"},
        {27, '-', Qt::Key_Minus, false, "-"},
        {28, '8', Qt::Key_8, false, "8"},
        {29, '0', Qt::Key_0, false, "0"},
        {30, ']', Qt::Key_BracketRight, false, "]"},
        {31, 'o', Qt::Key_O, false, "O"},
        {32, 'u', Qt::Key_U, false, "U"},
        {33, '[', Qt::Key_BracketLeft, false, "["},
        {34, 'i', Qt::Key_I, false, "I"},
        {35, 'p', Qt::Key_P, false, "P"},
        {36, 0xff0d, Qt::Key_Return, false, "Return"},
        {37, 'l', Qt::Key_L, false, "L"},
        {38, 'j', Qt::Key_J, false, "J"},
        {39, '\'', Qt::Key_Apostrophe, false, "'"},
        {40, 'k', Qt::Key_K, false, "K"},
        {41, ';', Qt::Key_Semicolon, false, ";"},
        {42, '\\', Qt::Key_Backslash, false, "\\"},
        {43, ',', Qt::Key_Comma, false, ","},
        {44, '/', Qt::Key_Slash, false, "/"},
        {45, 'n', Qt::Key_N, false, "N"},
        {46, 'm', Qt::Key_M, false, "M"},
        {47, '.', Qt::Key_Period, false, "."},
        {48, 0xff09, Qt::Key_Tab, false, "Tab"},
        {49, ' ', Qt::Key_Space, false, "Space"},
        {50, '`', Qt::Key_QuoteLeft, false, "`"},
        // The key left of the backspace position is the one that deletes backwards.
        {51, 0xff08, Qt::Key_Backspace, false, "Delete"},
        {53, 0xff1b, Qt::Key_Escape, false, ""},
        {54, 0xffec, Qt::Key_Super_R, false, ""},
        {55, 0xffeb, Qt::Key_Super_L, false, ""},
        {56, 0xffe1, Qt::Key_Shift, false, ""},
        {57, 0xffe5, Qt::Key_CapsLock, false, ""},
        {58, 0xffe9, Qt::Key_Alt, false, ""},
        {59, 0xffe3, Qt::Key_Control, false, ""},
        {60, 0xffe2, 0, false, ""},
        {61, 0xffea, 0, false, ""},
        {62, 0xffe4, 0, false, ""},
        {64, 0xffce, Qt::Key_F17, false, ""},
        {65, 0xffae, Qt::Key_Period, true, ""},
        {67, 0xffaa, Qt::Key_Asterisk, true, ""},
        {69, 0xffab, Qt::Key_Plus, true, ""},
        {71, 0xff7f, Qt::Key_NumLock, false, ""},
        {72, 0x1008ff13, Qt::Key_VolumeUp, false, ""},
        {73, 0x1008ff11, Qt::Key_VolumeDown, false, ""},
        {74, 0x1008ff12, Qt::Key_VolumeMute, false, ""},
        {75, 0xffaf, Qt::Key_Slash, true, ""},
        {76, 0xff8d, Qt::Key_Enter, true, ""},
        {78, 0xffad, Qt::Key_Minus, true, ""},
        {79, 0xffcf, Qt::Key_F18, false, ""},
        {80, 0xffd0, Qt::Key_F19, false, ""},
        {81, 0xffbd, Qt::Key_Equal, true, ""},
        {82, 0xffb0, Qt::Key_0, true, ""},
        {83, 0xffb1, Qt::Key_1, true, ""},
        {84, 0xffb2, Qt::Key_2, true, ""},
        {85, 0xffb3, Qt::Key_3, true, ""},
        {86, 0xffb4, Qt::Key_4, true, ""},
        {87, 0xffb5, Qt::Key_5, true, ""},
        {88, 0xffb6, Qt::Key_6, true, ""},
        {89, 0xffb7, Qt::Key_7, true, ""},
        {90, 0xffd1, Qt::Key_F20, false, ""},
        {91, 0xffb8, Qt::Key_8, true, ""},
        {92, 0xffb9, Qt::Key_9, true, ""},
        {96, 0xffc2, Qt::Key_F5, false, "F5"},
        {97, 0xffc3, Qt::Key_F6, false, "F6"},
        {98, 0xffc4, Qt::Key_F7, false, "F7"},
        {99, 0xffc0, Qt::Key_F3, false, "F3"},
        {100, 0xffc5, Qt::Key_F8, false, "F8"},
        {101, 0xffc6, Qt::Key_F9, false, "F9"},
        {103, 0xffc8, Qt::Key_F11, false, "F11"},
        {105, 0xffca, Qt::Key_F13, false, ""},
        {106, 0xffcd, Qt::Key_F16, false, ""},
        {107, 0xffcb, Qt::Key_F14, false, ""},
        {109, 0xffc7, Qt::Key_F10, false, "F10"},
        {111, 0xffc9, Qt::Key_F12, false, "F12"},
        {113, 0xffcc, Qt::Key_F15, false, ""},
        {114, 0xff6a, Qt::Key_Help, false, ""},
        {115, 0xff50, Qt::Key_Home, false, ""},
        {116, 0xff55, Qt::Key_PageUp, false, ""},
        {117, 0xffff, Qt::Key_Delete, false, ""},
        {118, 0xffc1, Qt::Key_F4, false, "F4"},
        {119, 0xff57, Qt::Key_End, false, ""},
        {120, 0xffbf, Qt::Key_F2, false, "F2"},
        {121, 0xff56, Qt::Key_PageDown, false, ""},
        {122, 0xffbe, Qt::Key_F1, false, "F1"},
        {123, 0xff51, Qt::Key_Left, false, "←"},
        {124, 0xff53, Qt::Key_Right, false, "→"},
        {125, 0xff54, Qt::Key_Down, false, "↓"},
        {126, 0xff52, Qt::Key_Up, false, "↑"},
    };
    std::sort(t.begin(), t.end(), [](const Key& a, const Key& b) { return a.code < b.code; });
    return t;
}

struct Index {
    QList<Key> table = buildTable();
    QHash<quint16, qsizetype> byCode;
    QHash<quint32, quint16> byKeysym;
    QHash<QPair<int, bool>, quint16> byQt;
    Index() {
        for (qsizetype i = 0; i < table.size(); ++i) {
            const Key& k = table[i];
            byCode.insert(k.code, i);
            if (!byKeysym.contains(k.keysym)) byKeysym.insert(k.keysym, k.code);
            if (k.qtKey != 0 && !byQt.contains({k.qtKey, k.keypad})) byQt.insert({k.qtKey, k.keypad}, k.code);
        }
    }
};

const Index& index() {
    static const Index i;
    return i;
}

} // namespace

const QList<Key>& all() { return index().table; }

std::optional<Key> byCode(quint16 code) {
    const auto it = index().byCode.find(code);
    if (it == index().byCode.end()) return std::nullopt;
    return index().table[*it];
}

std::optional<quint32> keysym(quint16 code) {
    if (auto k = byCode(code)) return k->keysym;
    return std::nullopt;
}

std::optional<quint16> fromKeysym(quint32 sym) {
    if (sym >= 'A' && sym <= 'Z') sym += 'a' - 'A';
    const auto it = index().byKeysym.find(sym);
    if (it == index().byKeysym.end()) return std::nullopt;
    return *it;
}

std::optional<int> qtKey(quint16 code) {
    if (auto k = byCode(code); k && k->qtKey != 0) return k->qtKey;
    return std::nullopt;
}

std::optional<quint16> fromQtKey(int key, bool keypad) {
    const auto& map = index().byQt;
    const auto it = map.find({key, keypad});
    if (it == map.end()) return std::nullopt;
    return *it;
}

quint32 fromQtModifiers(Qt::KeyboardModifiers m) {
    quint32 flags = 0;
    if (m & Qt::ControlModifier) flags |= Control;
    if (m & Qt::AltModifier) flags |= Option;
    if (m & Qt::ShiftModifier) flags |= Shift;
    if (m & Qt::MetaModifier) flags |= Command;
    return flags;
}

quint16 grabModifiers(quint32 flags) {
    quint16 mods = 0;
    if (flags & Control) mods |= XControl;
    if (flags & Option) mods |= XMod1;
    if (flags & Shift) mods |= XShift;
    if (flags & Command) mods |= XMod4;
    return mods;
}

quint32 flagsFromGrabModifiers(quint16 state) {
    quint32 flags = 0;
    if (state & XControl) flags |= Control;
    if (state & XMod1) flags |= Option;
    if (state & XShift) flags |= Shift;
    if (state & XMod4) flags |= Command;
    return flags;
}

} // namespace KeyCodes
