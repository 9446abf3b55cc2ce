#pragma once

#include "ui/StyledButton.h"
#include "ui/SymbolButton.h"

#include <QTimer>
#include <QWidget>

class ArtworkView;
class Bars;
class Controls;
class LyricView;
class NotchModel;
class NowPlaying;
class Scrubber;

// The visualizer switch: the bars (or a crossed wave) in a capsule; flips "visualizer.enabled".
class VisualizerSwitch : public StyledButton {
    Q_OBJECT
public:
    explicit VisualizerSwitch(QWidget* parent = nullptr);
    bool on() const;
    QSize sizeHint() const override { return {44, 36}; }
    Bars* bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    Bars* m_bars;
};

// The lyrics switch: the line being sung (with its translation), or a chip telling the lyric
// state; flips "lyrics.enabled".
class LyricsSwitch : public StyledButton {
    Q_OBJECT
public:
    explicit LyricsSwitch(QWidget* parent = nullptr);
    bool on() const;
    bool singing() const { return m_singing; }
    QString chipText() const;
    bool ticking() const { return m_tick.isActive(); }
    LyricView* lyric() const { return m_lyric; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void sing();
    LyricView* m_lyric;
    QTimer m_tick; // 30 a second while a line is shown and the track plays
    bool m_singing = false;
};

// The open panel's music page: artwork, title, artist, the player link, the two switches and the
// round buttons over the scrubber and controls, or the output list; an empty state when nothing
// plays.
class NowPlayingTab : public QWidget {
    Q_OBJECT
public:
    explicit NowPlayingTab(QWidget* parent = nullptr);

    bool empty() const;
    double artworkRadius() const;
    SymbolButton* mixerButton() const { return m_mixer; }
    SymbolButton* outputButton() const { return m_output; }
    SymbolButton* closeButton() const { return m_close; }
    StyledButton* playerLink() const { return m_link; }
    LyricsSwitch* lyricsSwitch() const { return m_lyrics; }
    VisualizerSwitch* visualizerSwitch() const { return m_visualizer; }
    QWidget* outputList() const { return m_outputs; }
    // The round button's fill for a tint and on flag.
    static QColor roundFill(const QColor& tint, bool on);

    // The height the header, the scrubber and the transport row need; the panel lets the tab have
    // it even where that reaches into its bottom padding.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place();
    SymbolButton* round(const QString& symbol, const QColor& tint, const QString& help);

    NowPlaying& m_np;
    NotchModel& m_model;
    QWidget* m_empty;
    QWidget* m_playing;
    ArtworkView* m_art;
    StyledButton* m_link;
    LyricsSwitch* m_lyrics;
    VisualizerSwitch* m_visualizer;
    SymbolButton* m_mixer;
    SymbolButton* m_output;
    SymbolButton* m_close;
    Scrubber* m_scrubber;
    Controls* m_controls;
    QWidget* m_outputs = nullptr;
};
