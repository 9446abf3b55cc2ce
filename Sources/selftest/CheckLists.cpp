#include "selftest/CheckLists.h"

#include "diagnostics/CheckBlocks.h"

namespace DiagnosticRuns {

const QList<Checks::Block>& checkBlocks() {
    using namespace Checks;
    static const QList<Block> list{
        {"parsers and formatters", parserChecks},
        {"agent hook bridge", hookBridgeChecks},
        {"island text, lyrics and battery", islandTextChecks},
        {"agent hook exchange", hookExchangeChecks},
        {"face unlock and privacy watch", faceUnlockChecks},
        {"media position", mediaPositionChecks},
        {"media helper, cleaning, keep-awake, sensors and timers", helperSensorChecks},
        {"focus, stocks, durations, QR, capture and palette", trackerChecks},
        {"sunrise, Spaces, displays, photos, knocks and watermark", environmentBlockChecks},
        {"accessories, clocks, banners, menu bar, markup, DDC, lyrics, tiles and bars", accessoryChecks},
        {"usage limits, turns, boost limiter, drain and clipboard order", usageLimitChecks},
        {"usage statistics, energy and units", usageChecks},
    };
    return list;
}

QList<Checks::Check> allChecks() { return Checks::all(checkBlocks()); }

} // namespace DiagnosticRuns
