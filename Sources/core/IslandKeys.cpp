/*
 * Maps one event and a snapshot of the panel's state to a decision, without acting on it or
 * changing anything. The caller carries out the action and can use swallows() to tell whether the
 * event stops there.
 */
#include "core/IslandKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace IslandKeys {

Decision decide(const QEvent& event, const State& state) {
    using A = Decision::Action;
    const QEvent::Type type = event.type();
    // Qt delivers the second press of a quick pair as a double click, so both types count as a
    // press.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (mouse.button() == Qt::RightButton && !state.isOpen) return {A::OpenSettings};
        return {};
    }
    if (type != QEvent::KeyPress) return {};
    const auto& key = static_cast<const QKeyEvent&>(event);
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (key.key() == Qt::Key_Escape) return {A::Close};
    // In-program shortcuts written with Command use Control here.
    if (key.key() == Qt::Key_Comma && (mods & Qt::ControlModifier)) return {A::OpenSettings};
    // Shift and keypad digits still paste, as those modifiers are not excluded below; 0 is no
    // position.
    const bool digit = key.key() >= Qt::Key_1 && key.key() <= Qt::Key_9;
    if (digit && state.tab == Tab::Clipboard && state.pasteNumbers && !state.textFocus &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int n = key.key() - Qt::Key_0;
        // With 3 clips, pressing 5 falls through and the key passes on unchanged.
        if (state.clips >= n) return {A::Paste, n};
    }
    return {};
}

} // namespace IslandKeys
