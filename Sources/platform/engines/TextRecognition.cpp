/*
 * Passes text recognition on to a module fetched through EngineModule; without it nothing is
 * available and the text is empty.
 */
#include "platform/engines/TextRecognition.h"

#include "platform/base/EngineModule.h"
#include "platform/engines/TextRecognitionModule.h"

namespace TextRecognition {

namespace {

const TextRecognitionTable* engine() {
    return static_cast<const TextRecognitionTable*>(
        EngineModule::table(QStringLiteral("text"), TextRecognitionTable::kVersion));
}

} // namespace

bool available() {
    const TextRecognitionTable* t = engine();
    // A module that loads is not enough: it must also find its language data.
    return t && t->available();
}

QString recognize(const QByteArray& encodedImage) {
    const TextRecognitionTable* t = engine();
    return t ? t->recognize(encodedImage) : QString();
}

} // namespace TextRecognition
