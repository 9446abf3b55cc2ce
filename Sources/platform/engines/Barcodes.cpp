#include "platform/engines/Barcodes.h"

#include <QPainter>

#include <memory>
#include <qrencode.h>
#include <zbar.h>

namespace Barcodes {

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

QImage qr(const QByteArray& payload, int scale, int border) {
    if (payload.isEmpty() || scale < 1 || border < 0) return {};
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(payload.size()), reinterpret_cast<const unsigned char*>(payload.constData()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!code) return {};
    const int side = code->width * scale + 2 * border;
    QImage out(side, side, QImage::Format_RGB32);
    if (out.isNull()) return {};
    out.fill(Qt::white);
    QPainter p(&out);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect(border + x * scale, border + y * scale, scale, scale, Qt::black);
    return out;
}

} // namespace Barcodes
