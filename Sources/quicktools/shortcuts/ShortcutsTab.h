#pragma once

#include "ui/StyledButton.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class ShortcutsRunner;

// One Shortcut's tile: its symbol (an hourglass while it runs) and name on a faint rounded card.
class ShortcutTile : public StyledButton {
    Q_OBJECT
public:
    ShortcutTile(const QString& name, QWidget* parent = nullptr);
    QString name() const { return m_name; }
    bool runningShown() const { return m_running; }
    void setRunningShown(bool running);
    QString symbol() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_running = false;
};

// The Shortcuts tab: a three-column grid of the user's Shortcuts, listed afresh each time it shows;
// a tile runs its Shortcut.
class ShortcutsTab : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsTab(QWidget* parent = nullptr);
    ShortcutsTab(ShortcutsRunner& runner, QWidget* parent = nullptr);

    QList<ShortcutTile*> tiles() const { return m_tiles; }
    QLabel* emptyText() const { return m_empty; }
    // Under it while there are none: where a Shortcut comes from.
    QLabel* emptyHint() const { return m_hint; }
    // "Put an executable script in <folder, ~ for the home folder> to run it from here."
    static QString hintText(const QString& folder);

    static constexpr int kColumns = 3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void showRunning();
    ShortcutsRunner& m_runner;
    QGridLayout* m_grid;
    QLabel* m_empty;
    QLabel* m_hint;
    QList<ShortcutTile*> m_tiles;
};
