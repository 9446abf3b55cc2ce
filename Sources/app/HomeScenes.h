#pragma once

#include "home/HomeControls.h"

class ShortcutsRunner;

// The scene views' runner: the shared Shortcuts runner, so tiles and cards run scripts only
// through its name rule.
class HomeScenes : public SceneRunner {
    Q_OBJECT
public:
    explicit HomeScenes(ShortcutsRunner& runner, QObject* parent = nullptr);
    static HomeScenes& shared();

    QStringList names() const override;
    std::optional<QString> running() const override;
    void load() override;
    void run(const QString& name) override;

private:
    ShortcutsRunner& m_runner;
};
