#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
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
};
