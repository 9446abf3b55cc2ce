/*
 * Measures HUD texts in two fixed font styles and keeps the last result of each measure. Callers
 * go through current(), which prefers the installed metrics to a static font-based default. The
 * fonts behind that default are built at the first measurement, by when the Qt application object
 * must exist.
 */
#include "core/HUDMetrics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRectF>

namespace {
const HUDMetrics* g_installed = nullptr;

QFont hudFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    if (QFontDatabase::hasFamily(QStringLiteral("Inter"))) font.setFamily(QStringLiteral("Inter"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Kept for the life of the process: font objects must not be torn down after the application.
const QFontMetricsF& pillMetrics() {
    static const auto* metrics = new QFontMetricsF(hudFont(12, QFont::DemiBold));
    return *metrics;
}

const QFontMetricsF& longMetrics() {
    static const auto* metrics = new QFontMetricsF(hudFont(13, QFont::Medium));
    return *metrics;
}
} // namespace

const HUDMetrics& HUDMetrics::current() {
    static const FontHUDMetrics fonts;
    return g_installed ? *g_installed : fonts;
}

void HUDMetrics::install(const HUDMetrics* metrics) { g_installed = metrics; }

double FontHUDMetrics::width(const QString& text) const {
    // A negative width means nothing has been measured yet; without that test an empty first text
    // would equal the empty m_widthText and return -1.
    if (m_width < 0 || text != m_widthText) {
        m_widthText = text;
        m_width = pillMetrics().horizontalAdvance(text);
    }
    return m_width;
}

double FontHUDMetrics::wrappedHeight(const QString& text) const {
    if (m_height < 0 || text != m_heightText) {
        m_heightText = text;
        m_height = longMetrics().boundingRect(QRectF(0, 0, 412, 200), Qt::TextWordWrap, text).height();
    }
    return m_height;
}
