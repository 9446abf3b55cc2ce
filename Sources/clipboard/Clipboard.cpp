#include "clipboard/Clipboard.h"

Clipboard& Clipboard::shared() {
    static Clipboard* instance = new Clipboard;
    return *instance;
}

void Clipboard::setItems(const QList<Clip>& items) {
    if (m_items == items) return;
    m_items = items;
    emit itemsChanged();
}

QList<Clip> Clipboard::ordered() const {
    QList<Clip> result;
    for (const Clip& clip : m_items)
        if (clip.pinned) result.append(clip);
    for (const Clip& clip : m_items)
        if (!clip.pinned) result.append(clip);
    return result;
}

void Clipboard::poll() {}

void Clipboard::paste(const Clip&) {}

void Clipboard::pastePlainText() {}
