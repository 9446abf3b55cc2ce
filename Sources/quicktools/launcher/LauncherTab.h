#pragma once

#include "ui/StyledButton.h"

#include <QIcon>
#include <QWidget>

class Launcher;
class QGridLayout;
class QLabel;

// One pinned application or folder: its icon above its name. The menu moves or removes it.
class LauncherTile : public StyledButton {
    Q_OBJECT
public:
    LauncherTile(const QString& path, QWidget* parent = nullptr);
    QString path() const { return m_path; }
    QString name() const { return m_name; }
    // The entry's Name and Icon (a theme name or a file), read on a worker.
    void setDetails(const QString& name, const QString& icon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {10, sizeHint().height()}; }

    static constexpr int kIcon = 44;

signals:
    void moveRequested(int offset);
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_path;
    QString m_name;
    QIcon m_icon;
    QString m_fallbackSymbol;
};

// The "Add" tile: a dashed square with a plus above "Add".
class LauncherAddTile : public StyledButton {
    Q_OBJECT
public:
    explicit LauncherAddTile(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {10, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The launcher tab: a six-column grid of the pinned applications and the add tile. A click opens
// the application (or folder) and closes the panel.
class LauncherTab : public QWidget {
    Q_OBJECT
public:
    explicit LauncherTab(QWidget* parent = nullptr);
    LauncherTab(Launcher& launcher, QWidget* parent = nullptr);

    QList<LauncherTile*> tiles() const { return m_tiles; }
    LauncherAddTile* addTile() const { return m_add; }
    // Under the add tile while nothing is pinned: how to pin something.
    QLabel* emptyHint() const { return m_hint; }
    // Whether the tiles' names and icons have arrived.
    bool detailsLoaded() const { return m_detailsLoaded; }

    static constexpr int kColumns = 6;

private:
    void rebuild();
    Launcher& m_launcher;
    QGridLayout* m_grid;
    LauncherAddTile* m_add;
    QLabel* m_hint;
    QList<LauncherTile*> m_tiles;
    bool m_detailsLoaded = false;
    int m_generation = 0;
};
