/*
 * Ties the shared knock detector to other features. install gives three named actions their code
 * and sends left presses from the pointer monitor to the detector. registerMeterRow registers a
 * factory that builds a settings row over a small feed, which relays two detector signals as one
 * and reads the values afresh on each call.
 */
#include "app/KnockWiring.h"

#include "desktop/Knock.h"
#include "island/Capture.h"
#include "island/Header.h"
#include "media/NowPlaying.h"
#include "platform/files/Defaults.h"
#include "platform/x11/PointerMonitor.h"
#include "settings/DynamicRows.h"
#include "settings/KnockMeterRow.h"

namespace {

// The shared detector as the meter row sees it.
class KnockMeterFeed : public KnockMeterSource {
public:
    explicit KnockMeterFeed(QObject* parent) : KnockMeterSource(parent) {
        connect(&Knock::shared(), &Knock::meterChanged, this, &KnockMeterSource::changed);
        connect(&Knock::shared(), &Knock::detectedChanged, this, &KnockMeterSource::changed);
    }
    double meter() const override { return Knock::shared().meter(); }
    int detected() const override { return Knock::shared().detected(); }
    double thresholdFor(double sensitivity) const override { return Knock::thresholdFor(sensitivity); }
};

} // namespace

namespace KnockWiring {

void install(PointerMonitor& pointer) {
    Knock::setAction(QStringLiteral("Play/Pause"), [] { NowPlaying::shared().playPause(); });
    // Through the session locker, which says so when no screen locker answered.
    Knock::setAction(QStringLiteral("Lock Screen"), [] { Header::lockScreen(); });
    Knock::setAction(QStringLiteral("Screenshot"), [] { Capture::screenshot(); });
    // The detector is the context object, so the connection ends when either side is destroyed.
    QObject::connect(&pointer, &PointerMonitor::pressed, &Knock::shared(), [](Qt::MouseButton b, QPointF) {
        if (b == Qt::LeftButton) Knock::shared().leftPressed();
    });
}

void registerMeterRow() {
    DynamicRows::add(QStringLiteral("knockMeter"), [](QWidget* parent) {
        // The row takes the feed by reference, so the feed has to exist first. It then becomes the
        // row's child and is deleted along with it.
        auto* feed = new KnockMeterFeed(nullptr);
        auto* row = new KnockMeterRow(*feed, Defaults::shared(), parent);
        feed->setParent(row);
        return row;
    });
}

} // namespace KnockWiring
