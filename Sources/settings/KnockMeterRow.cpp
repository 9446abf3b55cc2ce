/*
 * Draws a live meter from two objects, a KnockMeterSource for the readings and a Defaults store
 * for the switch and the sensitivity. A change signal from either ends in refresh(), which
 * rewrites the two text lines and schedules a repaint of the bar. The bar keeps no reading of its
 * own and asks both objects again each time it paints. The row and the bar hold them by reference,
 * so both must outlive the row.
 */
#include "settings/KnockMeterRow.h"

#include "platform/files/Defaults.h"
#include "settings/SettingsLook.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFull = 0.5;
constexpr int kBarHeight = 8;

double sensitivityOf(const Defaults& d) {
    // contains() is asked first so that a stored 0 counts as a choice; only a missing key gives
    // 0.7.
    const QString key = QStringLiteral("knock.sensitivity");
    return d.contains(key) ? d.doubleValue(key) : 0.7;
}

class MeterBar : public QWidget {
public:
    MeterBar(KnockMeterSource& knock, Defaults& defaults, QWidget* parent)
        : QWidget(parent), m_knock(knock), m_defaults(defaults) {
        setFixedHeight(kBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double r = height() / 2.0;
        const KnockMeterRow::Bar b =
            KnockMeterRow::bar(w, m_knock.meter(), m_knock.thresholdFor(sensitivityOf(m_defaults)));
        QPainterPath track;
        track.addRoundedRect(QRectF(0, 0, w, height()), r, r);
        p.fillPath(track, Look::white(0.1));
        if (b.level > 0) {
            QPainterPath level;
            level.addRoundedRect(QRectF(0, 0, b.level, height()), r, r);
            p.fillPath(level, Look::named(b.past ? NamedColor::Green : NamedColor::Orange));
        }
        // The 2 px line is centred on the threshold's x, with its left edge held between 0 and w -
        // 2 so it stays whole at the ends: for w = 200 and line = 200 it starts at 198, not 199.
        // The inner max keeps the upper bound of clamp from dropping below the lower one when the
        // bar is narrower than 2 px.
        p.fillRect(QRectF(std::clamp(b.line - 1, 0.0, std::max(0.0, w - 2)), 0, 2, height()),
                   Look::named(NamedColor::Red));
    }

private:
    KnockMeterSource& m_knock;
    Defaults& m_defaults;
};

} // namespace

KnockMeterRow::KnockMeterRow(KnockMeterSource& knock, Defaults& defaults, QWidget* parent)
    : QWidget(parent), m_knock(knock), m_defaults(defaults) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SettingsLook::rowPadding());
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_title = new TextLine(QString(), 12, QFont::DemiBold, Look::primaryText(), this);
    m_count = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), this);
    top->addWidget(m_title);
    top->addStretch(1);
    top->addWidget(m_count);
    column->addLayout(top);
    m_bar = new MeterBar(knock, defaults, this);
    column->addWidget(m_bar);
    column->addWidget(
        new TextBlock(QStringLiteral("The red line is what a knock has to reach. Typing and clicks are ignored."), 11,
                      QFont::Normal, Look::secondaryText(), this));
    connect(&knock, &KnockMeterSource::changed, this, &KnockMeterRow::refresh);
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("knock.enabled") || key == QLatin1String("knock.sensitivity")) refresh();
    });
    refresh();
}

QString KnockMeterRow::countText(int detected) {
    return detected == 1 ? QStringLiteral("1 knock detected")
                         : QString::number(detected) + QStringLiteral(" knocks detected");
}

KnockMeterRow::Bar KnockMeterRow::bar(double width, double meter, double threshold) {
    return {width * std::clamp(meter / kFull, 0.0, 1.0), width * std::min(threshold / kFull, 1.0), meter > threshold};
}

void KnockMeterRow::refresh() {
    m_title->setText(m_defaults.boolValue(QStringLiteral("knock.enabled"))
                         ? QStringLiteral("Knock now")
                         : QStringLiteral("Turn on Knock to see the sensor"));
    m_count->setText(countText(m_knock.detected()));
    m_bar->update();
}
