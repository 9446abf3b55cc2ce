#pragma once

#include "core/NamedColor.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class Defaults;

// The symbol and colour a scene tile takes from its name.
struct SceneLook {
    QString icon;
    NamedColor color;
    bool operator==(const SceneLook&) const = default;
};

// The Shortcuts the user picked as Home scenes, kept as one line-feed separated text under
// "home.shortcuts" in pick order, and the look of a scene by its name.
namespace HomeControls {

inline constexpr auto kKey = "home.shortcuts";

// The first table row with a keyword inside the lower-cased name; row order decides.
SceneLook look(const QString& name);
// The picked names, read afresh: split at line feeds, empty pieces dropped.
QStringList chosen();
QStringList chosen(const Defaults& defaults);
// Unpicks the first occurrence of a picked name, or picks it at the end; writes the list back.
void toggle(const QString& name);
void toggle(Defaults& defaults, const QString& name);

} // namespace HomeControls

// The Shortcuts runner as the scene views see it: names, the one running, a fresh listing and a
// run by name. The composition root hands in the shared runner; until then nothing is listed and
// nothing runs.
class SceneRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QStringList names() const = 0;
    virtual std::optional<QString> running() const = 0;
    virtual void load() = 0;
    virtual void run(const QString& name) = 0;

    // The runner the tab and the card use.
    static SceneRunner& shared();
    static void setShared(SceneRunner* runner);

signals:
    void namesChanged();
    void runningChanged();
};
