#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class QObject;

// The desktop's clipboard. Besides copying on purpose it keeps a change counter that the clipboard
// history polls: one is added whenever another program takes the clipboard, and at once, returning
// the new value, for each of our own writes (which Qt also announces; they are not counted twice).
// On X11 the server tells each change as it happens, with its time; the history is then told at
// once rather than at its next poll.
// X11 only keeps one owner per selection, so content read here is asked of that owner at the moment
// of reading; every read is a round trip that Qt may wait on for seconds, so ask only for what is
// needed, once per change.
namespace Pasteboard {

// Clears the clipboard, then puts the text on it as plain text.
void copyText(const QString& text);
// The plain text on the clipboard now.
QString text();

// The clipboard as the history sees it: the real one, or a stand-in for tests.
class Board {
public:
    virtual ~Board() = default;
    virtual qint64 changeCount() = 0;
    // The X server's time in milliseconds (wrapping after 49 days) of the latest change counted,
    // when the server told it; none for a change only a poll could see.
    virtual std::optional<quint32> changeTime() { return std::nullopt; }
    // Calls `changed` (on the main thread, while `context` lives) after each change of another
    // program is counted, where the board hears of them as they happen; other boards never call.
    virtual void watch(QObject* context, std::function<void()> changed) {
        (void)context;
        (void)changed;
    }
    // Other programs' copies reach us whenever they are made. Not so under Wayland, which shows a
    // program the clipboard only while it has the keyboard.
    virtual bool seesOtherPrograms() { return true; }
    // The types offered now (MIME names).
    virtual QStringList formats() = 0;
    virtual QByteArray data(const QString& format) = 0;
    // The plain text offered, none without a text type.
    virtual std::optional<QString> plainText() = 0;
    // Writes; each returns the change count after it.
    virtual qint64 clear() = 0;
    virtual qint64 write(QMimeData* data) = 0; // takes the data
};

// The installed board, else the system one (made on first use, on the main thread).
Board& board();
// Installs a board (not owned); nullptr puts the system one back.
void install(Board* board);

// --- over the installed board ---
qint64 changeCount();
QStringList formats();
bool isEmpty();
std::optional<QString> plainText();
// The copy asks not to be remembered: a concealed, transient or generated copy, or a password
// manager's "secret" hint.
bool isMarked();
// The copy came with a file reference, web content or a link beside any image.
bool hasFileWebOrLink();

struct Image {
    QByteArray bytes;
    QByteArray format; // Qt's reader name: "png", "jpeg", ...
};
// The image offered, preferring PNG, when its header reads as one. The bytes are not decoded.
std::optional<Image> image();

qint64 clear();
qint64 putText(const QString& text);
// Puts PNG bytes on the clipboard as they are.
qint64 putPng(const QByteArray& png);

// The type names of the markers and of the kinds beside an image.
const QStringList& markerTypes();
inline constexpr const char* kPasswordHint = "x-kde-passwordManagerHint";

} // namespace Pasteboard
