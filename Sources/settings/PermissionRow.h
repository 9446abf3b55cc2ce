#pragma once

#include "settings/PermissionRowContent.h"

#include <QWidget>

class IslandButton;
class RowHeader;
class QVBoxLayout;

// The live row of one permission: symbol, title and colour of the kind, its status under the title,
// and "Open System Settings". The status is read from the probe's cache whenever the row comes on
// screen and again when the probe answers, so showing it never waits for the system.
class PermissionRow : public QWidget {
    Q_OBJECT
public:
    explicit PermissionRow(PermissionKind kind, QWidget* parent = nullptr);

    PermissionKind kind() const { return m_content.kind; }
    // The status shown; empty until the probe has answered once.
    QString status() const { return m_content.status; }
    RowHeader* header() const { return m_header; }
    IslandButton* button() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reread();
    void build();

    PermissionRowContent m_content;
    QVBoxLayout* m_layout = nullptr;
    RowHeader* m_header = nullptr;
    IslandButton* m_button = nullptr;
};
