#pragma once

#include <QByteArray>
#include <QString>

// Printed text in an image, read by Tesseract (in a module loaded on first use) with its English
// model on the LSTM engine. Without the module or the English language data there is no
// recognition at all.
//
// Threads: safe on any thread (each call runs its own engine); slow (tenths of a second and more
// for a screenshot), so keep it off the main thread.
namespace TextRecognition {

// The module loads and the English language data is installed.
bool available();
// The recognised lines of the encoded image (PNG or any format Qt reads), joined by line feeds;
// empty lines are left out. Empty when nothing was recognised, the image does not decode or there
// is no language data.
QString recognize(const QByteArray& encodedImage);

} // namespace TextRecognition
