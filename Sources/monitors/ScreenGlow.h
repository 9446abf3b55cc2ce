#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

// A soft coloured glow round the edge of every screen for a moment, with the low-battery and
// full-charge alerts while "battery.screenGlow" is on. With a compositor it is a blurred stroke
// that rises, holds and fades; without one the same ring drawn solid, cut to its outline, for the
// same time. Clicks pass through either to what lies beneath.
namespace ScreenGlow {

// Shows the glow on every screen and returns at once; each window leaves 2.6 s later.
void flash(const QColor& color);

// The glow's opacity `seconds` after it was shown: up to 0.9 in 0.4 s, held, and down from 1.2 s
// to nothing at 2.4 s.
double opacity(double seconds);

constexpr double kLifetime = 2.6;
constexpr double kCorner = 14, kLine = 18, kBlur = 22;

// The glow windows on screen now (tests).
QList<QWidget*> windows();

// The blurred ring for a screen of that size, in device pixels; made once per size and colour.
QImage ring(const QSize& pixels, const QColor& color);

} // namespace ScreenGlow

// What one glow window draws.
class GlowView : public QWidget {
    Q_OBJECT
public:
    GlowView(const QColor& color, bool composed, QWidget* parent = nullptr);
    QColor color() const { return m_color; }
    // The ring's outline: the whole window less its inside.
    QRegion ringRegion() const;
    double shownOpacity() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    bool m_composed;
    qint64 m_start;
};
