#pragma once

#include "lockscreen/FacePrints.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <optional>

// Finding faces in one camera frame and taking the print of the widest, with OpenCV in a module
// loaded on first use; without the module there are no faces. Usable from any thread: each thread
// has its own detector.
namespace FaceScan {

struct Result {
    // The widest face's print, when that face is over 0.15 of the frame's width.
    std::optional<FacePrints::Print> print;
    // Faces over 0.08 of the frame's width, in frame fractions (0 to 1), widest first; equal widths
    // keep the detector's order.
    QList<QRectF> faces;
};

// Whether a face detector could be loaded (the module loads and the cascade files are installed).
bool available();

// One frame, in any format QImage converts to 8-bit grey. A null image has no faces.
Result scan(const QImage& frame);

// The print of a face region given in frame fractions: grown by 0.04 on each side and clipped to
// the frame. None for an empty region.
std::optional<FacePrints::Print> printOf(const QImage& frame, const QRectF& face);

} // namespace FaceScan
