/*
 * Copies the grey samples of a camera buffer into an image of its own, row by row.
 */
#include "platform/camera/FrameSource.h"

#include <cstring>

QImage lumaPlane(const uchar* bits, qsizetype bytesPerLine, int width, int height, int step, int offset) {
    if (!bits || width <= 0 || height <= 0 || step < 1 || offset < 0) return {};
    // The last byte read in a row has to lie inside it: 640 pixels of UYVY end at 639 * 2 + 1 =
    // 1279, within 1280.
    if (qsizetype(width - 1) * step + offset >= bytesPerLine) return {};
    QImage out(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const uchar* in = bits + qsizetype(y) * bytesPerLine;
        uchar* line = out.scanLine(y);
        if (step == 1) {
            std::memcpy(line, in + offset, size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x) line[x] = in[qsizetype(x) * step + offset];
    }
    return out;
}
