/*
 * Converts clips to JSON and back, and reads and writes the history file and the image files
 * beside it. Loading at start-up and a plain read share the same decoder but differ on failure:
 * the read leaves the file alone, while the load may move it aside. Image names pass one check,
 * both when a history is decoded and when a path is built from a name.
 */
#include "clipboard/ClipHistory.h"

#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace {

// Dates are seconds since the start of 2001 (UTC).
const QDateTime& referenceDate() {
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

// An optional text field: absent or null is none; any other type spoils the entry.
bool optionalText(const QJsonObject& o, const char* key, std::optional<QString>* out) {
    const QJsonValue v = o.value(QLatin1String(key));
    // The output is left as it was, which for a fresh clip means none.
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) return false;
    *out = v.toString();
    return true;
}

QString upperUuid(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

namespace ClipHistory {
bool isImageFileName(const QString& name);
}

namespace {

// Needs an id, a pinned flag and a date of the right JSON types; the text fields may be missing.
// Any failure gives none, which makes decode() reject the whole array.
std::optional<Clip> decodeClip(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value("id"), pinned = o.value("pinned"), date = o.value("date");
    if (!id.isString() || !pinned.isBool() || !date.isDouble()) return std::nullopt;
    const QString idText = id.toString();
    const QUuid uuid = QUuid::fromString(idText);
    // The parser also takes an id in braces; the length admits just the plain form, 32 digits and
    // 4 hyphens.
    if (idText.size() != 36 || uuid.isNull()) return std::nullopt;
    const double seconds = date.toDouble();
    if (!std::isfinite(seconds)) return std::nullopt;
    Clip clip;
    clip.id = uuid;
    clip.pinned = pinned.toBool();
    // Rounded, not cut, so a product such as 1000.9999 becomes 1001 ms and a date written by
    // encode() comes back to the same millisecond.
    clip.date = referenceDate().addMSecs(qint64(std::llround(seconds * 1000)));
    if (!optionalText(o, "text", &clip.text) || !optionalText(o, "imageFile", &clip.imageFile) ||
        !optionalText(o, "app", &clip.app) || !optionalText(o, "name", &clip.name) ||
        !optionalText(o, "ocr", &clip.ocr))
        return std::nullopt;
    if (clip.imageFile && !ClipHistory::isImageFileName(*clip.imageFile)) clip.imageFile.reset();
    return clip;
}

} // namespace

namespace ClipHistory {

QString dir() { return Support::dir(QStringLiteral("Clips")); }

QString file() { return dir() + "/history.json"; }

std::optional<QList<Clip>> decode(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Empty input is a parse error and gives none, while "[]" gives an empty list; callers can
    // tell the two apart.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    QList<Clip> clips;
    for (const QJsonValue& entry : doc.array()) {
        auto clip = decodeClip(entry);
        if (!clip) return std::nullopt;
        clips << *clip;
    }
    return clips;
}

std::optional<QList<Clip>> read() {
    const ReadFile::Result f = ReadFile::read(file(), ReadFile::kHistory);
    if (!f.ok()) return std::nullopt;
    return decode(f.bytes);
}

QByteArray encode(const QList<Clip>& clips) {
    QJsonArray array;
    for (const Clip& clip : clips) {
        QJsonObject o;
        o.insert("id", upperUuid(clip.id));
        // Skips only a field that is none. An empty string is written as "" and so stays distinct
        // from an absent field when read back.
        const auto put = [&o](const char* key, const std::optional<QString>& value) {
            if (value) o.insert(QLatin1String(key), *value);
        };
        put("text", clip.text);
        put("imageFile", clip.imageFile);
        put("app", clip.app);
        o.insert("pinned", clip.pinned);
        // 1500 ms after the reference date is written as 1.5; a date before 2001 becomes negative,
        // which decoding accepts.
        o.insert("date", double(referenceDate().msecsTo(clip.date)) / 1000.0);
        put("name", clip.name);
        put("ocr", clip.ocr);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

bool write(const QList<Clip>& clips, QString* why) { return SaveFile::writePrivate(file(), encode(clips), why); }

bool remove() { return QFile::remove(file()); }

// Sorts the outcome by what the next save may do. A missing file or one that cannot be read stays
// untouched, and a good one returns its clips. What is left, a failed decode or another read
// failure, falls through to the rename at the end.
Loaded load() {
    const ReadFile::Result f = ReadFile::read(file(), ReadFile::kHistory);
    // The default result is Missing with no clips.
    if (f.status == ReadFile::Status::Missing) return {};
    // A pipe or a device in its place holds no history to keep; the next save puts a file there.
    if (f.status == ReadFile::Status::NotRegular || f.status == ReadFile::Status::Unreadable)
        return {Load::Unreadable, {}};
    // Too large to read is set aside like one that does not decode: the next save must not
    // replace what it may hold.
    if (f.ok())
        if (auto clips = decode(f.bytes)) return {Load::Loaded, *clips};
    const QString aside = file() + QStringLiteral(".bad");
    // QFile::rename does not overwrite, so an older copy has to go first.
    QFile::remove(aside);
    QFile::rename(file(), aside);
    return {Load::SetAside, {}};
}

QString newImageFile() { return upperUuid(QUuid::createUuid()) + QStringLiteral(".png"); }

// Accepts upper-case digits only, matching what newImageFile() produces.
bool isImageFileName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$"));
    // The snapshot run's sample image has a fixed name of its own.
    return pattern.match(name).hasMatch() || name == QLatin1String("snapshot-sample.png");
}

// The one place where an image name becomes a path. Writing and removing both go through it, so a
// refused name yields an empty path and they return false before touching the disk.
QString imagePath(const QString& name) { return isImageFileName(name) ? dir() + u'/' + name : QString(); }

bool writeImage(const QString& name, const QByteArray& png) {
    const QString path = imagePath(name);
    return !path.isEmpty() && SaveFile::writePrivate(path, png);
}

bool removeImage(const QString& name) {
    const QString path = imagePath(name);
    return !path.isEmpty() && QFile::remove(path);
}

} // namespace ClipHistory
