#pragma once

#include "core/NotchModel.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class ActivityRings;
#include "media/Bars.h"
#include "media/LyricView.h"

// The closed island: a black pill that hugs the notch and shows the model's activity as an item left
// of the notch and one right of it, with a long HUD message wrapped below the pill row. It draws
// itself; it redraws when a model it reads publishes a change.
class CollapsedView : public QWidget {
    Q_OBJECT
public:
    explicit CollapsedView(NotchModel& model = NotchModel::shared(), QWidget* parent = nullptr);

    enum class Leading { None, Image, HudSymbol, Mascot, Symbol, Artwork, CallIcon };
    enum class Trailing { None, Level, Text, Clock, Minutes, Rings, Bars };

    // What the pill shows for the current state; painting draws exactly this.
    struct Content {
        Leading leading = Leading::None;
        QString symbol;      // HudSymbol and Symbol
        QColor leadingColor; // the symbol's colour
        QString mascot;
        Trailing trailing = Trailing::None;
        QString text; // Text, Clock, Minutes
        QColor trailingColor = Qt::white;
        double trailingOpacity = 1;
        double level = 0;                // Level
        std::optional<QString> longText; // the HUD text wrapped below the pill row
        bool showsLyric = false;
        double artSize = 0; // Artwork
        double artRadius = 0;
        QImage image; // CallIcon
    };
    // The third row: the sung line, and whether its timers run now.
    QRectF lyricRect() const;
    LyricView* lyricView() const { return m_lyric; }
    Bars* bars() const { return m_bars; }
    bool lyricTicking() const { return m_lyricTick.isActive(); }
    bool callTicking() const { return m_callTick.isActive(); }
    Content content() const;

    // The pill row and the two item areas beside the notch, and where the long text goes.
    QRectF rowRect() const;
    QRectF leadingRect() const;
    QRectF trailingRect() const;
    QRectF longTextRect() const;

    // The text of an event's start: "in 5m" while minutes remain, "now" from the start on.
    static QString minutesText(double secondsToStart);
    // HUD texts wider than this on the pill row (12 px semibold) go below it instead.
    static constexpr double kItem = 22;
    static constexpr double kLevelWidth = 58;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshMusic(const Content& c);
    void sing();
    void paintArtwork(QPainter& p, const QRectF& item, const Content& c) const;
    void paintLeading(QPainter& p, const Content& c) const;
    void paintTrailing(QPainter& p, const Content& c) const;
    void paintLongText(QPainter& p, const QString& text) const;
    double rowHeight() const;
    double shownLevel() const;
    double padding(bool lyric) const { return lyric ? 18 : 10; }

    NotchModel& m_model;
    QPointer<ActivityRings> m_rings;
    // The HUD level as drawn: eases out towards the model's level.
    QVariantAnimation m_level;
    std::optional<QUuid> m_levelHUD;
    double m_levelTarget = 0;
    QPointer<Bars> m_bars;
    QPointer<LyricView> m_lyric;
    QTimer m_lyricTick; // 30 a second while a line is sung and playing
    QTimer m_callTick;  // the call clock, once a second
    // The artwork's glow, blurred once per tint and size.
    mutable QImage m_glow;
    mutable QString m_glowKey;
};
