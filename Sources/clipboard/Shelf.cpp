/*
 * Keeps an ordered list of file URLs with the time each was added, and makes archives and
 * converted images from such files. The constructor reads the list from the defaults and drops
 * lapsed entries; afterwards add, remove and clear change it, store it whole and emit filesChanged
 * if something differed. Zip, convert and clearFolder copy what they need into a job for a
 * one-thread pool, so no job touches the list. A finished job posts a call back to the shelf's
 * thread, where new files enter through add as dropped ones do.
 */
#include "clipboard/Shelf.h"

#include "core/Usage.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "platform/files/ZipArchive.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QUuid>

#include <cstdio>

namespace {

const QString kItemsKey = QStringLiteral("shelf.items");

// Stored times count seconds from this moment in UTC, so 2 January 2001 at midnight is stored as
// 86400. Load and save must share it, or every stored date shifts.
QDateTime referenceDate() { return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC); }

// None means entries never lapse, which also covers an unset or unknown value. A month counts as
// 30 days: 30 * 86400 = 2592000.
std::optional<qint64> keepSeconds() {
    const QString keep = Defaults::shared().stringOr("shelf.keep", QString());
    if (keep == QLatin1String("1 Day")) return 86400;
    if (keep == QLatin1String("1 Week")) return 604800;
    if (keep == QLatin1String("1 Month")) return 2592000;
    return std::nullopt;
}

using Entry = ZipArchive::Entry;

// Appends what lies below `root`, not `root` itself. Names are relative to `root` behind `prefix`:
// with root "/a/docs" and prefix "docs/", "/a/docs/x/y.txt" becomes "docs/x/y.txt".
void addTree(QList<Entry>& out, const QString& root, const QString& prefix) {
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = prefix + QDir(root).relativeFilePath(path);
        // A link to a folder is not followed: it could lead back up the tree.
        if (info.isDir() && info.isSymLink()) continue;
        // A pipe or a device has no content to pack; reading one would never end.
        if (!info.isDir() && !info.isFile()) continue;
        out.append({name, path, info.isDir()});
    }
}

} // namespace

Shelf& Shelf::shared() {
    static Shelf* instance = new Shelf;
    return *instance;
}

Shelf::Shelf(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_worker(new QThreadPool(this)) {
    // One thread runs the jobs one after another, so two of them never write into the folder at
    // the same time.
    m_worker->setMaxThreadCount(1);
    load();
    prune();
}

// Waits while the object is still whole: a running job reads its pointer to the shelf to post the
// result. Results still queued are discarded with the object.
Shelf::~Shelf() { m_worker->waitForDone(); }

// The list decides, not the date alone: prune leaves the dates of dropped files in m_added.
std::optional<QDateTime> Shelf::addedAt(const QUrl& url) const {
    if (!m_files.contains(url) || !m_added.contains(url.path())) return std::nullopt;
    return m_added.value(url.path());
}

void Shelf::load() {
    const QVariant stored = Defaults::shared().object(kItemsKey);
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toByteArray());
    if (!doc.isArray()) return;
    // Collected first and applied only after the last record was checked, so a malformed one
    // leaves the shelf empty rather than half filled.
    QList<std::pair<QString, double>> items;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        // One malformed record makes the whole stored list unreadable, as any decoder would.
        if (!o.value("path").isString() || !o.value("added").isDouble()) return;
        items.append({o.value("path").toString(), o.value("added").toDouble()});
    }
    for (const auto& [path, added] : items) {
        const QUrl url = QUrl::fromLocalFile(path);
        // Of two records for one path the first wins, with its date.
        if (!QFileInfo::exists(path) || m_files.contains(url)) continue;
        m_files << url;
        m_added.insert(path, referenceDate().addMSecs(qint64(added * 1000)));
    }
}

