#pragma once

#include "platform/apps/DesktopEntries.h"

#include <QDialog>
#include <QFuture>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Picks applications from the desktop's list of installed ones (desktop entries), as the places that
// keep a list of applications (ignored, blocked) need. An application is named by its entry id.
// The list is read off the main thread while the dialog already shows.
class AppChooser : public QDialog {
    Q_OBJECT
public:
    using Loader = std::function<QList<DesktopEntries::Entry>()>;

    AppChooser(const QString& title, bool several, QWidget* parent = nullptr, Loader load = {});

    // Shows the dialog modally (the caller waits; the event loop turns) and returns the ids chosen,
    // empty when cancelled.
    static QStringList choose(const QString& title, bool several, QWidget* parent = nullptr);

    QStringList chosen() const;
    // The filter, matched against names and ids regardless of case.
    void setFilter(const QString& text);
    // The ids listed now, in their order.
    QStringList shownIds() const;
    bool loaded() const { return m_loaded; }
    QString status() const;
    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }

signals:
    void entriesLoaded();

private:
    void fill(QList<DesktopEntries::Entry> entries);
    void refilter();

    QLineEdit* m_filter = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_add = nullptr;
    bool m_loaded = false;
};
