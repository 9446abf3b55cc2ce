#pragma once

#include "clipboard/Clip.h"

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QThreadPool;
namespace Pasteboard {
class Board;
}

// The clipboard history. `poll` looks at the desktop's clipboard and records what was copied
// since, as soon as the X server tells of a change and else once a second: text as text, an image
// as a PNG file in the clips folder whose printed text is then recognised in the background. A
// text over 2 million characters or an image over 8 MB is not recorded; the island says so in one
// line. The list, newest first, is saved to "history.json" after every change while
// "clipboard.persist" is on.
//
// Everything here runs on the main thread; PNG files are written, deleted and read for text on one
// worker, in the order they were asked for.
class Clipboard : public QObject {
    Q_OBJECT
public:
    // The largest copy the history keeps: it is saved whole after every change and shown in lists,
    // so a copy of a whole log or a raw photo stays on the clipboard alone.
    static constexpr qsizetype kMostTextChars = 2'000'000;
    static constexpr qsizetype kMostImageBytes = 8'000'000;

    static Clipboard& shared();
    // A model of its own (tests); the program uses the shared one.
    Clipboard();

    // What the model asks of the desktop, replaceable for tests.
    struct Sources {
        // The bundle identifier of the frontmost application, if any.
        std::function<std::optional<QString>()> front;
        // Synthetic keys can be posted (X11 with XTest).
        std::function<bool()> canPostKeys;
        // The recognised text of a PNG; runs on the worker.
        std::function<QString(const QByteArray&)> recognize;
        // Run once on a worker when capture begins, so the first `front` finds its caches filled.
        std::function<void()> warmUp;
        static Sources standard();
    };
    void setSources(Sources sources) { m_sources = std::move(sources); }
    // Starts over as at launch (tests): empty list, settings read again, the current clipboard
    // taken as seen, waiting for the saved history again.
    void reset();

    // Newest first.
    QList<Clip> items() const { return m_items; }
    // Publishes a list without saving it (the display checks and tests).
    void setItems(const QList<Clip>& items);
    // For display: pinned clips first, then the others, each group in history order.
    QList<Clip> ordered() const;

    // The start-up reader's result: a saved list replaces the history as saved; with or without
    // one, capture may begin. Until then nothing is recorded or saved.
    void restore(const std::optional<QList<Clip>>& saved);
    bool restored() const { return m_restored; }

    // Records a new clip when the clipboard changed.
    void poll();

    // Puts the clip back on the clipboard and moves it to the top of the history.
    void copy(const Clip& clip);
    // Copies the clip, closes the panel and pastes it into the window that had the keyboard before.
    void paste(const Clip& clip);
    // Reduces the clipboard's content to its plain text and pastes it.
    void pastePlainText();
    // Adds the clipboard's text to the front of "snippets".
    void saveSnippet();

    void togglePin(const Clip& clip);
    void remove(const Clip& clip);
    void clear(bool includingPinned);
    // Lets the user pick an installed application whose copies are not recorded.
    void chooseIgnoredApp();

    QStringList ignoredApps() const { return m_ignoredApps; }
    void setIgnoredApps(const QStringList& apps);
    static const QStringList& builtInIgnoredApps();

    std::optional<QDateTime> pausedUntil() const { return m_pausedUntil; }
    void setPausedUntil(const std::optional<QDateTime>& until);
    // "Pause Until I Resume" stores this date; a date read back from the settings file is taken as
    // it within a day.
    static QDateTime distantFuture();
    static bool isDistantFuture(const QDateTime& date);

    // The clip's image at most 160 pixels on its longer side; none without a readable image file.
    std::optional<QImage> thumbnail(const Clip& clip);

    // The link without its tracking query items, each kept item exactly as written; none when the
    // text is no web link or holds nothing to remove. Any thread.
    static std::optional<QString> cleaned(const QString& text);
    static const QStringList& trackingParams();

    qint64 changeCount() const { return m_changeCount; }

    // When a change came: by the X server's clock where the server told it, else by this
    // program's monotonic clock. Times of different clocks are never compared.
    struct ChangeTime {
        bool server = false;
        qint64 ms = 0;
    };
    // Whether a copy at `now` is the second of a quick double copy, under 0.7 s after `before`.
    static bool copiedTwice(const std::optional<ChangeTime>& before, const ChangeTime& now);
    // The program is quitting: with the history not kept, its image files go now, since no saved
    // clip will name them.
    void atQuit();
    // Waits until the image worker is idle and what it handed back has landed (tests, benchmarks).
    void settleDisk();

signals:
    void itemsChanged();
    void ignoredAppsChanged();
    void pausedUntilChanged();
    // A captured image's PNG file is on disk.
    void imageWritten(const QString& fileName);

private:
    void publish(const QList<Clip>& items);
    void save();
    void trim(QList<Clip>& items);
    // A copy over the size the history keeps: left out, with a one-line notice.
    void tooLarge(const QString& what);
    void deleteImage(const QString& fileName);
    void storeImage(const QUuid& id, const QString& fileName, QByteArray bytes, QByteArray format);

    Sources m_sources;
    QList<Clip> m_items;
    std::optional<QDateTime> m_pausedUntil;
    QStringList m_ignoredApps;
    qint64 m_changeCount = 0;
    std::optional<ChangeTime> m_lastChange;
    Pasteboard::Board* m_watched = nullptr; // the board that tells this history of its changes
    bool m_saveFailing = false;
    bool m_restored = false;
    QCache<QString, QImage> m_thumbs{200};
    QThreadPool* m_disk;
};
