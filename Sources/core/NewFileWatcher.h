#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class FolderListing;

// One watched folder and a callback for every new visible, finished entry. Entries there at
// creation are never reported; a name that vanishes and comes back is reported again.
//
// Finished means: not hidden, no in-progress extension (".download", ".crdownload", ".part",
// ".partial", ".tmp"), and no in-progress sibling. A browser may create the final name at the
// start of a download beside "name.part" and fill it in by renaming the part over it; such a name
// is held back until its sibling is gone.
class NewFileWatcher : public QObject {
    Q_OBJECT
public:
    using OnNew = std::function<void(const QString& path)>;
    NewFileWatcher(const QString& folder, OnNew onNew, QObject* parent = nullptr);

    QString folder() const { return m_folder; }
    bool watching() const;
    // Runs one look at these names: reports the new finished ones and remembers them all.
    void scan(const QSet<QString>& names);
    // Looks taken so far, the first (which only learns what is there) included.
    int scans() const { return m_scans; }

    static bool inProgress(const QString& name);

signals:
    void scanned();

private:
    bool hasInProgressSibling(const QString& name, const QSet<QString>& names) const;

    QString m_folder;
    OnNew m_onNew;
    FolderListing* m_watch = nullptr;
    bool m_primed = false;
    QSet<QString> m_known;
    QSet<QString> m_held;
    int m_scans = 0;
};
