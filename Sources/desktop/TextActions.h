#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

// The small dark bar that shows above the pointer when the user selects text anywhere, by dragging
// or with a double or triple click: Copy, Search, Look Up and Translate. The selection is the X11
// PRIMARY selection, taken only when its owner changed after the press (so an old selection is
// never offered again); password fields offer none. The pointer monitor of the pointer effects
// reports presses, left drags and left releases here.
namespace TextActions {

// "pointer.enabled" and "pointer.textActions" are both on.
bool enabled();

// What the bar does beyond this folder, handed over by the application.
struct Hooks {
    std::function<void(const QString&)> search; // the web search of the quick-search engines
};
void install(Hooks hooks);

// From the pointer monitor.
void mouseDown(QPointF at);
void setDragging();
void mouseUp(int clicks, QPointF at);
bool dragging();

// The bar for the text, above a point (global coordinates); replaces any bar shown.
void show(const QString& text, QPointF at);
// The bar on screen, if any, and the text it acts on.
QWidget* bar();
std::optional<QString> shownText();
// Closes the bar, if any.
void dismiss();

// --- pieces, public for tests ---

// Whether a release leads to a look at the selection: on, and a drag or more than one click.
bool looks(bool enabled, bool dragging, int clicks);
// Whether what the look found makes a bar: a new owner since the press and text that is more than
// white space.
bool offers(bool ownerChanged, const std::optional<QString>& text);
// The frame of the bar for a point: 300 by 34, centred on it, its lower edge 14 above it, kept
// inside the screen's frame.
QRect frameFor(QPointF at, const QRect& screen);
// The dictionary link for the text ("dict://" and the word); none when it cannot form one.
std::optional<QUrl> lookUpLink(const QString& text);
// The text handed to the translate tab: at most this many characters.
constexpr int kTranslateLimit = 10000;
// How long the bar stays, in seconds; how long after the release the selection is read.
constexpr double kShownSeconds = 5;
constexpr int kReadDelayMs = 120;

} // namespace TextActions
