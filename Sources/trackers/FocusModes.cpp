#include "trackers/FocusModes.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/session/FocusSource.h"

#include <QJsonArray>
#include <algorithm>

namespace {

// The first element of "data", when it is an object; an empty object otherwise.
std::optional<QJsonObject> firstData(const QJsonObject& json) {
    const QJsonValue data = json.value(QStringLiteral("data"));
    if (!data.isArray()) return std::nullopt;
    const QJsonArray items = data.toArray();
    if (items.isEmpty() || !items.first().isObject()) return std::nullopt;
    return items.first().toObject();
}

} // namespace

FocusModes& FocusModes::shared() {
    static auto* instance =
        new FocusModes(Defaults::shared(), &DesktopFocusSource::shared(),
                       [](const HUD& hud, double seconds) { NotchModel::shared().flash(hud, seconds); });
    return *instance;
}

FocusModes::FocusModes(Defaults& defaults, FocusSource* source, Flash flash, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_source(source), m_flash(std::move(flash)), m_modes(builtIns()) {
    if (m_source) connect(m_source, &FocusSource::changed, this, &FocusModes::reload);
}

QList<FocusModes::Mode> FocusModes::builtIns() {
    return {{kDoNotDisturb, QStringLiteral("Do Not Disturb"), QStringLiteral("moon.fill")},
            {kSleep, QStringLiteral("Sleep"), QStringLiteral("bed.double.fill")}};
}

std::optional<FocusModes::Mode> FocusModes::activeMode() const {
    if (!m_active) return std::nullopt;
    for (const Mode& mode : m_modes)
        if (mode.id == *m_active) return mode;
    return std::nullopt;
}

QList<FocusModes::Mode> FocusModes::parseModes(const QJsonObject& json) {
    const auto first = firstData(json);
    if (!first) return {};
    const QJsonValue configurations = first->value(QStringLiteral("modeConfigurations"));
    if (!configurations.isObject()) return {};
    const QJsonObject map = configurations.toObject();
    // One value of another kind spoils the whole map.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (!it.value().isObject()) return {};

    QList<Mode> modes;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QJsonValue mode = it.value().toObject().value(QStringLiteral("mode"));
        if (!mode.isObject()) continue;
        const QJsonObject m = mode.toObject();
        const QJsonValue name = m.value(QStringLiteral("name"));
        if (!name.isString()) continue;
        const QJsonValue id = m.value(QStringLiteral("modeIdentifier"));
        const QJsonValue symbol = m.value(QStringLiteral("symbolImageName"));
        modes.append({id.isString() ? id.toString() : it.key(), name.toString(),
                      symbol.isString() ? symbol.toString() : QStringLiteral("moon.fill")});
    }
    // Names compare by code point after canonical composition: no locale, upper case first.
    const auto normal = [](const QString& s) { return s.normalized(QString::NormalizationForm_C).toUcs4(); };
    std::stable_sort(modes.begin(), modes.end(), [&](const Mode& a, const Mode& b) {
        const bool aFirst = a.id == QLatin1String(kDoNotDisturb);
        const bool bFirst = b.id == QLatin1String(kDoNotDisturb);
        if (aFirst != bFirst) return aFirst;
        return normal(a.name) < normal(b.name);
    });
    return modes;
}

std::optional<QString> FocusModes::parseActive(const QJsonObject& json) {
    const auto first = firstData(json);
    if (!first) return std::nullopt;
    const QJsonValue records = first->value(QStringLiteral("storeAssertionRecords"));
    if (!records.isArray()) return std::nullopt;
    const QJsonArray list = records.toArray();
    for (const QJsonValue& record : list)
        if (!record.isObject()) return std::nullopt;
    std::optional<QString> last;
    for (const QJsonValue& record : list) {
        const QJsonValue details = record.toObject().value(QStringLiteral("assertionDetails"));
        if (!details.isObject()) continue;
        const QJsonValue id = details.toObject().value(QStringLiteral("assertionDetailsModeIdentifier"));
        if (id.isString()) last = id.toString();
    }
    return last;
}

QString FocusModes::key(const Mode& mode) {
    if (mode.id == QLatin1String(kDoNotDisturb)) return QStringLiteral("focus.shortcut.dnd");
    if (mode.id == QLatin1String(kSleep)) return QStringLiteral("focus.shortcut.sleep");
    return QStringLiteral("focus.shortcut.") + mode.id;
}

std::optional<QString> FocusModes::shortcut(const Mode& mode) const {
    const auto name = m_defaults.string(key(mode));
    if (!name || name->isEmpty() || *name == QLatin1String("None")) return std::nullopt;
    return name;
}

void FocusModes::start() {
    if (!m_source) {
        reload();
        m_started = true;
        return;
    }
    // What the desktop says at launch is where we begin, not news.
    m_source->start([this] {
        update(sourceActive());
        m_started = true;
    });
}

void FocusModes::reload() {
    if (m_source) m_source->refresh();
    update(sourceActive());
}

std::optional<QString> FocusModes::sourceActive() const {
    if (m_source && m_source->held()) return QString::fromLatin1(kDoNotDisturb);
    return std::nullopt;
}

void FocusModes::applyConfigurations(const QJsonObject& json) {
    const QList<Mode> parsed = parseModes(json);
    if (parsed.isEmpty() || parsed == m_modes) return;
    m_modes = parsed;
    emit modesChanged();
}

void FocusModes::update(const std::optional<QString>& next) {
    if (next == m_active) return;
    const std::optional<QString> previous = m_active;
    m_active = next;
    emit activeChanged();
    if (!m_started || !m_defaults.boolValue(QLatin1String(kHudKey)) || !m_flash) return;
    const std::optional<QString>& shown = next ? next : previous;
    for (const Mode& mode : m_modes) {
        if (mode.id != *shown) continue;
        HUD hud;
        hud.icon = mode.symbol;
        hud.text = mode.name + (next ? QStringLiteral(" On") : QStringLiteral(" Off"));
        hud.tint = next ? NamedColors::color(NamedColor::Purple) : QColor(Qt::white);
        m_flash(hud, kHudSeconds);
        return;
    }
}
