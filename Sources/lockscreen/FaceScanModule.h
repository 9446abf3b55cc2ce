#pragma once

#include "lockscreen/FaceScan.h"

// The entry points of the face module (OpenCV), loaded on first use through EngineModule.
struct FaceScanTable {
    static constexpr int kVersion = 1;
    bool (*available)();
    FaceScan::Result (*scan)(const QImage& frame);
    std::optional<FacePrints::Print> (*printOf)(const QImage& frame, const QRectF& face);
};
