#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;

// Says when something in a folder, or in the folders directly inside it, was written, made,
// removed or renamed (inotify), so that a reader of the tree looks only then. A folder that does not
// exist yet is waited for through the nearest folder above it that does. Main thread.
class FolderChanges : public QObject {
    Q_OBJECT
public:
    explicit FolderChanges(const QString& folder, QObject* parent = nullptr);
    ~FolderChanges() override;

    // The kernel accepted the watches; without them every look is worth making.
    bool watching() const { return m_fd >= 0; }
    // Whether anything changed since the last call (or the start, or the watches failed), and
    // forgets it.
    bool takeChanged();

signals:
    // Something changed (once per burst the kernel hands over together).
    void changed();

private:
    void watchTree();
    bool above(const QString& folder) const;
    void read();

    QString m_folder;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QHash<int, QString> m_watches; // descriptor → folder
    bool m_changed = true;
};
