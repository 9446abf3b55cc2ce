#pragma once

// A fresh island model on a 1512 × 982 display at the origin, the real registered settings, a manual
// clock, fixed HUD text metrics and the neighbouring models put back to idle.
#include "core/HUDMetrics.h"
#include "core/NotchModel.h"
#include "media/LyricLine.h"
#include "platform/base/Clock.h"

#include <QHash>
#include <gtest/gtest.h>

// Texts measure what the test says; anything else is 10 wide, one 17.2-point line.
class FixedHUDMetrics : public HUDMetrics {
public:
    double width(const QString& text) const override { return widths.value(text, 10); }
    double wrappedHeight(const QString& text) const override { return heights.value(text, 17.2); }
    QHash<QString, double> widths, heights;
};

// What the closed pill can show besides a HUD, set on the neighbouring models.
enum class Busy { None, Call, Timer, PausedTimer, Music, Event, Rings };

class IslandTest : public ::testing::Test {
protected:
    IslandTest();
    ~IslandTest() override;

    // Puts every neighbouring model and the island back to idle, closed and unhovered.
    void reset();
    void make(Busy busy);
    // A HUD whose text measures the given width.
    HUD textHUD(const QString& text, double width, std::function<void()> action = {});
    static void set(const QString& key, const QVariant& value);
    // Music that plays (the pill shows it) or none at all.
    static void music(bool on);
    // One loaded lyric line, being sung now.
    static void singing(const LyricLine& line);

    static constexpr QRectF kScreen{0, 0, 1512, 982};
    ScopedManualClock time;
    FixedHUDMetrics metrics;
    NotchModel model;
};
