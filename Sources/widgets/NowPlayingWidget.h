#pragma once

#include "widgets/Feeds.h"

#include <QImage>
#include <QWidget>

class ArtworkView;
class Bar;
class ClampedText;
class PeekButton;
class TextLine;
class WidgetHeading;

// What the now-playing widget reads of the shared player model and the commands it sends.
struct NowPlayingFeed {
    struct Reading {
        bool playing = false;
        QString title;
        QString artist;
        double duration = 0;
        double position = 0;
        QImage artwork; // null when there is none
    };
    std::function<Reading()> read;
    std::function<void()> previous;
    std::function<void()> playPause;
    std::function<void()> next;
    Subscribe subscribe;
};

// The artwork, the state, the title and artist, the progress and the transport over a blurred copy
// of the artwork (or a red-to-purple gradient without one) under a dark veil.
class NowPlayingWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBlurRadius = 40;
    static constexpr double kSaturation = 1.4;

    explicit NowPlayingWidget(NowPlayingFeed feed, QWidget* parent = nullptr);
    void render();

    // position / duration while the duration is above 0, else 0 (the bar limits it to 0…1).
    static double progress(double position, double duration);
    static QString shownTitle(const QString& title);
    static QString heading(bool playing);
    // The colours pushed away from their grey by the factor; alpha is kept.
    static QImage saturated(const QImage& image, double factor);
    // The artwork filling an area of that size (aspect kept, centred), blurred and saturated: the
    // background, drawn from the returned offset (the blur spills over the edges).
    static QImage background(const QImage& artwork, const QSize& size, QPoint* offset = nullptr);

    QString headingText() const;
    QString titleText() const;
    QString artistText() const;
    double barValue() const;
    PeekButton* previousButton() const { return m_previous; }
    PeekButton* playButton() const { return m_play; }
    PeekButton* nextButton() const { return m_next; }
    ArtworkView* artworkView() const { return m_art; }
    ClampedText* titleView() const { return m_title; }
    // How often the background has been blurred: once per artwork and size.
    int blurs() const { return m_blurs; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildBackground();

    NowPlayingFeed m_feed;
    QImage m_artwork;
    QImage m_background;
    QPoint m_backgroundOffset;
    qint64 m_backgroundKey = 0;
    QSize m_backgroundSize;
    QImage m_shadow;
    int m_blurs = 0;
    ArtworkView* m_art;
    WidgetHeading* m_heading;
    ClampedText* m_title;
    TextLine* m_artist;
    Bar* m_bar;
    PeekButton* m_previous;
    PeekButton* m_play;
    PeekButton* m_next;
};