// An entry exactly as old as the period stays, and so does one without a date. With "1 Day" at
// noon on Tuesday, a file added at noon on Monday is kept and one added a second earlier goes. No
// signal is emitted.
void Shelf::prune() {
    const auto period = keepSeconds();
    if (!period) return;
    const QDateTime cutoff = now().addSecs(-*period);
    QList<QUrl> kept;
    for (const QUrl& url : m_files) {
        const auto it = m_added.constFind(url.path());
        if (it == m_added.constEnd() || *it >= cutoff) kept << url;
    }
    m_files = kept;
    save();
}

void Shelf::save() {
    QJsonArray array;
    for (const QUrl& url : m_files) {
        const QDateTime added = m_added.value(url.path(), now());
        // Milliseconds become fractional seconds, 1500 ms being stored as 1.5; load multiplies by
        // 1000 to get them back.
        array.append(QJsonObject{{"path", url.path()}, {"added", double(referenceDate().msecsTo(added)) / 1000.0}});
    }
    Defaults::shared().set(kItemsKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void Shelf::add(const QList<QUrl>& urls) {
    if (!urls.isEmpty()) Usage::bump(QStringLiteral("Files shelved"));
    bool changed = false;
    for (const QUrl& url : urls) {
        // A file already listed keeps its place and its date. This also holds for an archive or
        // copy written again under the same name.
        if (m_files.contains(url)) continue;
        m_files << url;
        m_added.insert(url.path(), now());
        changed = true;
    }
    save();
    // Emitted once for the whole batch and after saving, so a listener sees the finished list.
    if (changed) emit filesChanged();
}

// Rebuilding each URL from its path strips a query or fragment, so the same file compares equal in
// add's duplicate check. Null data gives an empty list.
QList<QUrl> Shelf::urls(const QMimeData* data) {
    QList<QUrl> out;
    if (!data) return out;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) out << QUrl::fromLocalFile(url.toLocalFile());
    return out;
}

void Shelf::remove(const QUrl& url) {
    const bool changed = m_files.removeAll(url) > 0;
    m_added.remove(url.path());
    save();
    if (changed) emit filesChanged();
}

void Shelf::clear() {
    const bool changed = !m_files.isEmpty();
    m_files.clear();
    m_added.clear();
    save();
    if (changed) emit filesChanged();
}

QString Shelf::archiveName(const QList<QUrl>& urls, const QDateTime& at) {
    if (urls.size() == 1) {
        const QString last = QFileInfo(urls.first().path()).fileName();
        const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
        // Only the last suffix goes, and a leading dot is not taken for one: "notes.tar.gz" gives
        // "notes.tar.zip" and ".profile" gives ".profile.zip".
        return (dot > 0 ? last.left(dot) : last) + QStringLiteral(".zip");
    }
    return QStringLiteral("Archive %1.zip").arg(at.toSecsSinceEpoch());
}

// Uses nothing but its arguments, which lets zip call it on the worker.
bool Shelf::writeArchive(const QList<QUrl>& urls, const QString& path) {
    QList<Entry> entries;
    if (urls.size() == 1 && QFileInfo(urls.first().toLocalFile()).isDir()) {
        addTree(entries, urls.first().toLocalFile(), QString());
    } else {
        QSet<QString> taken;
        for (const QUrl& url : urls) {
            const QFileInfo info(url.toLocalFile());
            // Top-level names must be unique in the archive: of "/a/x.txt" and "/b/x.txt" only the
            // first is packed. Files that have vanished are passed over here too.
            if (!(info.isDir() || info.isFile()) || taken.contains(info.fileName())) continue;
            taken.insert(info.fileName());
            if (info.isDir()) {
                // The folder gets an entry of its own, so an empty one still appears in the
                // archive.
                entries.append({info.fileName(), info.filePath(), true});
                addTree(entries, info.filePath(), info.fileName() + QLatin1Char('/'));
            } else {
                entries.append({info.fileName(), info.filePath(), false});
            }
        }
    }
    // Reached when each file is gone, and also for a single empty folder, whose own entry is not
    // added.
    if (entries.isEmpty()) return false;

    // Written under a name of its own first, so an archive already there survives a failure.
    const QString partial =
        path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part");
    if (!ZipArchive::write(partial, entries)) {
        QFile::remove(partial);
        return false;
    }
    return SaveFile::place(partial, path);
}

void Shelf::zip(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    const QString folder = m_folder.isEmpty() ? Support::dir(QStringLiteral("Shelf")) : m_folder;
    // Folder and name are settled before the job starts, so the time in the name is that of the
    // request, not of the writing.
    const QString path = folder + QLatin1Char('/') + archiveName(urls, now());
    QPointer<Shelf> self(this);
    m_worker->start([self, urls, path] {
        if (!writeArchive(urls, path)) return;
        // The list belongs to the shelf's thread, so the worker queues the add instead of calling
        // it. After a failed write nothing is queued and the list stays as it was.
        QMetaObject::invokeMethod(
            self.data(),
            [self, path] {
                if (self) self->add({QUrl::fromLocalFile(path)});
            },
            Qt::QueuedConnection);
    });
}

// A file that fails at some step is skipped and the rest go on.
void Shelf::convert(const QList<QUrl>& urls, const QByteArray& format, const QString& ext) {
    if (urls.isEmpty()) return;
    const QString folder = m_folder.isEmpty() ? Support::dir(QStringLiteral("Shelf")) : m_folder;
    QPointer<Shelf> self(this);
    m_worker->start([self, urls, format, ext, folder] {
        QList<QUrl> copies;
        for (const QUrl& url : urls) {
            const QString source = url.toLocalFile();
            // Dropped files may be anything: only a plain file of a picture's size is read.
            QByteArray original = ReadFile::bytes(source, ReadFile::kImage);
            // Reading from memory without a file name makes the reader judge the format by
            // content, so a wrong suffix does no harm.
            QBuffer input(&original);
            input.open(QIODevice::ReadOnly);
            QImageReader reader(&input);
            QImage image = reader.read();
            if (image.isNull()) continue;
            const QString last = QFileInfo(source).fileName();
            const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
            const QString target = folder + QLatin1Char('/') + (dot > 0 ? last.left(dot) : last) + '.' + ext;
            // Never write over the file being read.
            const QString own = QFileInfo(source).canonicalFilePath();
            // Canonical paths resolve links, so a target that is a link to the source is caught as
            // well. It happens when a "photo.jpg" lying in the folder is converted to "jpg".
            if (!own.isEmpty() && QFileInfo(target).canonicalFilePath() == own) continue;
            // JPEG stores no transparency, so the picture is laid on white first; otherwise the
            // see-through parts would take on an arbitrary colour.
            if (format.compare("JPEG", Qt::CaseInsensitive) == 0 && image.hasAlphaChannel()) {
                QImage flat(image.size(), QImage::Format_RGB32);
                flat.fill(Qt::white);
                QPainter painter(&flat);
                painter.drawImage(0, 0, image);
                painter.end();
                image = flat;
            }
            // Encoded in memory first, so a failed encoding leaves a file already at the target
            // untouched.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format.constData())) continue;
            if (!SaveFile::write(target, bytes)) continue;
            copies << QUrl::fromLocalFile(target);
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, copies] {
                if (self && !copies.isEmpty()) self->add(copies);
            },
            Qt::QueuedConnection);
    });
}

void Shelf::clearFolder(std::function<void()> done) {
    const QString folder = m_folder.isEmpty() ? Support::dir(QStringLiteral("Shelf")) : m_folder;
    QSet<QString> keep;
    // Gathered before the job starts, because the worker may not read m_files.
    for (const QUrl& url : m_files) keep.insert(QFileInfo(url.toLocalFile()).absoluteFilePath());
    QPointer<Shelf> self(this);
    m_worker->start([self, folder, keep, done = std::move(done)] {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (keep.contains(entry.absoluteFilePath())) continue;
            // isDir answers for what a link points to, so links need the second test: removing
            // recursively through one would empty the folder behind it.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, done] {
                if (self && done) done();
            },
            Qt::QueuedConnection);
    });
}

// The order matters: a job posts its result before it ends, so once the pool is idle the results
// are queued and can be delivered here. Call it on the shelf's own thread.
void Shelf::settle() {
    m_worker->waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
