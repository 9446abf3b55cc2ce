// The text recognition module: Tesseract behind TextRecognitionTable. Built as a shared library of
// its own.
#include "platform/engines/TextRecognitionModule.h"
#include "platform/base/EngineModule.h"

#include <QImage>
#include <QStringList>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <mutex>

namespace {

// Tesseract prints its complaints (no data, small images) to stderr; they are no news to the user.
void quiet(tesseract::TessBaseAPI& api) { api.SetVariable("debug_file", "/dev/null"); }

bool init(tesseract::TessBaseAPI& api) {
    // Comes before Init, which already prints when the language data is missing. The null path
    // leaves the search for the data folder to Tesseract.
    quiet(api);
    return api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) == 0;
}

bool available() {
    static std::once_flag once;
    static bool found = false;
    // Starting the engine loads the model, so the trial is made once per process and its answer
    // kept; threads that come meanwhile wait for it. Language data installed later is noticed only
    // after a restart.
    std::call_once(once, [] {
        tesseract::TessBaseAPI api;
        found = init(api);
        api.End();
    });
    return found;
}

QString recognize(const QByteArray& encodedImage) {
    if (!available()) return {};
    QImage image;
    if (!image.loadFromData(encodedImage)) return {};
    image = image.convertToFormat(QImage::Format_RGB888);
    if (image.isNull() || image.width() < 3 || image.height() < 3) return {};

    tesseract::TessBaseAPI api;
    if (!init(api)) return {};
    // Three bytes a pixel, as RGB888 has them. QImage pads rows to four bytes, so the row length
    // is passed too: 101 pixels take 303 bytes in a row of 304.
    api.SetImage(image.constBits(), image.width(), image.height(), 3, int(image.bytesPerLine()));
    if (api.Recognize(nullptr) != 0) {
        api.End();
        return {};
    }
    QStringList lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            // Tesseract hands over an array made with new[], so the owner has to be of the array
            // kind.
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            // In a do-while loop `continue` goes to the condition, so the iterator still moves on
            // to the next line.
            if (!text) continue;
            const QString line = QString::fromUtf8(text.get()).trimmed();
            if (!line.isEmpty()) lines << line;
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.End();
    return lines.join(u'\n');
}

const TextRecognitionTable kTable{&available, &recognize};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == TextRecognitionTable::kVersion ? &kTable : nullptr; }
