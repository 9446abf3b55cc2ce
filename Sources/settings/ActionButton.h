#pragma once

#include "platform/files/Defaults.h"
#include "ui/IslandButton.h"

// The button of a button row. It shows the row's label and runs the action named by the row's
// title on the pane that shows it; on "Face Unlock Only" it reads "Turn Off" while that mode is on.
class ActionButton : public IslandButton {
    Q_OBJECT
public:
    ActionButton(const QString& title, const QString& label, const QString& pane, QWidget* parent = nullptr,
                 Defaults& store = Defaults::shared());

    QString title() const { return m_title; }
    QString pane() const { return m_pane; }

    // What the button reads for that row while the mode is on or off.
    static QString labelFor(const QString& title, const QString& label, bool faceOnly);

private:
    void refreshLabel();

    QString m_title;
    QString m_label;
    QString m_pane;
    Defaults& m_store;
};
