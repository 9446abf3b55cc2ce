/*
 * Keeps settings as layers of keys and values in memory and writes the stored layer back to an INI
 * file. A read asks the overlay first, then the stored values, then the registered defaults;
 * number and flag reads also pass through a small cache that a generation counter empties. A
 * change notes the old effective value, edits one layer and signals only when the effective value
 * differs. Outside an overlay it also marks the store dirty, so several changes in one event-loop
 * turn share one write. That write is built in a scratch file and checked before its bytes go to
 * the real path.
 */
#include "platform/files/Defaults.h"

#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Far more than every setting the program has.
constexpr qint64 kMaxFileBytes = 8 << 20;

// Two absent values count as equal, an absent and a present one do not. Numbers of different types
// compare by value, so int 1 equals double 1.0; set() therefore compares the type as well.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    return a == b;
}

// QSettings skips many malformed lines silently; a file we wrote never has them.
bool looksLikeIni(const QString& path) {
    const ReadFile::Result f = ReadFile::read(path, kMaxFileBytes);
    if (!f.ok()) return false;
    const QByteArray& bytes = f.bytes;
    // Bytes that are not UTF-8 decode to the replacement character, which encodes to other bytes,
    // so the round trip shows them.
    if (QString::fromUtf8(bytes).toUtf8() != bytes) return false; // not UTF-8
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']')) return false;
            continue;
        }
        // Catches both a line with no "=" (index -1) and one with an empty key (index 0): "=5"
        // fails, "a=" passes.
        if (line.indexOf('=') <= 0) return false;
    }
    return true;
}

// New files and folders are private from the moment they exist: the save's temporary file and
// lock are made by the library with the process's umask, before anyone could chmod them. The
// umask is process-wide, so it is held only for the write.
class PrivateCreation {
public:
    // The mask strips all group and other bits: a file asked for as 0666 is made 0600, a folder
    // asked for as 0777 is made 0700.
    PrivateCreation() : m_before(::umask(077)) {}
    ~PrivateCreation() { ::umask(m_before); }
    PrivateCreation(const PrivateCreation&) = delete;
    PrivateCreation& operator=(const PrivateCreation&) = delete;

private:
    mode_t m_before;
};

// A number read for a bounded key: nullopt for what is no number at all.
std::optional<double> numberOf(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    bool ok = false;
    // Text is trimmed, so " 3.5 " gives 3.5. Infinity counts as a number and is later clamped to a
    // bound; nan does not.
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || std::isnan(d)) return std::nullopt;
    return d;
}

} // namespace

Defaults& Defaults::shared() {
    // Never deleted, so the destructor does not run for this store. Its last pending write rests
    // on the aboutToQuit connection, which the constructor makes only if the application object
    // exists by then.
    static Defaults* instance = new Defaults(standardPath());
    return *instance;
}

QString Defaults::standardPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return base + "/Lumbra/Lumbra.conf";
}

Defaults::Defaults(const QString& filePath, QObject* parent) : QObject(parent), m_path(filePath) {
    load();
    if (auto* app = QCoreApplication::instance()) connect(app, &QCoreApplication::aboutToQuit, this, &Defaults::sync);
}

// A queued single-shot call dies with its receiver, so a pending write has to be made here.
Defaults::~Defaults() { sync(); }

void Defaults::schedulePersist() {
    if (m_path.isEmpty()) return;
    // Without an application there is no event loop to run the timer, so the write is made at
    // once.
    if (!QCoreApplication::instance()) {
        persist();
        return;
    }
    // The flag stands for a timer already queued: ten set() calls in one turn queue one sync().
    if (m_dirty) return;
    m_dirty = true;
    QTimer::singleShot(0, this, &Defaults::sync);
}

void Defaults::sync() {
    if (!m_dirty) return;
    // Cleared before the write, because persist() may emit saveFailed and a slot that changes a
    // setting there must be able to queue a new write. A failed write is not repeated by itself;
    // the values stay in memory and go out with the next change.
    m_dirty = false;
    persist();
}

