#pragma once

#include "platform/base/Clock.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

// Says when anything in one folder changed: an entry made, removed or renamed, or a file in it
// written in place (inotify). A folder that does not exist yet is waited for: its nearest existing
// parent is watched until it appears, and a folder that goes away is waited for again. Bursts of
// events are gathered into one `changed` a short time after the last of them, so a file being
// written is looked at once it is whole.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    // From the last event of a burst to `changed`, on the program's clock.
    static constexpr double kSettle = 0.2;
    explicit FolderWatch(const QString& folder, QObject* parent = nullptr);
    ~FolderWatch() override;

    QString folder() const { return m_folder; }
    // The folder itself is watched (false while it is waited for, or without inotify).
    bool watchingFolder() const { return m_folderWatch >= 0; }

signals:
    void changed();

private:
    void arm();
    void onEvents();

    QString m_folder;
    int m_fd = -1;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    QSocketNotifier* m_notifier = nullptr;
    DelayedWorkHandle m_settle;
};
