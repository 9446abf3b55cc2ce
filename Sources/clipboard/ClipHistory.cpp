#include "clipboard/ClipHistory.h"

#include "platform/Support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) return false;
    *out = v.toString();
    return true;
}

std::optional<Clip> decodeClip(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value("id"), pinned = o.value("pinned"), date = o.value("date");
    if (!id.isString() || !pinned.isBool() || !date.isDouble()) return std::nullopt;
    const QString idText = id.toString();
    const QUuid uuid = QUuid::fromString(idText);
    if (idText.size() != 36 || uuid.isNull()) return std::nullopt;
    const double seconds = date.toDouble();
    if (!std::isfinite(seconds)) return std::nullopt;
    Clip clip;
    clip.id = uuid;
    clip.pinned = pinned.toBool();
    clip.date = referenceDate().addMSecs(qint64(std::llround(seconds * 1000)));
    if (!optionalText(o, "text", &clip.text) || !optionalText(o, "imageFile", &clip.imageFile) ||
        !optionalText(o, "app", &clip.app) || !optionalText(o, "name", &clip.name) ||
        !optionalText(o, "ocr", &clip.ocr))
        return std::nullopt;
    return clip;
}

} // namespace

namespace ClipHistory {

QString dir() { return Support::dir(QStringLiteral("Clips")); }

QString file() { return dir() + "/history.json"; }

std::optional<QList<Clip>> decode(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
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
    QFile f(file());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return decode(f.readAll());
}

} // namespace ClipHistory
