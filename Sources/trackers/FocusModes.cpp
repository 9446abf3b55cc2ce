#include "trackers/FocusModes.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/files/FolderWatch.h"
#include "platform/files/ReadFile.h"
#include "platform/files/Support.h"
#include "platform/session/FocusSource.h"
#include "ui/Symbols.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent>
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

// What one read of the two files found.
struct FocusModes::Files {
    std::optional<QJsonObject> modes;
    std::optional<QJsonObject> active;
    // The assertions file is there but could not be used: perhaps caught half-written.
    bool activeSpoilt = false;
    QStringList problems;
};

namespace {

// One mode file as a JSON object; none when missing (no problem) or refused (with the reason).
std::optional<QJsonObject> readObject(const QString& folder, const char* name, QStringList* problems, bool* spoilt) {
    // Only the user's own files that nobody else may change decide what is on.
    const ReadFile::Result read =
        ReadFile::read(folder + '/' + QLatin1String(name), ReadFile::kSmallRecord, ReadFile::Trust::OwnerOnly);
    if (read.status == ReadFile::Status::Missing) return std::nullopt;
    *spoilt = true;
    if (!read.ok()) {
        *problems << QStringLiteral("%1 was not read: %2.").arg(QLatin1String(name), ReadFile::describe(read.status));
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *problems << QStringLiteral("%1 is not a JSON object.").arg(QLatin1String(name));
        return std::nullopt;
    }
    *spoilt = false;
    return document.object();
}

} // namespace

FocusModes& FocusModes::shared() {
    static auto* instance = new FocusModes(
        Defaults::shared(), &DesktopFocusSource::shared(),
        [](const HUD& hud, double seconds) { NotchModel::shared().flash(hud, seconds); }, standardFolder());
    return *instance;
}

FocusModes::FocusModes(Defaults& defaults, FocusSource* source, Flash flash, QString folder, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_source(source), m_flash(std::move(flash)), m_modes(builtIns()),
      m_folder(std::move(folder)) {
    if (m_source) connect(m_source, &FocusSource::changed, this, [this] { update(combinedActive()); });
}

FocusModes::~FocusModes() = default;

QString FocusModes::standardFolder() { return Support::root(QDir::homePath()) + QStringLiteral("/DoNotDisturb/DB"); }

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
    // What the files and the desktop say at launch is where we begin, not news.
    auto pending = std::make_shared<int>(m_folder.isEmpty() ? 1 : 2);
    auto done = [this, pending] {
        if (--*pending > 0) return;
        update(combinedActive());
        m_started = true;
    };
    if (!m_folder.isEmpty() && !m_watch) {
        m_watch = new FolderWatch(m_folder, this);
        connect(m_watch, &FolderWatch::changed, this, &FocusModes::readFiles);
        m_afterRead = done;
        readFiles();
    } else if (!m_folder.isEmpty()) {
        --*pending;
    }
    if (m_source)
        m_source->start(done);
    else
        done();
}

void FocusModes::reload() {
    if (m_source) m_source->refresh();
    update(combinedActive());
    readFiles();
}

std::optional<QString> FocusModes::combinedActive() const {
    if (m_fileActive) return m_fileActive;
    if (m_source && m_source->held()) return QString::fromLatin1(kDoNotDisturb);
    return std::nullopt;
}

void FocusModes::readFiles() {
    if (m_folder.isEmpty()) return;
    const int generation = ++m_generation;
    QtConcurrent::run([folder = m_folder] {
        Files files;
        bool spoilt = false;
        files.modes = readObject(folder, kModesFile, &files.problems, &spoilt);
        files.active = readObject(folder, kActiveFile, &files.problems, &files.activeSpoilt);
        return files;
    }).then(this, [this, generation](const Files& files) {
        if (generation == m_generation) applyFiles(files);
    });
}

void FocusModes::applyFiles(const Files& files) {
    if (files.modes) applyConfigurations(*files.modes);
    setProblem(files.problems.join(' '));
    if (files.activeSpoilt && m_fileActive && !m_doubted) {
        // A file caught half-written would turn the mode off and on again: look once more first.
        m_doubted = true;
        Clock::current().after(FolderWatch::kSettle, this, [this] { readFiles(); });
    } else {
        m_doubted = false;
        m_fileActive = files.active ? parseActive(*files.active) : std::nullopt;
        update(combinedActive());
    }
    if (auto first = std::exchange(m_afterRead, {})) first();
    emit filesRead();
}

void FocusModes::setProblem(const QString& problem) {
    if (problem == m_problem) return;
    m_problem = problem;
    if (!problem.isEmpty()) qWarning("Focus modes: %s", qUtf8Printable(problem));
    emit problemChanged();
}

void FocusModes::applyConfigurations(const QJsonObject& json) {
    QList<Mode> parsed = parseModes(json);
    // A symbol the icon font cannot draw would leave the mode without one.
    for (Mode& mode : parsed)
        if (!Symbols::contains(mode.symbol)) mode.symbol = QStringLiteral("moon.fill");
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
