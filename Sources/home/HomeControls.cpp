/*
 * Keeps the picked scene names as text in Defaults, maps a name to its symbol and colour, and
 * holds the process-wide SceneRunner. Nothing is cached: a toggle reads the list, changes it and
 * writes it back, and `chosen` splits the stored text again at each call. Views do not hear from
 * `toggle` itself; they watch Defaults::changed for the key.
 */
#include "home/HomeControls.h"

#include "platform/files/Defaults.h"

#include <array>
#include <initializer_list>

namespace {

struct Row {
    std::initializer_list<const char*> keywords;
    const char* icon;
    NamedColor color;
};

const std::array<Row, 11> kRows = {{
    {{"light", "lamp", "bulb"}, "lightbulb.fill", NamedColor::Yellow},
    {{"fan"}, "fan.fill", NamedColor::Cyan},
    {{"tv", "television"}, "tv.fill", NamedColor::Blue},
    {{"door", "lock"}, "lock.fill", NamedColor::Green},
    {{"heat", "ac", "air", "temp", "thermo"}, "thermometer.medium", NamedColor::Orange},
    {{"night", "sleep", "bed"}, "moon.fill", NamedColor::Indigo},
    {{"morning", "wake"}, "sun.max.fill", NamedColor::Orange},
    {{"music", "speaker"}, "hifispeaker.fill", NamedColor::Pink},
    {{"garage"}, "car.fill", NamedColor::Gray},
    {{"blind", "curtain", "shade"}, "blinds.horizontal.closed", NamedColor::Teal},
    {{"leave", "away", "arrive", "home"}, "house.fill", NamedColor::Orange},
}};

// Lists nothing and runs nothing: what the views see before the real runner is handed in.
class NoRunner : public SceneRunner {
public:
    QStringList names() const override { return {}; }
    std::optional<QString> running() const override { return std::nullopt; }
    void load() override {}
    void run(const QString&) override {}
};

SceneRunner* g_runner = nullptr;

} // namespace

SceneLook HomeControls::look(const QString& name) {
    const QString lower = name.toLower();
    // Keywords match anywhere in the name, so an earlier row wins: "Bedroom Light" holds "bed"
    // too, yet takes the bulb because the light row comes first.
    for (const Row& row : kRows)
        for (const char* keyword : row.keywords)
            if (lower.contains(QLatin1String(keyword))) return {QString::fromLatin1(row.icon), row.color};
    return {QStringLiteral("square.stack.3d.up.fill"), NamedColor::Indigo};
}

QStringList HomeControls::chosen(const Defaults& defaults) {
    return defaults.stringOr(QLatin1String(kKey), QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList HomeControls::chosen() { return chosen(Defaults::shared()); }

void HomeControls::toggle(Defaults& defaults, const QString& name) {
    QStringList names = chosen(defaults);
    const qsizetype at = names.indexOf(name);
    if (at >= 0)
        names.removeAt(at);
    else
        names.append(name);
    defaults.set(QLatin1String(kKey), names.join(QLatin1Char('\n')));
}

void HomeControls::toggle(const QString& name) { toggle(Defaults::shared(), name); }

SceneRunner& SceneRunner::shared() {
    static NoRunner none;
    return g_runner ? *g_runner : none;
}

// Stores the pointer without taking ownership, so the runner must outlive its use; null brings
// back the idle runner. Views bind a reference when built, so a runner set later does not reach
// them.
void SceneRunner::setShared(SceneRunner* runner) { g_runner = runner; }
