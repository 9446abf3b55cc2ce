#pragma once

#include "island/HeaderBudget.h"
#include "island/PillButton.h"

#include <QHash>
#include <QWidget>

class BatteryCapsule;
class HeaderButton;
class MoreActions;
class NotchModel;
class TabStrip;

// The open panel's top row: the tab strip with the pinned applications and the add button, a flexible
// space (beside the notch also a gap as wide as the notch), the battery capsule and the capsule of
// header buttons. Holds no state of its own: it follows the island model, the models behind its
// buttons and its settings, and moves the tool buttons that do not fit into More Actions.
class Header : public QWidget {
    Q_OBJECT
public:
    explicit Header(QWidget* parent = nullptr);
    explicit Header(NotchModel& model, QWidget* parent = nullptr);

    static constexpr int kHeight = 32;

    // Whether a header button survives Minimal Layout.
    static bool keep(const QString& id);
    // Locks the session; says so on the island when nothing locked the screen.
    static void lockScreen();
    // The tool buttons switched on and kept, privacy excluded, in their fixed order.
    static QList<PillButton> candidates();
    // The width rule for a header of that width, with the current tabs, pins and switches.
    HeaderBudget budget(double width) const;

    // After the last render: the tool buttons in the row and those in More Actions.
    QList<PillButton> rowButtons() const { return m_row; }
    QList<PillButton> overflow() const { return m_overflow; }
    // Ids of what the button capsule shows, left to right ("stats", ..., "more", "pin", "privacy", "lock").
    QStringList capsuleIds() const { return m_capsuleIds; }
    TabStrip* strip() const { return m_strip; }
    BatteryCapsule* battery() const { return m_battery; }
    // A capsule button by id, whether or not it is shown.
    HeaderButton* button(const QString& id) const { return m_buttons.value(id); }
    // The clear gap left for the notch, beside it only; empty otherwise.
    QRect notchGap() const { return m_gap; }

    // Renders now instead of at the end of the event-loop turn.
    void refresh();

    QSize sizeHint() const override { return {0, kHeight}; }
    QSize minimumSizeHint() const override { return {0, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    void rebuildStrip();
    void syncButtons();
    HeaderButton* toolButton(PillButton p);
    HeaderButton* ensure(const QString& id, const std::function<HeaderButton*()>& make);
    void layoutRow();

    NotchModel& m_model;
    TabStrip* m_strip = nullptr;
    QString m_order;
    BatteryCapsule* m_battery;
    QWidget* m_capsule;
    QHash<QString, HeaderButton*> m_buttons;
    MoreActions* m_more = nullptr;
    QList<PillButton> m_row;
    QList<PillButton> m_overflow;
    QStringList m_capsuleIds;
    QRect m_gap;
    bool m_pending = false;
};
