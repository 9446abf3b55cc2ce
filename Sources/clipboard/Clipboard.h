#pragma once

#include "clipboard/Clip.h"

#include <QList>
#include <QObject>

// The clipboard history. Capture is not connected yet, so the history only holds what is assigned
// to it.
class Clipboard : public QObject {
    Q_OBJECT
public:
    static Clipboard& shared();

    // Newest first.
    QList<Clip> items() const { return m_items; }
    void setItems(const QList<Clip>& items);
    // For display: pinned clips first, then the others, each group in history order.
    QList<Clip> ordered() const;

    // Records a new clip when the pasteboard changed.
    void poll();
    // Puts the clip back on the pasteboard and pastes it into the front application.
    void paste(const Clip& clip);
    // Reduces the pasteboard's text to plain text and pastes it.
    void pastePlainText();

signals:
    void itemsChanged();

private:
    QList<Clip> m_items;
};
