#include "platform/files/CalendarStore.h"

#include "platform/base/EngineModule.h"
#include "platform/files/CalendarFilesModule.h"
#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <sys/stat.h>

#include <atomic>
#include <functional>

namespace CalendarStore {

namespace {

// The iCalendar text itself is read by the calendar files' module, opened with the first file or
// list there is to parse: a folder without calendars never maps it.
const CalendarFilesTable* files() {
    const auto* t = static_cast<const CalendarFilesTable*>(
        EngineModule::table(QStringLiteral("calendar_files"), CalendarFilesTable::kVersion));
    static std::atomic<bool> told{false};
    if (!t && !told.exchange(true))
        qWarning("No calendar file is read: %s", qPrintable(EngineModule::failure(QStringLiteral("calendar_files"))));
    return t;
}

QColor greyColor() { return QColor(142, 142, 147); }

// "#RRGGBB", "#RRGGBBAA" (as some clients write) or a CSS colour name.
QColor parseColor(const QString& value) {
    QString v = value.trimmed();
    if (v.startsWith('#') && v.size() == 9) v = v.left(7);
    const QColor c = QColor::fromString(v);
    return c.isValid() ? c : greyColor();
}

// Only a plain file of a calendar's size: a link to a device or a pipe is no calendar.
QByteArray readAll(const QString& path, bool* ok) {
    ReadFile::Result file = ReadFile::read(path, ReadFile::kCalendar);
    *ok = file.ok();
    return std::move(file.bytes);
}

Calendar describe(const QFileInfo& info, const CalendarFilesTable::Parsed& parsed, const Stamp& stamp) {
    Calendar cal;
    cal.id = info.fileName();
    cal.path = info.absoluteFilePath();
    cal.title = parsed.name;
    if (cal.title.isEmpty()) cal.title = info.completeBaseName();
    cal.color = parsed.color        ? parseColor(*parsed.color)
                : parsed.appleColor ? parseColor(*parsed.appleColor)
                                    : greyColor();
    cal.hasEvents = parsed.hasEvents;
    cal.hasTodos = parsed.hasTodos;
    cal.writable = parsed.clean;
    cal.stamp = stamp;
    return cal;
}

} // namespace

// A parsed calendar, released through the module that made it; none for an empty list.
struct Folder::File {
    const CalendarFilesTable* table = nullptr;
    void* root = nullptr;
    ~File() {
        if (root) table->release(root);
    }
};

Folder::~Folder() = default;

Stamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
}

bool readable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool create(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::shared_ptr<const Folder> read(const QString& folder, const Budget& budget) {
    auto out = std::shared_ptr<Folder>(new Folder);
    out->m_path = folder;
    out->m_budget = budget;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : entries) {
        const Stamp stamp = stampOf(info.absoluteFilePath());
        bool ok = false;
        const QByteArray data = readAll(info.absoluteFilePath(), &ok);
        if (!ok || data.trimmed().isEmpty()) continue;
        const CalendarFilesTable* table = files();
        if (!table) break;
        const CalendarFilesTable::Parsed parsed = table->parse(data);
        if (!parsed.root) continue;
        out->m_calendars << describe(info, parsed, stamp);
        auto file = std::make_unique<Folder::File>();
        file->table = table;
        file->root = parsed.root;
        out->m_files.push_back(std::move(file));
    }
    return out;
}

std::shared_ptr<const Folder> fromSources(const QList<Source>& sources, const Budget& budget) {
    auto out = std::shared_ptr<Folder>(new Folder);
    out->m_budget = budget;
    for (const Source& source : sources) {
        QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
        for (const QByteArray& c : source.components) {
            data += c;
            if (!c.endsWith('\n')) data += "\r\n";
        }
        data += "END:VCALENDAR\r\n";
        // An empty list is a calendar with nothing in it; only lists with entries need the module.
        const CalendarFilesTable* table = source.components.isEmpty() ? nullptr : files();
        if (!table && !source.components.isEmpty()) break;
        const CalendarFilesTable::Parsed parsed = table ? table->parse(data) : CalendarFilesTable::Parsed{};
        if (table && !parsed.root) continue;
        Calendar cal;
        cal.id = source.id;
        cal.title = source.title;
        cal.color = source.color.isValid() ? source.color : greyColor();
        cal.hasEvents = parsed.hasEvents;
        cal.hasTodos = parsed.hasTodos;
        out->m_calendars << cal;
        auto file = std::make_unique<Folder::File>();
        file->table = table;
        file->root = parsed.root;
        out->m_files.push_back(std::move(file));
    }
    return out;
}

std::optional<Calendar> Folder::calendar(const QString& id) const {
    for (const Calendar& c : m_calendars)
        if (c.id == id) return c;
    return std::nullopt;
}

