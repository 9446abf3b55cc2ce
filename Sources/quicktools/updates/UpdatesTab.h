#pragma once

#include "quicktools/updates/Updates.h"

#include <QWidget>

class IslandButton;
class QVBoxLayout;
class TextLine;

// One pending update: its kind, name and versions, and "Update" (a spinner while it runs).
class UpdateRow : public QWidget {
    Q_OBJECT
public:
    UpdateRow(const Updates::Item& item, bool upgrading, QWidget* parent = nullptr);
    const Updates::Item& item() const { return m_item; }
    QString versionsText() const;
    IslandButton* updateButton() const { return m_button; }
    bool upgradingShown() const { return m_upgrading; }

signals:
    void updateRequested(const Updates::Item& item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Updates::Item m_item;
    bool m_upgrading;
    IslandButton* m_button = nullptr;
};

// The Apps & Updates tab: the status and its buttons over the list of pending updates.
class UpdatesTab : public QWidget {
    Q_OBJECT
public:
    explicit UpdatesTab(QWidget* parent = nullptr);
    UpdatesTab(Updates& updates, QWidget* parent = nullptr);

    QString statusText() const;
    IslandButton* checkButton() const { return m_check; }
    IslandButton* storeButton() const { return m_store; }
    QList<UpdateRow*> rows() const { return m_rows; }

    // The software centre's updates page.
    static constexpr char kStoreLink[] = "macappstore://showUpdatesPage";

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    Updates& m_updates;
    TextLine* m_status;
    IslandButton* m_store;
    IslandButton* m_check;
    QVBoxLayout* m_list;
    QList<UpdateRow*> m_rows;
};
