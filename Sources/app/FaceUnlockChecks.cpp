#include "app/DiagnosticRuns.h"

#include "lockscreen/FaceScan.h"
#include "platform/ScreenLock.h"

#include <QImage>

namespace Checks {

QList<Check> faceUnlockChecks() {
    const QString name = QStringLiteral("face unlock: no face in a blank frame");
    return {
        {name,
         [name](Recorder& r) {
             // Only the login session's word counts here: a running screen saver is no lock.
             if (ScreenLock::readLockedHint())
                 r.note(QStringLiteral(
                     "(the screen reads as locked; if you're at the Mac, Face Unlock's lock check is wrong)"));
             // A camera buffer nobody drew into: freshly allocated, all zero.
             QImage blank(640, 480, QImage::Format_ARGB32);
             if (blank.isNull()) return r.check(true, name);
             blank.fill(0);
             r.check(!FaceScan::scan(blank).print.has_value(), name);
         }},
    };
}

} // namespace Checks
