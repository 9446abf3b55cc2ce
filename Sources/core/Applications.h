#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The desktop's applications as the views reach them: the icons of running ones, an application's
// icon by its bundle identifier, bringing one forward. The launch installs the workspace's; until
// then (scenes, tests) nothing runs, nothing has an icon and nothing comes forward.
class Applications {
public:
    virtual ~Applications() = default;

    // The installed facility, else the one that knows no application.
    static Applications& shared();
    // Installs a facility (not owned); nullptr puts the empty one back.
    static void install(Applications* applications);

    // The icon of the first running application with this display name; null when none runs.
    // Main thread and cheap: views call it while painting.
    virtual QImage runningIcon(const QString& name);
    // The icon of an application by its bundle identifier (a call's); null when it has none.
    virtual QIcon icon(const QString& bundleID);
    // Brings the first running application with this display name forward. Returns at once.
    virtual void activateNamed(const QString& name);
    // Brings the application forward when it runs, else starts it. Returns at once.
    virtual void open(const QString& bundleID);
};
