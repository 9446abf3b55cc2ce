#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class QMimeData;
class QThreadPool;

// Files set aside for a moment, to be dragged on to another program, packed into one archive or
// converted. The shelf holds references to files where they lie and never moves or deletes one;
// only its own archives and converted copies are written, into the support folder "Shelf". The
// list survives restarts in "shelf.items"; entries older than "shelf.keep" leave it at creation.
//
// State lives on the main thread; zipping and converting run on one worker and hand their
// results back.
class Shelf : public QObject {
    Q_OBJECT
public:
    static Shelf& shared();
    // Loads the stored list, drops entries whose file is gone and prunes by "shelf.keep". The
    // folder is where archives and copies go (the support folder's "Shelf" when empty).
    explicit Shelf(const QString& folder = QString(), QObject* parent = nullptr);
    ~Shelf() override;

    // Whether the shelf keeps what it is given; when off, no one hands it files: drops are refused
    // and captures say where they were saved instead.
    bool available() const { return m_available; }
    void setAvailable(bool on) { m_available = on; }

    // Oldest first; a URL is never listed twice.
    QList<QUrl> files() const { return m_files; }
    QString folder() const { return m_folder; }
    // When a listed file was added (tests).
    std::optional<QDateTime> addedAt(const QUrl& url) const;

    // Adds the files that are not on the shelf yet, in order, and stores the list.
    void add(const QList<QUrl>& urls);
    // The local files of a drop; anything else in it is skipped.
    static QList<QUrl> urls(const QMimeData* data);
    void remove(const QUrl& url);
    // Empties the list; no file is deleted.
    void clear();

    // Packs the files into one archive in the folder and shelves it once it was written.
    void zip(const QList<QUrl>& urls);
    // Writes a copy of each image in `format` ("JPEG", "PNG") named after it with `ext`, and
    // shelves the copies that were written, in order.
    void convert(const QList<QUrl>& urls, const QByteArray& format, const QString& ext);

    // The archive name for these files at this time: one file or folder gives its base name with
    // ".zip", several give "Archive <seconds since 1970>.zip".
    static QString archiveName(const QList<QUrl>& urls, const QDateTime& at);
    // Writes the archive at `path` (replacing one there only once the new one is complete); one
    // folder gives its contents at the root, otherwise each file or folder under its own name,
    // a second entry of a name already taken left out. False when no archive was written.
    static bool writeArchive(const QList<QUrl>& urls, const QString& path);

    // Deletes what lies in the folder and is not on the shelf, off the main thread; a link goes as
    // a link, never what it points to. `done` runs on the main thread afterwards.
    void clearFolder(std::function<void()> done);

    // Waits until the worker is idle and its results have landed (tests, benchmarks).
    void settle();

signals:
    void filesChanged();

private:
    void load();
    void prune();
    void save();

    QString m_folder;
    QList<QUrl> m_files;
    QHash<QString, QDateTime> m_added;
    bool m_available = true;
    QThreadPool* m_worker;
};