void Defaults::load() {
    m_stored.clear();
    ++m_generation;
    // A file that does not exist yet is no problem to report: the store just starts empty.
    if (m_path.isEmpty() || !QFileInfo::exists(m_path)) return;
    // Checked before the library opens it: a pipe there would hold the start, a device fill memory.
    std::optional<QSettings> file;
    if (looksLikeIni(m_path)) file.emplace(m_path, QSettings::IniFormat);
    if (!file || file->status() != QSettings::NoError) {
        // Keep the damaged copy for the user and start from the defaults.
        const QString aside = m_path + ".corrupt-" + QDateTime::currentDateTimeUtc().toString("yyyyMMdd-HHmmss");
        // QFile::rename does not overwrite, so if a copy with the same second in its name is
        // already there, the move fails and the other branch keeps the file in place.
        if (QFile::rename(m_path, aside)) {
            m_loadProblem = QStringLiteral("The settings file could not be read; a copy was kept at %1").arg(aside);
        } else {
            // Nowhere to keep it: it stays the only copy, so nothing may write over it.
            m_keepFile = true;
            m_loadProblem = QStringLiteral("The settings file %1 could not be read or moved aside; it is left as it "
                                           "is and changes are not saved")
                                .arg(m_path);
        }
        return;
    }
    for (const QString& key : file->allKeys()) m_stored.insert(key, file->value(key));
}

void Defaults::persist() {
    if (m_path.isEmpty()) return;
    QString reason;
    if (writeFile(&reason)) {
        m_saveProblem.clear();
        return;
    }
    // The old reason doubles as the mark of a running series of failures, so writeFile() must give
    // a non-empty reason whenever it returns false. Later failures update the reason silently; a
    // success clears it and the next failure is announced again.
    const bool first = m_saveProblem.isEmpty();
    m_saveProblem = reason;
    if (!first) return;
    qWarning("Settings can't be saved: %s", qPrintable(reason));
    emit saveFailed(reason);
}

bool Defaults::writeFile(QString* reason) const {
    if (m_keepFile) {
        *reason = QStringLiteral("%1 could not be read and is kept as it is").arg(m_path);
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    // Made before mkpath so that new folders are covered too, and held until the function returns,
    // which takes in the scratch file, the library's lock and the final save.
    const PrivateCreation privately;
    if (!QDir().mkpath(folder)) {
        *reason = QStringLiteral("the folder %1 could not be made").arg(folder);
        return false;
    }
    // The library writes the text to a scratch file of ours, which is checked whole before the
    // one save routine puts it in place: the library's own save may report a cut-short file as
    // written when the disk fills up.
    QTemporaryFile scratch(folder + QStringLiteral("/.settings-XXXXXX.ini"));
    if (!scratch.open()) {
        *reason = QStringLiteral("%1 could not be written: %2").arg(m_path, scratch.errorString());
        return false;
    }
    // The file itself stays on disk under its name until the scratch object is destroyed, which
    // cleans up on every return below.
    scratch.close();
    const QString scratchPath = scratch.fileName();
    QSettings::Status status;
    {
        // The inner block destroys the settings object before the text is read back. The explicit
        // sync() comes before status(), so that the status covers the write.
        QSettings file(scratchPath, QSettings::IniFormat);
        file.clear();
        for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it) file.setValue(it.key(), it.value());
        file.sync();
        status = file.status();
    }
    QFile::remove(scratchPath + QStringLiteral(".lock"));
    const ReadFile::Result text = ReadFile::read(scratchPath, kMaxFileBytes);
    // Every key is on a line of its own (line breaks in values are escaped) that ends in a line
    // feed: a cut anywhere loses a key or the last line feed. Counted in the bytes, since the
    // library would answer from what it remembers writing.
    qsizetype keyLines = 0;
    // "[General]", "a=1" and "b=2", each ended by a line feed, split into four pieces: the section
    // and the empty tail are skipped, leaving 2 for two stored keys. Cut after "b=", the count is
    // still 2, but the missing last line feed gives it away.
    for (const QByteArray& line : text.bytes.split('\n'))
        if (!line.isEmpty() && !line.startsWith('[')) ++keyLines;
    // Empty text passes only when nothing is stored, since the count must still match.
    const bool whole = status == QSettings::NoError && text.ok() &&
                       (text.bytes.isEmpty() || text.bytes.endsWith('\n')) && keyLines == m_stored.size();
    if (!whole) {
        // The library does not say why; a disk with no room left is the usual cause.
        struct statvfs disk {};
        // f_bavail counts the blocks open to ordinary users, so space reserved for root does not
        // hide a full disk. If the query itself fails, the general message is used.
        const bool full = ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 && disk.f_bavail == 0;
        *reason = full ? QStringLiteral("%1 could not be written: there is no space left on the disk").arg(m_path)
                       : QStringLiteral("%1 could not be written").arg(m_path);
        return false;
    }
    QString why;
    // Saves the very bytes that were checked, not a second reading of the scratch file.
    if (!SaveFile::writePrivate(m_path, text.bytes, &why)) {
        *reason = QStringLiteral("%1 could not be written: %2").arg(m_path, why);
        return false;
    }
    return true;
}

