#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Reading barcodes out of pictures (ZBar, in a module loaded on first use) and drawing QR codes
// (libqrencode). Both are plain computations, safe on any thread.
namespace Barcodes {

// The barcode reader's module is installed and loads.
bool available();

// The payload bytes of every barcode ZBar finds, of any kind it knows, in the order it reports them;
// empty when there is none, the image is null or the reader is not available.
QList<QByteArray> read(const QImage& image);

// A QR code of the bytes, black modules of `scale` pixels on white with a white margin of `border`
// pixels all round; a null image when the bytes cannot be encoded.
QImage qr(const QByteArray& payload, int scale, int border);

} // namespace Barcodes
