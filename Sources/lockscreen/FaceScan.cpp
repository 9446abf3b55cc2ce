#include "lockscreen/FaceScan.h"

#include "lockscreen/FaceScanModule.h"
#include "platform/base/EngineModule.h"

namespace FaceScan {

namespace {

const FaceScanTable* engine() {
    return static_cast<const FaceScanTable*>(EngineModule::table(QStringLiteral("faces"), FaceScanTable::kVersion));
}

} // namespace

bool available() {
    const FaceScanTable* t = engine();
    return t && t->available();
}

Result scan(const QImage& frame) {
    const FaceScanTable* t = engine();
    return t ? t->scan(frame) : Result();
}

std::optional<FacePrints::Print> printOf(const QImage& frame, const QRectF& face) {
    const FaceScanTable* t = engine();
    return t ? t->printOf(frame, face) : std::nullopt;
}

} // namespace FaceScan
