#pragma once

#include "platform/files/Defaults.h"

#include <QWidget>

class RowView;
class SettingsState;

// The Tabs pane's first line: how many panel tabs are switched off right now, and the way to All
// Tools, where the rest of them are. The count follows every tab switch as it changes.
class TabsOffRow : public QWidget {
    Q_OBJECT
public:
    explicit TabsOffRow(QWidget* parent = nullptr, Defaults& store = Defaults::shared(),
                        SettingsState* state = nullptr);

    QString text() const;
    // "N tabs are off. See All Tools" (one tab: "1 tab is off. See All Tools").
    static QString textFor(int off);
    // The tabs a switch can turn off that are off now.
    static int offCount();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    RowView* m_view;
    SettingsState* m_state;
};
