#pragma once

#include "media/LyricLine.h"

#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

#include <utility>

class QPainter;

// One row of a sung line, lit up to its fraction like a karaoke sweep: the faint unsung text, and
// over it the lit text with a soft glow up to a soft edge. The text and its glow are rendered once
// per line into images; a frame only draws them clipped.
class SungLine {
public:
    SungLine() = default;
    SungLine(const QString& text, double size, const QFont& base);

    // Where the lit part ends: opaque up to lo, clear from hi (fractions of the row's width).
    static std::pair<double, double> edge(double progress);

    QString text() const { return m_text; }
    QSizeF size() const { return m_size; }
    // The drawn width within room: shrunk to at most 70 %, then cut.
    double scale(double room) const;
    // Draws the row with its top-left corner at `at`, at most `room` wide.
    void paint(QPainter& p, const QPointF& at, double room, double progress, double lit) const;

private:
    QString m_text;
    QSizeF m_size;
    QImage m_text_image; // the text in white
    QImage m_glow;       // the text blurred, in white
    double m_glowGrow = 0;
};

// The pause of an intro or an interlude: three dots lighting up in turn, breathing.
namespace InterludeDots {
// The opacity and scale of dot i (0...2) at the pause's progress.
std::pair<double, double> dot(int i, double progress);
double breath(double progress);
void paint(QPainter& p, const QRectF& rect, double progress, Qt::Alignment alignment);
constexpr double kHeight = 16;
} // namespace InterludeDots

// The line being sung with its progress: its text (and background vocals below, smaller) as sung
// rows, or the dots for an empty line. A new line slides up in from below while the old leaves
// through the top.
class LyricView : public QWidget {
    Q_OBJECT
public:
    LyricView(double size, Qt::Alignment alignment, QWidget* parent = nullptr);

    // Shows the line at its progress; nothing with no line.
    void setSung(const std::optional<std::pair<LyricLine, double>>& sung);
    const std::optional<LyricLine>& line() const { return m_line; }
    double progress() const { return m_progress; }
    bool sliding() const { return m_slide.state() == QAbstractAnimation::Running; }
    // How many rows were rendered to images (a new line makes its rows once).
    static int rowsMade();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shown {
        LyricLine line;
        double progress = 0;
        SungLine main, back;
    };
    Shown make(const LyricLine& line, double progress) const;
    void paintShown(QPainter& p, const Shown& s, double dy, double opacity) const;

    double m_size;
    Qt::Alignment m_alignment;
    std::optional<LyricLine> m_line;
    double m_progress = 0;
    std::optional<Shown> m_current, m_old;
    QVariantAnimation m_slide;
};
