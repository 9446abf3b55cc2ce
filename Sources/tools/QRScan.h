#pragma once

// Reads a QR code or barcode from the screen. Not built yet.
namespace QRScan {
void scan();
} // namespace QRScan
