#pragma once

#include "platform/base/Clock.h"
#include "platform/base/SerialRefresh.h"

#include <QObject>
#include <QSet>
#include <QString>

class QSocketNotifier;

// The entry names of one folder, listed afresh after the kernel reports entries created, deleted
// or renamed in it (inotify). Bursts of events are gathered: the folder is listed once, a short
// time after the first event of a burst. Listing runs on a worker; at most one listing is in
// flight, and events during it cause one more. A folder that cannot be watched stays silent.
class FolderListing : public QObject {
    Q_OBJECT
public:
    // From the first event of a burst to the listing, on the program's clock.
    static constexpr double kDelay = 0.2;
    explicit FolderListing(const QString& folder, QObject* parent = nullptr);
    ~FolderListing() override;

    QString folder() const { return m_folder; }
    // The kernel accepted the watch.
    bool watching() const { return m_fd >= 0; }

signals:
    // Every entry name of the folder (hidden ones included); the first listing comes right after
    // the watch is made. An unreadable folder lists as empty.
    void listed(const QSet<QString>& names);

private:
    void onEvents();

    QString m_folder;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    DelayedWorkHandle m_delay;
    SerialRefresh<QSet<QString>> m_list;
};