// All old values are taken before the first insert and signals go out after the last, so a slot
// sees the whole new set. A key with a stored value stays silent, as its new default is hidden.
void Defaults::registerDefaults(const QVariantMap& values) {
    QHash<QString, QVariant> before;
    for (auto it = values.cbegin(); it != values.cend(); ++it) before.insert(it.key(), object(it.key()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) m_registered.insert(it.key(), it.value());
    for (auto it = before.cbegin(); it != before.cend(); ++it) emitIfChanged(it.key(), it.value());
}

void Defaults::registerBounds(const QHash<QString, Bounds>& bounds) {
    // std::clamp in typed() needs min <= max, and this test is what ensures it. A rejected pair
    // leaves earlier bounds of that key in force.
    for (auto it = bounds.cbegin(); it != bounds.cend(); ++it)
        if (it->min <= it->max) m_bounds.insert(it.key(), it.value()); // nan or crossed bounds: none
    // Bounds alter typed reads without any changed signal, so the cached numbers have to be
    // dropped here.
    ++m_generation;
}

QVariant Defaults::storedValue(const QString& key, bool* found) const {
    if (m_overlayActive) {
        auto o = m_overlay.constFind(key);
        if (o != m_overlay.cend()) {
            *found = true;
            return *o;
        }
        // A key removed in the overlay must not fall through to the stored layer: with 5 stored
        // and 3 registered, object() then gives 3.
        if (m_overlayRemoved.contains(key)) {
            *found = false;
            return {};
        }
    }
    auto s = m_stored.constFind(key);
    *found = s != m_stored.cend();
    return *found ? *s : QVariant();
}

QVariant Defaults::object(const QString& key) const {
    bool found = false;
    QVariant v = storedValue(key, &found);
    if (found) return v;
    return m_registered.value(key);
}

bool Defaults::contains(const QString& key) const { return hasStored(key) || m_registered.contains(key); }

bool Defaults::hasStored(const QString& key) const {
    bool found = false;
    storedValue(key, &found);
    return found;
}

bool Defaults::toBool(const QVariant& v) {
    if (!v.isValid()) return false;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == "true" || s == "yes") return true;
        if (s == "false" || s == "no" || s.isEmpty()) return false;
        bool ok = false;
        const double d = s.toDouble(&ok);
        // Other text counts as true only when it is a non-zero number: "2" is true, while "0" and
        // "on" are false.
        return ok && d != 0;
    }
    default:
        if (v.canConvert<double>()) return v.toDouble() != 0;
        return false;
    }
}

