#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Pasteboard {

void copyText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->clear();
    clipboard->setText(text);
}

QString text() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace Pasteboard
