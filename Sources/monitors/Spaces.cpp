/*
 * Turns the desktop state into one dictionary per display and answers questions about the current
 * Space from those dictionaries alone. The overloads that take a display touch nothing outside
 * their arguments. Those without arguments take the desktop state, the screen names and the
 * pointer's position afresh, pick one dictionary through display() and pass it on. Data of the
 * wrong type reads as missing, so each answer has a fallback.
 */
#include "monitors/Spaces.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace Spaces {

namespace {

const QString kIdentifier = QStringLiteral("Display Identifier");
const QString kCurrent = QStringLiteral("Current Space");
const QString kSpaces = QStringLiteral("Spaces");
const QString kId = QStringLiteral("ManagedSpaceID");
const QString kType = QStringLiteral("type");
// Full-screen Spaces get ids of their own, apart from the desktops' 1, 2, 3...
constexpr qint64 kFullScreenIds = 1 << 20;

// Takes only the four integer types. A missing key gives an invalid variant and so nothing, and a
// number held as text or as a double is not converted.
std::optional<qint64> integer(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return v.toLongLong();
    default: return std::nullopt;
    }
}

QVariantMap space(qint64 id, int type) { return {{kId, id}, {kType, type}}; }

std::optional<QVariantMap> currentSpace(const std::optional<QVariantMap>& display) {
    if (!display) return std::nullopt;
    const QVariant v = display->value(kCurrent);
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return v.toMap();
}

} // namespace

// With three desktops, index 1 current and a full-screen window, the ids are 1, 2, 1048577, 3 and
// the current Space is 1048577.
QList<QVariantMap> displays(const std::optional<Desktops::State>& state, const QStringList& displayNames) {
    if (!state || state->count == 0) return {};
    QVariantList list;
    QVariantMap current;
    for (quint32 i = 0; i < state->count; ++i) {
        const QVariantMap desktop = space(qint64(i) + 1, 0);
        list << desktop;
        // If no index matches, `current` stays empty and currentName() answers "Desktop 1".
        if (i != state->current) continue;
        current = desktop;
        if (state->fullScreen) {
            current = space(kFullScreenIds + i, kFullScreenType);
            list << current;
        }
    }
    QList<QVariantMap> out;
    // Without names there is still one dictionary, with no identifier, which display() finds when
    // asked for none.
    for (const QString& name : displayNames.isEmpty() ? QStringList{QString()} : displayNames) {
        QVariantMap d{{kCurrent, current}, {kSpaces, list}};
        if (!name.isEmpty()) d.insert(kIdentifier, name);
        out << d;
    }
    return out;
}

std::optional<QVariantMap> display(const QList<QVariantMap>& displays, const std::optional<QString>& identifier) {
    for (const QVariantMap& d : displays) {
        const QVariant id = d.value(kIdentifier);
        const bool text = id.typeId() == QMetaType::QString;
        if (identifier ? (text && id.toString() == *identifier) : !text) return d;
    }
    if (displays.isEmpty()) return std::nullopt;
    return displays.first();
}

QList<QVariantMap> spaces(const std::optional<QVariantMap>& display) {
    if (!display) return {};
    const QVariant v = display->value(kSpaces);
    if (v.typeId() != QMetaType::QVariantList) return {};
    QList<QVariantMap> out;
    for (const QVariant& item : v.toList()) {
        // One bad entry empties the whole list: skipping it would shift the numbers of the
        // desktops after it.
        if (item.typeId() != QMetaType::QVariantMap) return {};
        out << item.toMap();
    }
    return out;
}

QString currentName(const std::optional<QVariantMap>& display) {
    const std::optional<QVariantMap> current = currentSpace(display);
    const std::optional<qint64> id = current ? integer(current->value(kId)) : std::nullopt;
    if (!id) return QStringLiteral("Desktop 1");
    int number = 0;
    for (const QVariantMap& s : spaces(display)) {
        // Passed over before counting, so in the ids 1, 2, 1048577, 3 the last is still "Desktop
        // 3".
        if (integer(s.value(kType)) == kFullScreenType) continue;
        ++number;
        if (integer(s.value(kId)) == id) return QStringLiteral("Desktop %1").arg(number);
    }
    // Reached when the current Space is full-screen, since the loop skips its entry, or when its
    // id is not in the list.
    return QStringLiteral("Desktop");
}

bool currentIsFullScreen(const std::optional<QVariantMap>& display) {
    const std::optional<QVariantMap> current = currentSpace(display);
    return current && integer(current->value(kType)) == kFullScreenType;
}

std::optional<QVariantMap> display() {
    QStringList names;
    for (const QScreen* s : QGuiApplication::screens()) names << s->name();
    std::optional<QString> under;
    // With the pointer on no screen `under` stays empty, and display() falls back on the first
    // one.
    if (const QScreen* s = QGuiApplication::screenAt(QCursor::pos())) under = s->name();
    return display(displays(Desktops::state(), names), under);
}

QList<QVariantMap> spaces() { return spaces(display()); }
QString currentName() { return currentName(display()); }
bool currentIsFullScreen() { return currentIsFullScreen(display()); }

} // namespace Spaces
