#include "app/KnockWiring.h"

#include "desktop/Knock.h"
#include "island/Capture.h"
#include "island/Header.h"
#include "media/NowPlaying.h"
#include "platform/PointerMonitor.h"

namespace KnockWiring {

void install(PointerMonitor& pointer) {
    Knock::setAction(QStringLiteral("Play/Pause"), [] { NowPlaying::shared().playPause(); });
    // Through the session locker, which says so when no screen locker answered.
    Knock::setAction(QStringLiteral("Lock Screen"), [] { Header::lockScreen(); });
    Knock::setAction(QStringLiteral("Screenshot"), [] { Capture::screenshot(); });
    QObject::connect(&pointer, &PointerMonitor::pressed, &Knock::shared(), [](Qt::MouseButton b, QPointF) {
        if (b == Qt::LeftButton) Knock::shared().leftPressed();
    });
}

} // namespace KnockWiring
