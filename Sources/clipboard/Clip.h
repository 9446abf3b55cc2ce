#pragma once

#include "platform/base/Clock.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

// One entry of the clipboard history: a copied text, or a copied image kept as a PNG file in the
// clips folder.
struct Clip {
    QUuid id = QUuid::createUuid();
    std::optional<QString> text;
    std::optional<QString> imageFile; // file name inside the clips folder, not a path
    std::optional<QString> app;       // bundle identifier of the frontmost application at capture
    bool pinned = false;
    QDateTime date = now();
    std::optional<QString> name;
    std::optional<QString> ocr; // text recognised in the image

    bool operator==(const Clip&) const = default;

    // The text as a web link: trimmed, one word, with a scheme that begins with "http".
    std::optional<QUrl> link() const;
    // The text as a colour: "#" with 3 or 6 hexadecimal digits, spaces and tabs around it trimmed
    // (line breaks are not).
    std::optional<QColor> color() const;
};
