#pragma once

#include "diagnostics/Checks.h"

#include <QString>
#include <functional>
#include <optional>

class SystemStats;

// The self-test's blocks in their order, put together from every feature's checks. The machinery
// that runs them is in diagnostics/.
namespace DiagnosticRuns {
// The self-test's blocks in the order of the run.
const QList<Checks::Block>& checkBlocks();
// Every check of every block, in order.
QList<Checks::Check> allChecks();
} // namespace DiagnosticRuns

// The check lists that reach into features.
namespace Checks {
// Calculator, lyrics, shortcuts, home grid, links, prices, terminal, calls.
QList<Check> parserChecks();
// HUD text width, lyric fill, charging pill, drain warning.
QList<Check> islandTextChecks();
// Forecast times in the forecast's own offset and the live Space's name.
QList<Check> sunriseSpacesChecks();
// Those two, then the displays, photos, knocks and watermark.
QList<Check> environmentBlockChecks();
// The photo widget's pick of a folder and of a file.
QList<Check> photoWidgetChecks();
// The knock threshold rule and the detector on synthetic motion data.
QList<Check> knockChecks();
// The capture watermark drawn at the bottom right of a black picture.
QList<Check> watermarkChecks();
// The extrapolated playback position of the media helper's state.
QList<Check> mediaPositionChecks();
// The screen-locked note, face scanning of a blank frame and the privacy watch's scenarios.
QList<Check> faceUnlockChecks();

// What the media helper, cleaning, keep-awake, sensor and timer block runs on; tests replace parts.
struct HelperSensorParts {
    // The media helper library, none when the program has no trusted copy beside it.
    std::function<std::optional<QString>()> library;
    QString interpreter = QStringLiteral("/usr/bin/perl");
    // Whether a session bus answers, on which the helper asks for players; none is a limit of the
    // machine, noted like a missing library.
    std::function<bool()> sessionBus;
    // How long the helper may take to write its first line before it is ended.
    int helperTimeoutMs = 3000;
    // The statistics the live temperature check samples; the shared model when none.
    SystemStats* stats = nullptr;
};
// The program's own parts: its helper library, perl and the shared statistics.
HelperSensorParts programParts();
QList<Check> helperSensorChecks(const HelperSensorParts& parts);
QList<Check> helperSensorChecks();

// Focus modes, stock quotes, durations, QR, capture and the palette.
QList<Check> trackerChecks();
// Accessories, clocks, banners, menu bar, markup, DDC, lyric translations, tiles and audio bars.
QList<Check> accessoryChecks();
// Usage limits, agent turns, the boost limiter, drain grouping and clipboard order.
QList<Check> usageLimitChecks();
// Usage statistics, energy and the statistics card's units.
QList<Check> usageChecks();
// The agent hook's request texts, decisions and answers.
QList<Check> hookBridgeChecks();
// The recommended tag, and the hook script against a fake server and against nobody.
QList<Check> hookExchangeChecks();
} // namespace Checks
