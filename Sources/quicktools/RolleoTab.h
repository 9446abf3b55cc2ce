#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <memory>

class IslandButton;
class IslandSlider;
class Placeholder;
class TextLine;

// The script laid out once for a width and font, and drawn as strips of cached image: a frame
// only copies the strips it shows, at the scroll distance, and fades the edges.
class RolleoScript {
public:
    void setText(const QString& text);
    void setFont(const QFont& font);
    void setWidth(int width);
    QString text() const { return m_text; }
    double height();
    // Draws the script into the painter's rectangle with its first line `top` from its top edge.
    void draw(QPainter& painter, const QRect& area, double top);
    // Strips made since the last change of text, font or width.
    int stripsMade() const { return m_made; }

    static constexpr int kStrip = 256;

private:
    void layout();
    const QImage& strip(int index, qreal dpr);

    QString m_text;
    QFont m_font;
    int m_width = 0;
    std::unique_ptr<QTextLayout> m_layout;
    double m_height = 0;
    qreal m_dpr = 1;
    QHash<int, QImage> m_strips;
    QList<int> m_recent; // strips by last use, newest last
    int m_made = 0;
};

// The reading area: the script moving up from the middle, faded at the top and bottom.
class RolleoArea : public QWidget {
    Q_OBJECT
public:
    explicit RolleoArea(QWidget* parent = nullptr);
    RolleoScript& script() { return m_script; }
    // The scroll distance of this frame; set before each repaint.
    void setDistance(double distance);
    double distance() const { return m_distance; }
    // Renders one frame at this size into an image (the benchmark and the paint event).
    void render(QPainter& painter);

signals:
    void entered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    RolleoScript m_script;
    double m_distance = 0;
    QImage m_frame;
    QImage m_mask;
};

// The panel tab of the prompter: the script of "rolleo.script" scrolls up at "rolleo.speed"
// points a second while playing; Play/Pause (and Space), Restart and the speed slider below it.
// Pointing into the script pauses it. Nothing of the run is kept: every showing starts paused
// at the beginning.
class RolleoTab : public QWidget {
    Q_OBJECT
public:
    explicit RolleoTab(QWidget* parent = nullptr);

    bool playing() const { return m_playing; }
    double offset() const { return m_offset; }
    double speed() const;
    double fontSize() const;
    QString script() const;

    // The scroll distance at that instant; while playing it also books the time since the last
    // frame (on the main queue), so a speed change applies from the next frame.
    double scroll(const QDateTime& date);
    void togglePlay();
    void restart();

    RolleoArea* area() const { return m_area; }
    Placeholder* placeholder() const { return m_placeholder; }
    IslandButton* playButton() const { return m_play; }
    IslandButton* restartButton() const { return m_restart; }
    IslandSlider* slider() const { return m_slider; }
    TextLine* speedLabel() const { return m_speedLabel; }
    bool animating() const { return m_frames.isActive(); }

    static QString emptyText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setPlaying(bool playing);
    void settingsChanged(const QString& key);
    void refresh();
    void updateTimer();
    void frame();

    bool m_playing = false;
    double m_offset = 0;
    quint64 m_run = 0; // moves on with every play, pause and restart
    QDateTime m_last;
    QWidget* m_body;
    RolleoArea* m_area;
    Placeholder* m_placeholder;
    IslandButton* m_play;
    IslandButton* m_restart;
    IslandSlider* m_slider;
    TextLine* m_speedLabel;
    QTimer m_frames;
};
