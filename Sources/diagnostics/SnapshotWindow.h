#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>

// The one off-screen window of the snapshot mode. It hosts a root view that scenes can replace:
// the island's root view at first, stand-alone views later.
class SnapshotWindow : public QWidget {
    Q_OBJECT
public:
    // Makes a new island root view.
    using IslandMaker = std::function<QWidget*()>;
    SnapshotWindow(QSize size, IslandMaker island, QWidget* parent = nullptr);

    QWidget* root() const { return m_root; }
    // Takes the view and shows it over the whole window; the previous root is deleted.
    void setRoot(QWidget* view);
    // A new island root view.
    void showIsland();
    // A new island view, for roots that show it beside something else.
    QWidget* makeIsland() const { return m_island ? m_island() : nullptr; }

    // The window as it is drawn now.
    QImage capture();

private:
    IslandMaker m_island;
    QPointer<QWidget> m_root;
};
