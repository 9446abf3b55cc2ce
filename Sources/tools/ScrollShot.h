#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

// A screenshot of a region taller than the screen: the content under a dragged region is scrolled
// by wheel clicks, grabbed after each step, matched against the previous frame, and the newly
// revealed rows are stacked into one tall picture on the shelf.
namespace ScrollShot {

// What the composition root lends the tool.
struct Hooks {
    // Lets the user drag a region (global logical coordinates); none when cancelled or too small.
    std::function<void(std::function<void(std::optional<QRect>)>)> pick;
    // Asked on the main thread while "watermark.enabled" is on: what draws the watermark with the
    // settings of that moment, on the worker (none from it when it cannot be drawn).
    std::function<std::function<std::optional<QImage>(const QImage&)>()> watermark;
    // Puts a written file on the shelf.
    std::function<void(const QString& path)> addToShelf;
};
void setHooks(Hooks hooks);
// Whether a region picker is there to start with.
bool built();

// Lets the user pick the region, then scrolls and stitches it. Main thread.
void start();
// The same over a region already chosen (global logical coordinates): the pointer moves to its
// centre, the wheel turns under it and the result is delivered. Main thread.
void run(const QRect& area);

// How far the content moved between two frames, in pixel rows: positive when it moved up
// (scrolled towards its end), negative when down, 0 when it did not move or the frames do not
// match well enough. Frames under 41 rows give 0. Any thread.
int offset(const QImage& previous, const QImage& next);

// The strips one under the other, as wide as the first; none without strips or when the image
// cannot be made. Any thread.
std::optional<QImage> stack(const QList<QImage>& strips);

// Wheel clicks per step once one click is known to move the content by `shift` rows in a frame
// `height` rows high: a step stays within kStepFraction of the frame, so the matcher still finds it.
inline constexpr double kStepFraction = 0.5;
int clicksPerStep(int height, int shift);

// The scroll-grab-match loop. Grabs belong to the GUI thread, so it runs there, one step per
// kStepSeconds on the injected clock. The first step turns the wheel by one click to learn how far
// a click goes.
class Session : public QObject {
    Q_OBJECT
public:
    static constexpr double kStepSeconds = 0.4;
    static constexpr int kMaxSteps = 40;

    using Capture = std::function<std::optional<QImage>()>;
    // Positive clicks scroll towards the end.
    using Scroll = std::function<void(int clicks)>;
    Session(Capture capture, Scroll scroll, QObject* parent = nullptr);

    void start();
    bool running() const { return m_running; }

signals:
    // The strips in order, the first frame first; empty when the first grab failed.
    void finished(const QList<QImage>& strips);

private:
    void step();
    void finish();

    Capture m_capture;
    Scroll m_scroll;
    QList<QImage> m_strips;
    QImage m_previous;
    int m_steps = 0;
    int m_direction = 1;
    int m_clicks = 1;
    bool m_running = false;
};

// The loop's result onto the shelf with its message: the strips stacked and written off the main
// thread; no strips at all means the first grab failed. Main thread.
void deliver(const QList<QImage>& strips);

// "Scrolling Screenshot <seconds>.png" in the folder, " 2", " 3"... before ".png" when taken.
QString resultPath(const QString& folder, qint64 seconds);
} // namespace ScrollShot
