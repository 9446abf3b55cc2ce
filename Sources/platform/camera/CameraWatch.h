#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;

// Tells when a camera device was opened or closed by anyone, or when one came or went, so that
// who holds a camera is looked up only then. A folder is watched for devices coming and going
// (and for their permissions changing) and each device we may read for opens and closes; one we
// may not read could not be opened by our processes either, and other users' are not visible.
class CameraWatch : public QObject {
    Q_OBJECT
public:
    // A wildcard over device paths in one folder, such as "/dev/video*".
    explicit CameraWatch(const QString& devicePattern, QObject* parent = nullptr);
    ~CameraWatch() override;

    // The kernel watches: when false (no inotify, no folder), the caller has to look for itself.
    bool active() const { return m_fd >= 0; }
    // The devices currently watched (tests).
    QStringList watched() const;

signals:
    // A device was opened, closed, added, removed or had its permissions changed.
    void touched();

private:
    void scan();
    void watchDevice(const QString& name);
    void read();
    bool matches(const QString& name) const;

    QString m_folder;
    QString m_namePattern;
    int m_fd = -1;
    int m_folderWatch = -1;
    QHash<int, QString> m_devices; // watch descriptor → device name
    QSocketNotifier* m_notifier = nullptr;
};