namespace {
bool overlaps(const QDateTime& s, const QDateTime& e, const QDateTime& from, const QDateTime& to) {
    return s < to && (e > from || (e == s && s >= from));
}
} // namespace

QList<Occurrence> Folder::occurrences(const QDateTime& from, const QDateTime& to, const QSet<QString>& hidden) const {
    if (!covers(from, to)) m_expanded = expand(from, to.addDays(1));
    return ready(from, to, hidden);
}

bool Folder::covers(const QDateTime& from, const QDateTime& to) const {
    return m_expanded && from >= m_expanded->from && to <= m_expanded->to;
}

QList<Occurrence> Folder::ready(const QDateTime& from, const QDateTime& to, const QSet<QString>& hidden) const {
    QList<Occurrence> out;
    if (!m_expanded) return out;
    for (const Occurrence& o : m_expanded->list)
        if (!hidden.contains(o.calendarId) && overlaps(o.start, o.end, from, to)) out << o;
    return out;
}

Folder::Expanded Folder::expand(const QDateTime& from, const QDateTime& to) const {
    Expanded result{from, to, {}, {}};
    for (size_t i = 0; i < m_files.size(); ++i) {
        const Calendar& cal = m_calendars[qsizetype(i)];
        const File& file = *m_files[i];
        if (file.root && file.table->expand(file.root, cal.id, from, to, m_budget, result.list))
            result.stopped << cal.id;
    }
    return result;
}

QList<Todo> Folder::todos() const {
    QList<Todo> out;
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i]->root) out << m_files[i]->table->todos(m_files[i]->root, m_calendars[qsizetype(i)].id);
    return out;
}

namespace {

// Reads the file afresh, lets `change` edit its text and writes it back whole, unless the file
// moved on since the caller's stamp or did not parse cleanly. A file that is not there yet is
// handed on as none.
WriteResult
rewrite(const QString& path, const Stamp& expected,
        const std::function<CalendarFilesTable::Edit(const CalendarFilesTable&, const QByteArray*)>& change) {
    const Stamp now = stampOf(path);
    if (!(now == expected)) return WriteResult::Changed;
    QByteArray data;
    if (now.modifiedNs >= 0) {
        bool ok = false;
        data = readAll(path, &ok);
        if (!ok) return WriteResult::Failed;
        if (data.trimmed().isEmpty()) return WriteResult::Unparsable;
    }
    const CalendarFilesTable* table = files();
    if (!table) return WriteResult::Failed;
    const CalendarFilesTable::Edit edit = change(*table, now.modifiedNs < 0 ? nullptr : &data);
    if (edit.result != WriteResult::Saved) return edit.result;

    // Someone wrote the file while this change was being made: theirs stays.
    if (!(stampOf(path) == expected)) return WriteResult::Changed;
    return SaveFile::writePrivate(path, edit.bytes) ? WriteResult::Saved : WriteResult::Failed;
}

} // namespace

WriteResult addTodo(const QString& path, const Stamp& expected, const NewTodo& todo) {
    const QString title = QFileInfo(path).completeBaseName();
    return rewrite(path, expected, [&](const CalendarFilesTable& table, const QByteArray* existing) {
        return table.addTodo(existing, title, todo);
    });
}

QByteArray todoText(const NewTodo& todo) {
    const CalendarFilesTable* table = files();
    return table ? table->todoText(todo) : QByteArray();
}

WriteResult completeTodo(const QString& path, const Stamp& expected, const QString& uid, const QDateTime& when) {
    if (expected.modifiedNs < 0) return WriteResult::Missing;
    return rewrite(path, expected, [&](const CalendarFilesTable& table, const QByteArray* existing) {
        return table.completeTodo(*existing, uid, when);
    });
}

Watch::Watch(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_watcher(new QFileSystemWatcher(this)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(250);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        track();
        emit changed();
    });
    const auto poke = [this](const QString&) { m_settle.start(); };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, poke);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, poke);
    track();
}

void Watch::rewatch() { track(); }

// The folder and every calendar file: an editor that writes in place changes no folder entry.
void Watch::track() {
    if (!m_watcher->directories().contains(m_folder) && QFileInfo(m_folder).isDir()) m_watcher->addPath(m_folder);
    QStringList wanted;
    for (const QFileInfo& info : QDir(m_folder).entryInfoList({QStringLiteral("*.ics")}, QDir::Files))
        wanted << info.absoluteFilePath();
    const QStringList watched = m_watcher->files();
    for (const QString& f : watched)
        if (!wanted.contains(f)) m_watcher->removePath(f);
    for (const QString& f : wanted)
        if (!watched.contains(f)) m_watcher->addPath(f);
}

} // namespace CalendarStore
