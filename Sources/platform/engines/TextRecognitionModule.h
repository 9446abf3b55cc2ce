#pragma once

#include <QByteArray>
#include <QString>

// The entry points of the text recognition module (Tesseract), loaded on first use through
// EngineModule.
struct TextRecognitionTable {
    static constexpr int kVersion = 1;
    bool (*available)();
    QString (*recognize)(const QByteArray& encodedImage);
};