double Defaults::toDouble(const QVariant& v) {
    if (!v.isValid()) return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // A switch reloaded from the file as text thus reads as 1, like the bool in memory;
        // "false" fails to parse and gives 0.
        if (s == "true") return 1;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? d : 0;
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

// Each key has one slot, picked by its text address: 0x1010 shifted by 4 is 257, and 257 % 64 is
// slot 1. Keys that share a slot overwrite each other, which costs only a new lookup, so the
// returned reference holds just until the next typed read. Reads write to the table although they
// are const, so they belong on one thread.
const Defaults::FastEntry& Defaults::typed(const QString& key) const {
    const auto slot = (reinterpret_cast<quintptr>(key.constData()) >> 4) % m_fast.size();
    FastEntry& e = m_fast[slot];
    if (e.generation == m_generation && e.key.constData() == key.constData() && e.key.size() == key.size()) return e;
    const QVariant v = object(key);
    e.key = key;
    e.generation = m_generation;
    e.number = toDouble(v);
    e.flag = toBool(v);
    if (const auto b = m_bounds.constFind(key); b != m_bounds.cend()) {
        // A value the control could not have set: clamped, or the default when it is no number.
        auto number = numberOf(v);
        if (!number) number = numberOf(m_registered.value(key));
        // With bounds 10 to 50 and a registered 20, a stored "80" reads as 50 and "abc" as 20.
        // With no usable default either, 0 is clamped to 10. Only the number is bounded, not the
        // flag.
        e.number = std::clamp(number.value_or(0), b->min, b->max);
    }
    return e;
}

bool Defaults::boolValue(const QString& key) const { return typed(key).flag; }

double Defaults::doubleValue(const QString& key) const { return typed(key).number; }

qint64 Defaults::integer(const QString& key) const {
    const double d = doubleValue(key);
    // Converting infinity or nan to an integer is undefined, so both read as 0. Other values are
    // cut toward zero: -2.7 gives -2.
    if (!std::isfinite(d)) return 0;
    return qint64(std::trunc(d));
}

std::optional<QString> Defaults::string(const QString& key) const {
    const QVariant v = object(key);
    if (!v.isValid()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool: return v.toString();
    // The INI reader turns an unquoted value with commas into a list, so it is joined again to
    // read as text.
    case QMetaType::QStringList: return v.toStringList().join(',');
    default: return std::nullopt;
    }
}

QString Defaults::stringOr(const QString& key, const QString& fallback) const { return string(key).value_or(fallback); }

QStringList Defaults::commaList(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QStringList) {
        QStringList out;
        for (const QString& s : v.toStringList())
            if (!s.isEmpty()) out << s;
        return out;
    }
    return string(key).value_or(QString()).split(',', Qt::SkipEmptyParts);
}

QVariantMap Defaults::map(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QVariantMap) return v.toMap();
    if (v.typeId() == QMetaType::QVariantHash) {
        QVariantMap out;
        const auto h = v.toHash();
        for (auto it = h.cbegin(); it != h.cend(); ++it) out.insert(it.key(), it.value());
        return out;
    }
    return {};
}

void Defaults::emitIfChanged(const QString& key, const QVariant& before) {
    // The cache must go stale before the signal, or a slot using a typed read would get the old
    // number.
    forget(key);
    if (!sameValue(before, object(key))) emit changed(key);
}

void Defaults::set(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    const QVariant before = object(key);
    if (m_overlayActive) {
        m_overlay.insert(key, value);
        m_overlayRemoved.remove(key);
    } else {
        const auto it = m_stored.constFind(key);
        // An equal value of another type is still stored and written, but brings no signal.
        // Storing a value equal to the registered default behaves the same way.
        if (it != m_stored.cend() && sameValue(*it, value) && it->typeId() == value.typeId()) return;
        m_stored.insert(key, value);
        schedulePersist();
    }
    emitIfChanged(key, before);
}

