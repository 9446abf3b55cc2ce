/*
 * Forwards each call to one ShortcutsRunner and passes its two change signals on as its own,
 * keeping no copy of names or running state that could go stale.
 */
#include "app/HomeScenes.h"

#include "quicktools/shortcuts/ShortcutsRunner.h"

// Only a reference is kept, so the runner must outlive this object.
HomeScenes::HomeScenes(ShortcutsRunner& runner, QObject* parent) : SceneRunner(parent), m_runner(runner) {
    connect(&m_runner, &ShortcutsRunner::namesChanged, this, &SceneRunner::namesChanged);
    connect(&m_runner, &ShortcutsRunner::runningChanged, this, &SceneRunner::runningChanged);
}

HomeScenes& HomeScenes::shared() {
    static HomeScenes* instance = new HomeScenes(ShortcutsRunner::shared());
    return *instance;
}

QStringList HomeScenes::names() const { return m_runner.names(); }
std::optional<QString> HomeScenes::running() const { return m_runner.running(); }
void HomeScenes::load() { m_runner.load(); }
void HomeScenes::run(const QString& name) { m_runner.run(name); }
