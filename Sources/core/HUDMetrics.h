#pragma once

#include <QString>

// How the texts of HUD messages measure on the closed pill. The pill's width follows the text at
// 12 px semibold; a long message wraps at 13 px medium in a 412 × 200 box. Tests install fixed
// figures so the sizes they check do not depend on the fonts installed.
class HUDMetrics {
public:
    virtual ~HUDMetrics() = default;
    // Width of the text on one line.
    virtual double width(const QString& text) const = 0;
    // Height of the text wrapped in the long-message box, not yet rounded.
    virtual double wrappedHeight(const QString& text) const = 0;

    static const HUDMetrics& current();
    // Installs metrics (not owned); nullptr puts the font metrics back.
    static void install(const HUDMetrics* metrics);
};

// Measures with Inter, or the default family where Inter is missing. Remembers the last text of
// each measure, since the same HUD is measured on every pointer movement while it shows.
class FontHUDMetrics : public HUDMetrics {
public:
    double width(const QString& text) const override;
    double wrappedHeight(const QString& text) const override;

private:
    mutable QString m_widthText, m_heightText;
    mutable double m_width = -1, m_height = -1;
};
