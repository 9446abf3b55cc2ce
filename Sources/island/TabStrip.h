#pragma once

#include "core/Tab.h"

#include <QList>
#include <QWidget>

class NotchModel;
class QAbstractButton;

// The header's left group in a capsule: a button per header tab, the pinned applications after a
// separator, and the add button. The label mode says which tabs show their title: "Selected Tab",
// "All Tabs" or "None"; beside the notch no tab does.
class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(NotchModel& model, QWidget* parent = nullptr);

    // Re-reads the tabs, the pins and the selection.
    void refresh();
    QString mode() const { return m_mode; }
    void setMode(const QString& mode);
    // The strip's width in a label mode, for choosing the first variant that fits.
    int widthFor(const QString& mode) const;

    QList<Tab> tabs() const { return m_tabs; }
    QStringList pins() const { return m_pins; }
    // Which tabs show their title in the current mode.
    QList<Tab> labeledTabs() const;
    std::optional<Tab> selectedTab() const;
    // The buttons in order: tabs, pinned applications, then the add button (tests).
    QList<QAbstractButton*> buttons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kInset = 2;
    static constexpr int kSpacing = 2;
    static constexpr int kSeparatorWidth = 7; // 1 wide with 3 on either side

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool labelShown(Tab tab, const QString& mode) const;
    void layoutButtons();

    NotchModel& m_model;
    QString m_mode = QStringLiteral("Selected Tab");
    QList<Tab> m_tabs;
    QStringList m_pins;
    QList<QAbstractButton*> m_tabButtons;
    QList<QAbstractButton*> m_pinButtons;
    QAbstractButton* m_add;
};