void Defaults::remove(const QString& key) {
    const QVariant before = object(key);
    if (m_overlayActive) {
        m_overlay.remove(key);
        // Recorded even when the key is not stored. set() and remove() keep a key in at most one
        // of the two overlay sets.
        m_overlayRemoved.insert(key);
    } else {
        if (!m_stored.contains(key)) return;
        m_stored.remove(key);
        schedulePersist();
    }
    emitIfChanged(key, before);
}

QVariantMap Defaults::snapshot() const {
    QVariantMap out = m_stored;
    if (m_overlayActive) {
        for (const QString& k : m_overlayRemoved) out.remove(k);
        for (auto it = m_overlay.cbegin(); it != m_overlay.cend(); ++it) out.insert(it.key(), it.value());
    }
    return out;
}

void Defaults::restore(const QVariantMap& stored) {
    const QVariantMap current = snapshot();
    QSet<QString> keys;
    for (auto it = current.cbegin(); it != current.cend(); ++it) keys.insert(it.key());
    // The union is needed so that keys about to vanish are reported as well as those that arrive.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) keys.insert(it.key());
    QHash<QString, QVariant> before;
    for (const QString& k : keys) before.insert(k, object(k));
    if (m_overlayActive) {
        m_overlay = stored;
        m_overlayRemoved.clear();
        // With a and b stored and only a in the given map, b is marked removed; otherwise its
        // stored value would show through the overlay.
        for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it)
            if (!stored.contains(it.key())) m_overlayRemoved.insert(it.key());
    } else {
        m_stored = stored;
        schedulePersist();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) emitIfChanged(it.key(), it.value());
}

void Defaults::clearAllBut(const QStringList& keep) {
    QVariantMap kept;
    const QVariantMap current = snapshot();
    // Kept keys that have no stored value are skipped, so registered defaults are not copied into
    // the store.
    for (const QString& k : keep) {
        auto it = current.constFind(k);
        if (it != current.cend()) kept.insert(k, *it);
    }
    restore(kept);
}

void Defaults::beginOverlay() {
    if (m_overlayActive) return;
    // Pending changes from before the overlay are written first, so no write is left waiting while
    // it is active. Overlays do not nest: a second begin is ignored and the first end closes it.
    sync();
    m_overlayActive = true;
    m_overlay.clear();
    m_overlayRemoved.clear();
}

void Defaults::endOverlay() {
    if (!m_overlayActive) return;
    QHash<QString, QVariant> before;
    // Old values must be read while the overlay still answers. With 5 stored, an overlay value of
    // 9 brings a signal at the end, and one of 5 does not.
    for (auto it = m_overlay.cbegin(); it != m_overlay.cend(); ++it) before.insert(it.key(), object(it.key()));
    for (const QString& k : m_overlayRemoved) before.insert(k, object(k));
    m_overlayActive = false;
    m_overlay.clear();
    m_overlayRemoved.clear();
    for (auto it = before.cbegin(); it != before.cend(); ++it) emitIfChanged(it.key(), it.value());
}

CoalescedChanges::CoalescedChanges(Defaults& defaults, QObject* parent) : QObject(parent) {
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        // A set, so a key changed several times in one turn is reported once.
        m_pending.insert(key);
        if (m_scheduled) return;
        m_scheduled = true;
        QTimer::singleShot(0, this, &CoalescedChanges::flush);
    });
}

void CoalescedChanges::flush() {
    // The flag and the pending keys are both reset before the signal, so a slot that changes a
    // setting queues a fresh flush. After a direct call the queued timer still fires, and returns
    // at once if nothing new has come in.
    m_scheduled = false;
    if (m_pending.isEmpty()) return;
    const QSet<QString> keys = std::exchange(m_pending, {});
    emit fired(keys);
}
