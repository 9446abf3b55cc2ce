#pragma once

#include "core/NamedColor.h"
#include "core/Tab.h"
#include "platform/apps/RunningApps.h"
#include "ui/StyledButton.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class IslandButton;
class QLabel;
class QVBoxLayout;
class TextLine;

// One tile of the add page: an icon over a one-line title on a faint rounded square; a tinted
// border and a check mark while on. Everything it shows is asked again at each paint.
class AddTile : public StyledButton {
    Q_OBJECT
public:
    struct Face {
        QString title;
        bool on = false;
        QColor tint;
        QString help;
    };
    using FaceFn = std::function<Face()>;
    using IconFn = std::function<void(QPainter&, const QRectF& frame, bool on)>;

    AddTile(QString kind, FaceFn face, IconFn icon, QWidget* parent = nullptr);

    // "tab", "app", "other" or "switch".
    QString kind() const { return m_kind; }
    Face face() const { return m_face(); }
    // Drawn at 45 % while the page's switch for it is off; clicks still count.
    void setDimmed(bool dimmed);
    bool dimmed() const { return m_dimmed; }
    // Re-reads the help text and repaints.
    void sync();

    static constexpr int kHeight = 10 + 36 + 6 + 14 + 10;
    QSize sizeHint() const override { return {10, kHeight}; }
    QSize minimumSizeHint() const override { return {10, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_kind;
    FaceFn m_face;
    IconFn m_icon;
    bool m_dimmed = false;
};

// The header's "+" page: which tabs sit in the tab bar, the applications pinned beside them, and
// the lock-screen cards and desktop widgets, one tile each in a six-column grid. It keeps no state:
// every tile reads its setting when drawn and a click writes it.
class AddPage : public QWidget {
    Q_OBJECT
public:
    // A switch row of the settings table, as the page needs it.
    struct Switch {
        QString key;
        QString title;
        std::optional<QString> subtitle;
        QString icon;
        NamedColor color = NamedColor::Gray;
        bool on = false; // its default
    };
    // A running application, as the Pin Apps section needs it.
    struct Running {
        std::optional<QString> id; // its desktop-entry id, when it has an entry
        QString name;
        qint64 pid = 0;
        bool regular = true; // a listed application, not a helper kept out of lists
    };
    // What the page gets from the program: the switch rows of the settings table in table order,
    // the tab tiles' icon painter (icon, colour, filled) and the running applications (called
    // off the main thread).
    struct Feeds {
        QList<Switch> table;
        std::function<void(QPainter&, const QRectF&, const QString& icon, const QColor& color, bool filled)> tabIcon;
        std::function<QList<RunningApps::App>()> running = &RunningApps::list;
    };

    explicit AddPage(Feeds feeds, QWidget* parent = nullptr);

    // The rows whose key begins with the prefix, in table order, repeats kept.
    static QList<Switch> toggles(const QList<Switch>& table, const QString& prefix);
    // A switch tile's title: the row's title without " Card".
    static QString tileTitle(const Switch& row);
    // The application tiles: the pinned ids, then the running listed applications other than this
    // process sorted by name (equal names in listing order), each id once, at most 17.
    static QStringList apps(const QStringList& pinned, QList<Running> running, qint64 ownPid);
    // A running application with its desktop-entry id from the application index. Main thread.
    static Running describe(const RunningApps::App& app);

    static constexpr int kMostApps = 17;

    // For tests and scenes: the tiles of a section (0 Tabs, 1 Pin Apps, 2 Lock Screen, 3 Desktop),
    // the section subtitles, the lock-screen button and whether the running list has arrived.
    QList<AddTile*> tiles(int section) const;
    QString subtitle(int section) const;
    IslandButton* turnOnButton() const { return m_turnOn; }
    bool runningLoaded() const { return m_runningLoaded; }

private:
    class Grid;
    struct Section {
        TextLine* subtitle = nullptr;
        Grid* grid = nullptr;
        QList<AddTile*> tiles;
    };
    Section makeSection(QVBoxLayout* into, const QString& title, const QString& subtitle);
    void place(Section& s, QList<AddTile*> tiles);
    void rebuildTabs();
    void rebuildApps();
    void rebuildLock();
    void syncTiles();
    void schedule(bool* flag);
    AddTile* switchTile(const Switch& row);

    Feeds m_feeds;
    Section m_sections[4];
    QWidget* m_lockBox = nullptr;
    IslandButton* m_turnOn = nullptr;
    QList<RunningApps::App> m_running;
    bool m_runningLoaded = false;
    bool m_tabsPending = false, m_appsPending = false, m_lockPending = false;
};
