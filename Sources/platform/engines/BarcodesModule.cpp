// The barcode module: ZBar behind BarcodesTable. Built as a shared library of its own.
#include "platform/engines/BarcodesModule.h"
#include "platform/base/EngineModule.h"

#include <memory>
#include <zbar.h>

namespace {

// The C interface, which zbar.h puts in its own namespace when read as C++.
using namespace zbar;

QList<QByteArray> read(const QImage& image) {
    if (image.isNull()) return {};
    // ZBar reads 8-bit grey rows packed without padding ("Y800").
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    QByteArray pixels(qsizetype(w) * h, Qt::Uninitialized);
    for (int y = 0; y < h; ++y) memcpy(pixels.data() + qsizetype(y) * w, grey.constScanLine(y), size_t(w));

    std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> scanner(zbar_image_scanner_create(),
                                                                                   zbar_image_scanner_destroy);
    std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> zimage(zbar_image_create(), zbar_image_destroy);
    if (!scanner || !zimage) return {};
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_set_format(zimage.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage.get(), unsigned(w), unsigned(h));
    // The bytes stay ours: no cleanup handler.
    zbar_image_set_data(zimage.get(), pixels.constData(), static_cast<unsigned long>(pixels.size()), nullptr);
    if (zbar_scan_image(scanner.get(), zimage.get()) <= 0) return {};
    QList<QByteArray> out;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage.get()); s; s = zbar_symbol_next(s)) {
        const char* data = zbar_symbol_get_data(s);
        if (data) out << QByteArray(data, qsizetype(zbar_symbol_get_data_length(s)));
    }
    return out;
}

const BarcodesTable kTable{&read};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == BarcodesTable::kVersion ? &kTable : nullptr; }
