/*
 * Draws QR codes with libqrencode directly and passes the reading of barcodes on to a module's
 * table, which is asked for at each call. Without the module, reading gives an empty list while
 * drawing still works.
 */
#include "platform/engines/Barcodes.h"

#include "platform/base/EngineModule.h"
#include "platform/engines/BarcodesModule.h"

#include <QPainter>

#include <memory>
#include <qrencode.h>

namespace Barcodes {

namespace {

const BarcodesTable* engine() {
    return static_cast<const BarcodesTable*>(EngineModule::table(QStringLiteral("barcodes"), BarcodesTable::kVersion));
}

} // namespace

bool available() { return engine() != nullptr; }

QList<QByteArray> read(const QImage& image) {
    const BarcodesTable* t = engine();
    return t ? t->read(image) : QList<QByteArray>();
}

QImage qr(const QByteArray& payload, int scale, int border) {
    if (payload.isEmpty() || scale < 1 || border < 0) return {};
    // The deleter frees the code on each way out, the early return for a null image included.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(payload.size()), reinterpret_cast<const unsigned char*>(payload.constData()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!code) return {};
    // The border is in pixels, not modules: 21 modules at scale 4 with border 8 make 21 * 4 + 16 =
    // 100 pixels a side.
    const int side = code->width * scale + 2 * border;
    QImage out(side, side, QImage::Format_RGB32);
    if (out.isNull()) return {};
    out.fill(Qt::white);
    QPainter p(&out);
    // Only the lowest bit of a module's byte tells black from white; the higher bits carry
    // libqrencode's own marks.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect(border + x * scale, border + y * scale, scale, scale, Qt::black);
    return out;
}

} // namespace Barcodes
